// Wrappers of the in-house combo box and edit box. The combo wrapper fills the list (from the
// string table, formatted texts or numbers) and keeps the texts in the order added, giving each
// item its position as item data, so the page reads the chosen value as an index from 0 either
// through GetCurSel or from the WM_USER+71 notification. The edit wrapper reads and writes the
// text, also as a decimal integer.
#pragma once

#include "ui-klt/controls/KLTComboBox.h"
#include "ui-klt/controls/KLTEditBox.h"
#include "ui-klt/wrappers/WrapperBase.h"

#include <vector>

class CComboWrapper : public CWrapperBaseTemplate<CKLTComboBox>
{
public:
    void AddString(const char* text);
    // Places the item at index of the list (appended when beyond the end); its item data is the
    // next number, as AddString gives it, whatever its place.
    void InsertString(const char* text, int index);
    void AddStringId(UINT stringId);
    void AddStringIds(UINT first, UINT last);
    void AddFormatted(UINT formatId, int value);
    void AddFormattedRange(UINT formatId, int first, int last);
    void AddNumbers(int first, int last);
    // The position of the first text added that equals the shown text; -1 for none.
    int GetCurSel();
    int GetCount() const { return int(m_items.size()); }
    void ResetContent();
    void ApplyStyle() override;

private:
    std::vector<CString> m_items;
};

class CEditWrapper : public CWrapperBaseTemplate<CKLTEditBox>
{
public:
    void GetEditText(CString& out);
    void SetInt(int value);
    int GetInt();
    void ApplyStyle() override;
};

// A string-table text used as a format with at most one integer argument: "%%" gives "%", the
// first integer conversion (d, i, u, x, X, c with flags, width, precision) takes the value, and
// any other conversion stays as it is written (a text is never read from a missing argument).
CString KLTFormatResourceText(const CString& format, const int* value);
