#include "ui-klt/controls/KLTEditBox.h"

#include "platform/DeviceText.h"
#include "ui-klt/core/KLTUtil.h"

#include <QKeyEvent>
#include <QLocale>
#include <QRegularExpression>
#include <QToolTip>

#include <climits>
#include <limits>
#include <string>

namespace {
constexpr DWORD kExLayoutRtl = 0x00400000, kExContextHelp = 0x00000400, kExWindowEdge = 0x00000100;
}

void KLTSetupNumberValidator(QDoubleValidator& validator)
{
    // The C locale: a decimal point whatever the user's locale, as the device values are written.
    // Group separators are refused: "1,500" would pass as a number the page then reads as 1.
    QLocale c = QLocale::c();
    c.setNumberOptions(QLocale::RejectGroupSeparator);
    validator.setLocale(c);
    validator.setRange(-std::numeric_limits<double>::infinity(), std::numeric_limits<double>::infinity(), 1000);
    validator.setNotation(QDoubleValidator::StandardNotation);
}

bool KLTSetPatternValidator(QRegularExpressionValidator& validator, const QString& pattern)
{
    // The whole text must match, not a part of it.
    const QRegularExpression re(QRegularExpression::anchoredPattern(pattern));
    if (!re.isValid())
        return false;
    validator.setRegularExpression(re);
    return true;
}

QValidator::State KLTCodePageValidator::validate(QString& input, int& pos) const
{
    if (check) {
        const CString unheld = devicetext::FirstUnheldCharacter(CString::FromQString(input));
        if (!unheld.IsEmpty()) {
            if (refused)
                refused(unheld.ToQString());
            return Invalid;
        }
    }
    return inner ? inner->validate(input, pos) : Acceptable;
}

BOOL KLTFilterEntryStyles(CKLTQTControl& control, DWORD& style, DWORD& exStyle)
{
    style &= ~(WS_BORDER | WS_DLGFRAME | WS_VSCROLL | WS_THICKFRAME);
    exStyle &= ~(kExLayoutRtl | WS_EX_STATICEDGE | kExContextHelp | WS_EX_CLIENTEDGE | kExWindowEdge);
    return control.SetStyles(style, exStyle);
}

CKLTEditBox::CKLTEditBox(CWnd* /*owner*/)
{
    KLTSetupNumberValidator(m_numberValidator);
    // No limit until one is set: the toolkit's own default (32767) would show less than is stored.
    setMaxLength(INT_MAX);
    m_codePage.refused = [this](const QString& character) { SayRefused(character); };
    setValidator(&m_codePage);
    CreateWidgetWindow();
    QObject::connect(this, &QLineEdit::returnPressed, [this] {
        const QString t = text();
        CKLTControl::SetText(t.toUtf8().constData());
        Notify(WM_KLT_EDIT_RETURN, t);
    });
    QObject::connect(this, &QLineEdit::textChanged, [this](const QString& t) {
        if (!m_bProgrammatic) {
            CKLTControl::SetText(t.toUtf8().constData());
            m_bTextChanged = TRUE;
            Notify(WM_KLT_EDIT_CHANGED, t);
        }
        m_bProgrammatic = FALSE;
    });
    QObject::connect(this, &QLineEdit::selectionChanged, [this] { Notify(WM_KLT_EDIT_SELCHANGE, selectedText()); });
}

CKLTEditBox::~CKLTEditBox()
{
    QObject::disconnect(this, nullptr, nullptr, nullptr);
    DestroyWidgetWindow();
}

void CKLTEditBox::keyPressEvent(QKeyEvent* event)
{
    const bool enter = event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter;
    if (enter && !hasAcceptableInput()) {
        const QString t = text();
        CKLTControl::SetText(t.toUtf8().constData());
        Notify(WM_KLT_EDIT_RETURN, t);
    }
    QLineEdit::keyPressEvent(event);
}

LRESULT CKLTEditBox::Notify(UINT message, const QString& text)
{
    CWnd* parent = CWnd::GetParent();
    if (!parent || !m_hWnd) {
        KLTTrace("");
        return 0;
    }
    const std::string utf8 = text.toStdString();
    return parent->SendMessage(message, WPARAM(GetDlgCtrlID()), LPARAM(utf8.c_str()));
}

void CKLTEditBox::SayRefused(const QString& character)
{
    // A text the program sets is not the user's typing: only what the user types is answered.
    if (m_bProgrammatic)
        return;
    const QString code = QString::number(character.toUcs4().value(0), 16).toUpper().rightJustified(4, QLatin1Char('0'));
    ShowRefusal(CString::FromQString(
        QStringLiteral("The character \u201C%1\u201D (U+%2) cannot be stored in the device.").arg(character, code)));
}

