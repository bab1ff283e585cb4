// CKLTComboBox: the library's drop-down choice, a QComboBox hosted as a child window. It keeps its
// own list of (text, item data) beside the toolkit's list, sorts that copy and refills the
// toolkit list from it. It tells its parent (SendMessage, wParam the control id):
//   WM_USER+70  the focus left after the user edited the text (lParam: the text, UTF-8, valid
//               during the call; the parent's answer is the result of the focus message),
//   WM_USER+71  the user chose an item other than the current one (lParam: its item data),
//   WM_USER+72  the user asked for the drop-down list (lParam 0; also while it is locked).
// Changes the program makes (add, select, clear, set text) send nothing. Item data is
// pointer-sized. Application thread only.
#pragma once

#include "ui-klt/hosting/KLTQTControl.h"

#include <QComboBox>
#include <QDoubleValidator>
#include <QRegularExpressionValidator>
#include <QString>

#include <vector>

constexpr UINT WM_KLT_COMBO_EDITDONE = WM_USER + 70;
constexpr UINT WM_KLT_COMBO_SELECT = WM_USER + 71;
constexpr UINT WM_KLT_COMBO_DROPDOWN = WM_USER + 72;
constexpr UINT WM_KLT_FOCUS_LEFT_INNER = WM_USER + 1500;
constexpr UINT WM_KLT_FOCUS_LEFT = WM_USER + 1501;

class CKLTComboBox : public CKLTQTControl, public QComboBox
{
public:
    using CompareFunction = int (*)(const CString&, const CString&);

    explicit CKLTComboBox(CWnd* owner = nullptr);
    ~CKLTComboBox() override;

    QWidget* GetWidget() override { return this; }
    BOOL AttachToPlaceholder(UINT id, CWnd* parent) override { return ReplacePlaceholder(id, parent, "ComboBox"); }
    BOOL FilterStyles(DWORD& style, DWORD& exStyle) override;
    BOOL OnWndMsg(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result) override;

    // index < 0 or beyond the end appends (sort mode 2); the other modes append and re-sort.
    void AddItem(const char* text, LPARAM data, int index = -1);
    BOOL SelectByItemData(LPARAM data);
    // Shows no item (a value no item stands for); the next choice of any item is reported.
    void ClearSelection();
    // Selects the item as the user's key or click does: reported (WM_USER+71) when it is another.
    void ChooseItem(int index);
    // The width the closed list needs to show an item's text whole in its field (frame and
    // arrow included); 0 for no item.
    int WidthForItem(int index) const;
    LPARAM GetCurSelItemData();
    int GetCurSel();
    BSTR GetCurrentText(); // the caller frees it
    void ResetContent();
    void DeleteItem(int index);
    BOOL DeleteItemByData(LPARAM data);
    void SetItemText(int index, const char* text);
    BOOL SetItemTextByData(LPARAM data, const char* text);
    BSTR GetItemTextByData(LPARAM data); // null when no item has the data
    void SetSortMode(int mode); // 0 ascending, 1 descending, 2 insertion order
    int GetSortMode() const { return m_sortMode; }
    virtual void SetCompareFunction(CompareFunction compare) { m_compare = compare; }
    virtual void SetSizeLimit(int n) { setMaxVisibleItems(n); }
    virtual void SetMaxCount(int n) { setMaxCount(n > 0 ? n - 1 : 0); }
    void SetUniqueTexts(BOOL unique);
    BOOL IsUniqueTexts() const { return m_bUnique; }
    void SetDropDownEnabled(BOOL enabled) { m_bDropDownEnabled = enabled; }
    BOOL GetDropDownEnabled() const { return m_bDropDownEnabled; }
    void SetEditable(int mode);
    BOOL IsEditable() const { return isEditable() ? TRUE : FALSE; }
    void SetMaxLength(int length);
    int GetMaxLength() const { return m_maxLength; }
    void SetNumeric(BOOL numeric);
    BOOL GetNumeric() const { return m_bNumeric; }
    void SetDigitsOnly(BOOL digits);
    BOOL GetDigitsOnly() const { return m_bDigitsOnly; }
    void SetValidationPattern(const CString& pattern);
    CString GetValidationPattern() const { return m_pattern; }
    int GetCount() const { return int(m_items.size()); }

    // The list lock: with the drop-down disabled the list does not open; WM_USER+72 goes anyway.
    void showPopup() override;

private:
    struct Item
    {
        QString text;
        LPARAM data;
    };
    int Resort();
    int CountData(LPARAM data) const;
    int FindData(LPARAM data) const;
    void OnActivated(int index);
    void OnEditTextChanged(const QString& text);
    void ApplyValidator();
    void Refill();
    LRESULT Notify(UINT message, LPARAM lParam);

    BOOL m_bTextEdited = FALSE;
    BOOL m_bProgrammatic = FALSE;
    int m_sortMode = 0;
    std::vector<Item> m_items;
    BOOL m_bDropDownEnabled = TRUE;
    BOOL m_bToolkitHoldsItem = FALSE;
    CompareFunction m_compare = nullptr;
    int m_current = -1;
    int m_maxLength = 0;
    BOOL m_bNumeric = FALSE;
    BOOL m_bDigitsOnly = FALSE;
    CString m_pattern;
    BOOL m_bUnique = TRUE;
    QDoubleValidator m_numberValidator;
    QRegularExpressionValidator m_patternValidator;
};
