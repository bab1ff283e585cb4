/*
 * Runs a Qt combo box that reports to its parent by window messages. m_items holds the texts with
 * their item data; Qt's own list is a copy, rebuilt by Refill or extended in step by AddItem, so
 * an index has to mean the same item in both. m_current keeps the chosen index apart from Qt's,
 * which a refill disturbs. Choices arrive through OnActivated and typing through
 * OnEditTextChanged; typed text is reported once OnWndMsg sees the focus leave. m_bProgrammatic is
 * raised around list changes made in code, to tell them from typing.
 */
#include "ui-klt/controls/KLTComboBox.h"

#include <QApplication>

#include "ui-klt/controls/KLTEditBox.h"
#include "ui-klt/core/KLTUtil.h"

#include <QLineEdit>

#include <QStyle>
#include <QStyleOptionComboBox>

#include <algorithm>
#include <climits>
#include <string>

CKLTComboBox::CKLTComboBox(CWnd* /*owner*/)
{
    setEditable(false);
    KLTSetupNumberValidator(m_numberValidator);
    CreateWidgetWindow();
    SetUniqueTexts(TRUE);
    QObject::connect(this, &QComboBox::editTextChanged, [this](const QString& t) { OnEditTextChanged(t); });
    QObject::connect(this, qOverload<int>(&QComboBox::activated), [this](int index) { OnActivated(index); });
}

CKLTComboBox::~CKLTComboBox()
{
    // The focus leaves while the combo is still whole: leaving it to the widget's own destruction
    // would run the focus-left refresh on items already gone.
    if (QWidget* focus = QApplication::focusWidget(); focus && (focus == this || isAncestorOf(focus)))
        focus->clearFocus();
    // The lambdas use members that are gone by the time the QComboBox base is destroyed, so its
    // late signals must no longer reach them.
    QObject::disconnect(this, nullptr, nullptr, nullptr);
    DestroyWidgetWindow();
}

// Sends synchronously with the control id as wParam and hands back the parent's answer; 0 also
// stands for no parent or no window.
LRESULT CKLTComboBox::Notify(UINT message, LPARAM lParam)
{
    CWnd* parent = CWnd::GetParent();
    if (!parent || !m_hWnd) {
        KLTTrace("");
        return 0;
    }
    return parent->SendMessage(message, WPARAM(GetDlgCtrlID()), lParam);
}

BOOL CKLTComboBox::FilterStyles(DWORD& style, DWORD& exStyle) { return KLTFilterEntryStyles(*this, style, exStyle); }

int CKLTComboBox::CountData(LPARAM data) const
{
    return int(std::count_if(m_items.begin(), m_items.end(), [data](const Item& i) { return i.data == data; }));
}

int CKLTComboBox::FindData(LPARAM data) const
{
    for (size_t i = 0; i < m_items.size(); ++i)
        if (m_items[i].data == data)
            return int(i);
    return -1;
}

// Leaves m_current alone, so a caller that wants the old choice shown again must set Qt's index
// afterwards, as OnWndMsg does.
void CKLTComboBox::Refill()
{
    m_bProgrammatic = TRUE;
    clear();
    for (const Item& item : m_items)
        addItem(item.text);
    m_bProgrammatic = FALSE;
}

void CKLTComboBox::AddItem(const char* text, LPARAM data, int index)
{
    const QString t = QString::fromUtf8(text ? text : "");
    const bool duplicate = m_bUnique && std::any_of(m_items.begin(), m_items.end(),
                                                    [&t](const Item& i) { return i.text == t; });
    if (!duplicate) {
        if (m_sortMode == 2) {
            const int count = int(m_items.size());
            // An index outside the list appends: with 3 items, -1 and 7 both become 3, while 3
            // itself is already the end.
            const int at = (index < 0 || index > count) ? count : index;
            m_items.insert(m_items.begin() + at, Item{t, data});
            // When Qt has already put a typed text into its list, inserting it again would leave
            // Qt one entry ahead of m_items.
            if (!m_bToolkitHoldsItem) {
                m_bProgrammatic = TRUE;
                insertItem(at, t);
                m_bProgrammatic = FALSE;
            }
        } else {
            m_items.push_back(Item{t, data});
            Resort();
        }
    }
    m_bToolkitHoldsItem = FALSE;
    // Selects when exactly one item carries the data. This also runs after a refused duplicate
    // text, so adding an existing text with its own data selects the present item.
    if (CountData(data) == 1)
        SelectByItemData(data);
}

