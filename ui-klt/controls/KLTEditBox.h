// CKLTEditBox: the library's single-line entry, a QLineEdit hosted as a child window. It tells
// its parent (SendMessage, wParam the control id, lParam the text as UTF-8, valid during the call):
//   WM_USER+10  every change of the text by the user (not by SetText),
//   WM_USER+11  Return, WM_USER+12 the selection changed (the selected text),
//   WM_USER+14  the focus left, then WM_USER+13 when the user had changed the text since the
//               focus last left (the entry is finished).
// A character that Windows-1252 cannot hold is refused as it is typed or pasted, and the box says
// which one (a tip beside it): what the box holds can always be stored in a device or file text
// field byte for byte (platform/DeviceText.h), so a length limit counts the field's bytes. A box
// that takes other text (a file path) turns the check off.
// Application thread only.
#pragma once

#include "ui-klt/hosting/KLTQTControl.h"

#include <QDoubleValidator>
#include <QLineEdit>
#include <QRegularExpressionValidator>

#include <functional>

// Refuses a text with a character the code page cannot hold, then asks the box's own validator
// (number, pattern), if any.
class KLTCodePageValidator : public QValidator
{
public:
    QValidator::State validate(QString& input, int& pos) const override;

    QValidator* inner = nullptr;
    bool check = true;
    // Told the refused character.
    std::function<void(const QString&)> refused;
};

constexpr UINT WM_KLT_EDIT_CHANGED = WM_USER + 10;
constexpr UINT WM_KLT_EDIT_RETURN = WM_USER + 11;
constexpr UINT WM_KLT_EDIT_SELCHANGE = WM_USER + 12;
constexpr UINT WM_KLT_EDIT_DONE = WM_USER + 13;
constexpr UINT WM_KLT_EDIT_FOCUSLEFT = WM_USER + 14;

class CKLTEditBox : public CKLTQTControl, public QLineEdit
{
public:
    explicit CKLTEditBox(CWnd* owner = nullptr);
    ~CKLTEditBox() override;

    QWidget* GetWidget() override { return this; }
    QFrame* GetFrame() override { return nullptr; }
    BOOL AttachToPlaceholder(UINT id, CWnd* parent) override { return ReplacePlaceholder(id, parent, "Edit"); }
    BOOL FilterStyles(DWORD& style, DWORD& exStyle) override;
    BOOL OnWndMsg(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result) override;

    void SetText(const char* text) override;
    void SetProperty276(BOOL readOnly) override; // SetReadOnly
    void SetMaxLength(int length);
    int GetMaxLength() const { return m_maxLength; }
    void SetAlignment(int alignment); // 0 left, 1 centred, 2 right
    int GetAlignment() const { return m_alignment; }
    void SetNumeric(BOOL numeric);
    BOOL GetNumeric() const { return m_bNumeric; }
    // The range of a numeric box: a negative minimum lets the minus sign in. A typed value outside
    // the range stays in the box until the entry is finished, where its owner refuses it.
    void SetNumericRange(int minimum, int maximum);
    // Whether the user changed the text since the entry was last finished; the change then counts
    // as finished (a later focus change does not report it again).
    BOOL TakeTextChanged();
    void SetDigitsOnly(BOOL digits);
    BOOL GetDigitsOnly() const { return m_bDigitsOnly; }
    void SetValidationPattern(const CString& pattern);
    CString GetValidationPattern() const { return m_pattern; }
    void SetPassword(BOOL password);
    BOOL GetPassword() const { return m_bPassword; }
    // TRUE (the default): only characters of the device code page are taken.
    void SetCodePageCheck(BOOL check);
    BOOL GetCodePageCheck() const { return m_codePage.check ? TRUE : FALSE; }
    // What the box last said about a refused character or entry; empty when it refused none.
    CString GetRefusalText() const { return m_refusal; }
    // Says why the owner refused the entry (a number outside its range, a folder that cannot be
    // opened), in the same tip beside the box.
    void ShowRefusal(const CString& text);

protected:
    // Return on a text the validator holds for unfinished (a number outside the range) still ends
    // the entry: the owner decides (Qt reports Return only for acceptable input).
    void keyPressEvent(QKeyEvent* event) override;

private:
    LRESULT Notify(UINT message, const QString& text);
    void UseValidator(QValidator* validator);
    void SayRefused(const QString& character);

    int m_maxLength = 0;
    int m_alignment = 0;
    BOOL m_bNumeric = FALSE;
    BOOL m_bDigitsOnly = FALSE;
    CString m_pattern;
    BOOL m_bPassword = FALSE;
    BOOL m_bTextChanged = FALSE;
    QDoubleValidator m_numberValidator;
    QRegularExpressionValidator m_patternValidator;
    BOOL m_bProgrammatic = FALSE;
    KLTCodePageValidator m_codePage;
    CString m_refusal;
};

// Validators of the in-house entries: a floating-point number in the C locale (any range, up to
// 1000 decimals) and a whole-text match of a regular expression.
void KLTSetupNumberValidator(QDoubleValidator& validator);
// FALSE (validator unchanged) for an invalid expression.
bool KLTSetPatternValidator(QRegularExpressionValidator& validator, const QString& pattern);
// Removes the style bits a hosted entry does not take and applies the rest.
BOOL KLTFilterEntryStyles(CKLTQTControl& control, DWORD& style, DWORD& exStyle);