void CKLTEditBox::ShowRefusal(const CString& text)
{
    m_refusal = text;
    QToolTip::showText(mapToGlobal(QPoint(0, height())), m_refusal.ToQString(), this);
}

void CKLTEditBox::UseValidator(QValidator* validator)
{
    m_codePage.inner = validator;
    // The line edit keeps the same validator object; it looks again at the current text.
    setValidator(nullptr);
    setValidator(&m_codePage);
}

void CKLTEditBox::SetCodePageCheck(BOOL check)
{
    m_codePage.check = check != FALSE;
}

BOOL CKLTEditBox::FilterStyles(DWORD& style, DWORD& exStyle) { return KLTFilterEntryStyles(*this, style, exStyle); }

BOOL CKLTEditBox::OnWndMsg(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result)
{
    if (message == WM_KILLFOCUS && wParam) {
        const QString t = text();
        Notify(WM_KLT_EDIT_FOCUSLEFT, t);
        if (m_bTextChanged) {
            m_bTextChanged = FALSE;
            Notify(WM_KLT_EDIT_DONE, t);
        }
    }
    return CKLTQTControl::OnWndMsg(message, wParam, lParam, result);
}

void CKLTEditBox::SetText(const char* value)
{
    const QString t = QString::fromUtf8(value ? value : "");
    // Qt reports no change for the same text; the flag must not outlive this call, or the
    // user's next change would be taken for ours.
    m_bProgrammatic = TRUE;
    setText(t);
    m_bProgrammatic = FALSE;
    // What is stored is what is shown: a text over the length limit is cut by the line edit.
    CKLTControl::SetText(text().toUtf8().constData());
}

void CKLTEditBox::SetProperty276(BOOL readOnly)
{
    if (GetReadOnly() == readOnly)
        return;
    setReadOnly(readOnly != FALSE);
    CKLTControl::SetProperty276(readOnly);
}

void CKLTEditBox::SetMaxLength(int length)
{
    if (length == m_maxLength)
        return;
    m_maxLength = length;
    // A lower limit cuts the text: that is the program's change, not the user's.
    m_bProgrammatic = TRUE;
    setMaxLength(length < 1 ? INT_MAX : length);
    m_bProgrammatic = FALSE;
    CKLTControl::SetText(text().toUtf8().constData());
    Refresh();
}

void CKLTEditBox::SetAlignment(int alignment)
{
    if (alignment == m_alignment)
        return;
    m_alignment = alignment;
    switch (alignment) {
    case 0: setAlignment(Qt::AlignLeft | Qt::AlignVCenter); break;
    case 1: setAlignment(Qt::AlignHCenter | Qt::AlignVCenter); break;
    case 2: setAlignment(Qt::AlignRight | Qt::AlignVCenter); break;
    default: KLTTrace(""); break;
    }
    Refresh();
}

void CKLTEditBox::SetNumeric(BOOL numeric)
{
    if (numeric == m_bNumeric)
        return;
    m_bNumeric = numeric;
    if (numeric) {
        m_bDigitsOnly = FALSE;
        m_pattern.Empty();
        UseValidator(&m_numberValidator);
    } else {
        UseValidator(nullptr);
    }
    Refresh();
}

void CKLTEditBox::SetNumericRange(int minimum, int maximum)
{
    m_numberValidator.setRange(minimum, maximum, 0);
}

BOOL CKLTEditBox::TakeTextChanged()
{
    const BOOL changed = m_bTextChanged;
    m_bTextChanged = FALSE;
    return changed;
}

void CKLTEditBox::SetDigitsOnly(BOOL digits)
{
    if (digits == m_bDigitsOnly)
        return;
    m_bDigitsOnly = digits;
    if (digits) {
        m_bNumeric = FALSE;
        m_pattern.Empty();
        KLTSetPatternValidator(m_patternValidator, QStringLiteral("[0-9]*"));
        UseValidator(&m_patternValidator);
    } else {
        UseValidator(nullptr);
    }
    Refresh();
}

void CKLTEditBox::SetValidationPattern(const CString& pattern)
{
    if (pattern == m_pattern)
        return;
    m_pattern = pattern;
    if (pattern.IsEmpty()) {
        UseValidator(nullptr);
    } else {
        m_bNumeric = FALSE;
        m_bDigitsOnly = FALSE;
        if (KLTSetPatternValidator(m_patternValidator, pattern.ToQString()))
            UseValidator(&m_patternValidator);
    }
    Refresh();
}

void CKLTEditBox::SetPassword(BOOL password)
{
    if (password == m_bPassword)
        return;
    m_bPassword = password;
    setEchoMode(password ? QLineEdit::Password : QLineEdit::Normal);
    Refresh();
}