BOOL CKLTComboBox::SelectByItemData(LPARAM data)
{
    const int index = FindData(data);
    if (index < 0)
        return FALSE;
    m_current = index;
    m_bProgrammatic = TRUE;
    setCurrentIndex(index);
    m_bProgrammatic = FALSE;
    return TRUE;
}

void CKLTComboBox::ClearSelection()
{
    m_current = -1;
    m_bProgrammatic = TRUE;
    setCurrentIndex(-1);
    m_bProgrammatic = FALSE;
}

LPARAM CKLTComboBox::GetCurSelItemData()
{
    if (m_items.empty())
        return 0;
    const int index = currentIndex();
    if (index < 0 || index >= int(m_items.size())) {
        KLTTrace("");
        return 0;
    }
    // In an editable combo the text may have been typed over since the item was picked; it then no
    // longer stands for that item and gives 0. Callers can't tell this 0 from an item whose data
    // is 0.
    return currentText() == m_items[size_t(index)].text ? m_items[size_t(index)].data : 0;
}

int CKLTComboBox::GetCurSel()
{
    // ResetContent leaves m_current as it was; the stale index is dropped here.
    if (m_items.empty())
        m_current = -1;
    return m_current;
}

BSTR CKLTComboBox::GetCurrentText() { return KLTAllocSysString(CString::FromQString(currentText())); }

void CKLTComboBox::ResetContent()
{
    m_bProgrammatic = TRUE;
    clear();
    m_bProgrammatic = FALSE;
    m_items.clear();
}

void CKLTComboBox::DeleteItem(int index)
{
    if (index < 0 || index >= int(m_items.size())) {
        KLTTrace("");
        return;
    }
    m_items.erase(m_items.begin() + index);
    // Needed in unsorted modes too, because its Refill is what removes the item from Qt's list.
    Resort();
}

BOOL CKLTComboBox::DeleteItemByData(LPARAM data)
{
    // Data shared by several items is refused as ambiguous, not resolved to the first match.
    if (CountData(data) != 1)
        return FALSE;
    DeleteItem(FindData(data));
    return TRUE;
}

void CKLTComboBox::SetItemText(int index, const char* text)
{
    if (index < 0 || index >= int(m_items.size())) {
        KLTTrace("");
        return;
    }
    const QString t = QString::fromUtf8(text ? text : "");
    m_items[size_t(index)].text = t;
    m_bProgrammatic = TRUE;
    setItemText(index, t);
    m_bProgrammatic = FALSE;
    // In a sorted mode the new text can move the item, so the caller's index may mean another item
    // after this call.
    Resort();
}

BOOL CKLTComboBox::SetItemTextByData(LPARAM data, const char* text)
{
    if (CountData(data) != 1)
        return FALSE;
    SetItemText(FindData(data), text);
    return TRUE;
}

BSTR CKLTComboBox::GetItemTextByData(LPARAM data)
{
    const int index = FindData(data);
    return index < 0 ? nullptr : KLTAllocSysString(CString::FromQString(m_items[size_t(index)].text));
}

void CKLTComboBox::SetSortMode(int mode)
{
    m_sortMode = mode;
    Resort();
}

int CKLTComboBox::Resort()
{
    if (m_sortMode == 0 || m_sortMode == 1) {
        const bool descending = m_sortMode == 1;
        CompareFunction compare = m_compare;
        std::sort(m_items.begin(), m_items.end(), [descending, compare](const Item& a, const Item& b) {
            // The callback has to return exactly -1 or 1 for an ordered pair; another value, such
            // as -2, counts as equal.
            if (compare)
                return compare(CString::FromQString(a.text), CString::FromQString(b.text)) == (descending ? 1 : -1);
            // Compares character codes, so case matters: ascending puts "Zebra" before "apple".
            return descending ? b.text < a.text : a.text < b.text;
        });
    }
    Refill();
    return int(m_items.size());
}

// Affects later AddItem calls: duplicates already in the list stay, and SetItemText makes no such
// check.
void CKLTComboBox::SetUniqueTexts(BOOL unique)
{
    // Qt 6's combo box has no duplicates switch of its own: AddItem is the only way in.
    m_bUnique = unique;
}

void CKLTComboBox::SetEditable(int mode)
{
    if (mode == 0) {
        setEditable(false);
    } else if (mode == 1) {
        setEditable(true);
        // Qt creates a new edit field when the combo becomes editable, so the length limit and
        // validator have to be applied to it again.
        if (m_maxLength > 0 && lineEdit())
            lineEdit()->setMaxLength(m_maxLength);
        ApplyValidator();
    }
}

void CKLTComboBox::ApplyValidator()
{
    if (m_bNumeric)
        setValidator(&m_numberValidator);
    else if (m_bDigitsOnly || !m_pattern.IsEmpty())
        setValidator(&m_patternValidator);
    else
        setValidator(nullptr);
}

void CKLTComboBox::SetMaxLength(int length)
{
    m_maxLength = length;
    // Without an edit field the length is just stored, and SetEditable applies it later. Values
    // below 1 lift the limit.
    if (lineEdit())
        lineEdit()->setMaxLength(length < 1 ? INT_MAX : length);
    Refresh();
}

void CKLTComboBox::SetNumeric(BOOL numeric)
{
    m_bNumeric = numeric;
    if (numeric) {
        // Number, digits-only and pattern checking exclude one another; switching one on clears
        // the other two, which ApplyValidator relies on when it picks a validator.
        m_bDigitsOnly = FALSE;
        m_pattern.Empty();
        setValidator(&m_numberValidator);
    } else {
        setValidator(nullptr);
    }
    Refresh();
}

void CKLTComboBox::SetDigitsOnly(BOOL digits)
{
    m_bDigitsOnly = digits;
    if (digits) {
        m_bNumeric = FALSE;
        m_pattern.Empty();
        KLTSetPatternValidator(m_patternValidator, QStringLiteral("[0-9]*"));
        setValidator(&m_patternValidator);
    } else {
        setValidator(nullptr);
    }
    Refresh();
}

void CKLTComboBox::SetValidationPattern(const CString& pattern)
{
    m_pattern = pattern;
    if (pattern.IsEmpty()) {
        setValidator(nullptr);
    } else {
        m_bNumeric = FALSE;
        m_bDigitsOnly = FALSE;
        if (KLTSetPatternValidator(m_patternValidator, pattern.ToQString()))
            setValidator(&m_patternValidator);
    }
    Refresh();
}

void CKLTComboBox::showPopup()
{
    if (m_bDropDownEnabled)
        QComboBox::showPopup();
    // Sent even when the drop-down is disabled, so the parent still learns that the list was asked
    // for.
    Notify(WM_KLT_COMBO_DROPDOWN, 0);
}

int CKLTComboBox::WidthForItem(int index) const
{
    if (index < 0 || index >= count())
        return 0;
    QStyleOptionComboBox option;
    option.initFrom(this);
    option.editable = isEditable();
    option.frame = hasFrame();
    option.currentText = itemText(index);
    const QRect field = style()->subControlRect(QStyle::CC_ComboBox, &option, QStyle::SC_ComboBoxEditField, this);
    // The combo's width less its text field is the room for frame and arrow. With a width of 120,
    // a field of 96 and a text 60 wide, the result is 120 - 96 + 60 = 84.
    return width() - field.width() + fontMetrics().horizontalAdvance(option.currentText);
}

void CKLTComboBox::ChooseItem(int index)
{
    if (index < 0 || index >= int(m_items.size()))
        return;
    setCurrentIndex(index);
    // Qt emits activated for user actions, not for setCurrentIndex, so the handler is called
    // directly. The index must be set first because the handler reads currentText.
    OnActivated(index);
}

void CKLTComboBox::OnActivated(int index)
{
    // Picking the current item again sends no message.
    if (index == GetCurSel())
        return;
    m_current = index;
    const int count = int(m_items.size());
    if (index < 0 || index > count) {
        KLTTrace("");
        return; // no item to report
    }
    const QString text = currentText();
    if (index == count) {
        // The toolkit took a typed text into its list: its leading digits are the item data.
        LPARAM value = 0;
        for (QChar c : text) {
            // isDigit also accepts digits of other scripts, which the second test stops. "12 Main"
            // gives 1, then 12, and ends at the space; "abc" gives 0.
            if (!c.isDigit() || c.unicode() > '9')
                break;
            value = value * 10 + (c.unicode() - '0');
        }
        m_bToolkitHoldsItem = TRUE;
        AddItem(text.toUtf8().constData(), value, index);
        if (index >= int(m_items.size()))
            return; // refused as a duplicate
    }
    // Read before the parent is told, since its handler may change the list.
    const LPARAM data = m_items[size_t(index)].data;
    CKLTControl::SetText(text.toUtf8().constData());
    Notify(WM_KLT_COMBO_SELECT, data);
    if (GetUseFocus() == 0) {
        if (CWnd* parent = CWnd::GetParent())
            parent->SetFocus();
    }
}

void CKLTComboBox::OnEditTextChanged(const QString& text)
{
    if (!m_bProgrammatic) {
        CKLTControl::SetText(text.toUtf8().constData());
        m_bTextEdited = TRUE;
    }
    // Clears the flag after one signal. The setters also clear it themselves, because Qt sends no
    // signal when the text stays the same or there is no edit field.
    m_bProgrammatic = FALSE;
}

BOOL CKLTComboBox::OnWndMsg(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result)
{
    // The focus leaving the combo (or its edit field) arrives as the window's WM_KILLFOCUS here;
    // the focus-left messages of the hosting layer are taken alike.
    const bool focusLeft = message == WM_KLT_FOCUS_LEFT_INNER || message == WM_KLT_FOCUS_LEFT ||
                           (message == WM_KILLFOCUS && !(wParam && ::IsChild(m_hWnd, HWND(wParam))));
    if (focusLeft) {
        const QString text = currentText();
        auto refresh = [this] {
            const int current = GetCurSel();
            Resort();
            m_bProgrammatic = TRUE;
            setCurrentIndex(current);
            m_bProgrammatic = FALSE;
        };
        if (m_bTextEdited) {
            // Cleared before the parent is told, so a further focus-left message doesn't report
            // the same edit twice.
            m_bTextEdited = FALSE;
            const std::string utf8 = text.toStdString();
            // The parent gets a pointer into a local string, valid during the call; a handler that
            // keeps the text must copy it.
            const LRESULT answer = Notify(WM_KLT_COMBO_EDITDONE, LPARAM(utf8.c_str()));
            refresh();
            // The refill replaced the typed text with an item's text, so the text saved before the
            // notice is put back.
            if (isEditable()) {
                m_bProgrammatic = TRUE;
                setCurrentText(text);
                setEditText(text);
                m_bProgrammatic = FALSE;
            }
            if (message != WM_KILLFOCUS) {
                if (result)
                    *result = answer;
                return TRUE;
            }
        } else if (m_bDropDownEnabled) {
            refresh();
        }
        // WM_KILLFOCUS goes on to the base class for its normal processing; the two focus-left
        // messages end here.
        if (message != WM_KILLFOCUS)
            return TRUE;
    }
    return CKLTQTControl::OnWndMsg(message, wParam, lParam, result);
}
