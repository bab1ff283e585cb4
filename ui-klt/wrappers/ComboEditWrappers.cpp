/*
 * Fills combo boxes, moves text and integers in and out of edit boxes, and expands string-table
 * formats. m_items mirrors the combo's texts in the order added, and an item's data is its
 * position there, so the vector and the control's list have to be filled and emptied together.
 * GetCurSel goes the other way, from the shown text back to a position.
 */
#include "ui-klt/wrappers/ComboEditWrappers.h"

#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>

CString KLTFormatResourceText(const CString& format, const int* value)
{
    const std::string f = format.c_str();
    std::string out;
    bool used = false;
    for (size_t i = 0; i < f.size(); ++i) {
        if (f[i] != '%') {
            out += f[i];
            continue;
        }
        if (i + 1 < f.size() && f[i + 1] == '%') {
            out += '%';
            ++i;
            continue;
        }
        // Scans flags, then width and precision, then length modifiers, leaving j on the
        // conversion letter. For "%3ld" and 7, j stops at 'd', the rebuilt spec is "%3d" and the
        // output is "  7".
        size_t j = i + 1;
        while (j < f.size() && std::strchr("-+ 0#", f[j]))
            ++j;
        while (j < f.size() && (std::isdigit(static_cast<unsigned char>(f[j])) || f[j] == '.'))
            ++j;
        while (j < f.size() && (f[j] == 'l' || f[j] == 'h'))
            ++j;
        if (j < f.size() && value && !used && std::strchr("diuxXc", f[j])) {
            // Rebuild the conversion without length modifiers, for an int.
            std::string spec;
            for (size_t k = i; k < j; ++k)
                if (f[k] != 'l' && f[k] != 'h')
                    spec += f[k];
            spec += f[j];
            char buffer[128];
            // A very wide field is cut to fit the buffer: "%200d" yields 127 characters.
            std::snprintf(buffer, sizeof buffer, spec.c_str(), *value);
            out += buffer;
            used = true;
            i = j;
            continue;
        }
        // Copies just the percent sign; the characters after it follow as plain text on the next
        // turns, so "%s" or a second "%d" comes out unchanged.
        out += '%';
    }
    return CString(out.c_str());
}

void CComboWrapper::AddString(const char* text)
{
    if (!m_pControl)
        return;
    // The size is read before the text is stored, so the first item gets 0 and the second 1. Each
    // add selects item 0 again, so a caller should choose its own value after the last add.
    m_pControl->AddItem(text, LPARAM(m_items.size()), -1);
    m_items.emplace_back(text ? text : "");
    m_pControl->SelectByItemData(0);
}

void CComboWrapper::InsertString(const char* text, int index)
{
    if (!m_pControl)
        return;
    // With A and B added, inserting C at index 0 gives C item data 2, and the selection returns to
    // A.
    m_pControl->AddItem(text, LPARAM(m_items.size()), index);
    m_items.emplace_back(text ? text : "");
    m_pControl->SelectByItemData(0);
}

void CComboWrapper::AddStringId(UINT stringId)
{
    AddString(KLTFormatResourceText(LoadStringById(stringId), nullptr).c_str());
}

void CComboWrapper::AddStringIds(UINT first, UINT last)
{
    for (UINT id = first; id <= last && id >= first; ++id) {
        AddStringId(id);
        // Leaves before the increment, so a range ending at the largest UINT can't wrap round to
        // 0.
        if (id == last)
            break;
    }
}

void CComboWrapper::AddFormatted(UINT formatId, int value)
{
    AddString(KLTFormatResourceText(LoadStringById(formatId), &value).c_str());
}

void CComboWrapper::AddFormattedRange(UINT formatId, int first, int last)
{
    // The wider counter lets the loop end even when last is the largest int.
    for (long long v = first; v <= last; ++v)
        AddFormatted(formatId, int(v));
}

void CComboWrapper::AddNumbers(int first, int last)
{
    for (long long v = first; v <= last; ++v) {
        CString text;
        text.Format("%d", int(v));
        AddString(text.c_str());
    }
}

int CComboWrapper::GetCurSel()
{
    if (!m_pControl)
        return -1;
    // The returned string is ours to release; the unique_ptr does so with SysFreeString on every
    // way out.
    const std::unique_ptr<OLECHAR, void (*)(BSTR)> wide(m_pControl->GetCurrentText(), SysFreeString);
    const CString text = KLTFromSysString(wide.get());
    for (size_t i = 0; i < m_items.size(); ++i)
        if (m_items[i] == text)
            return int(i);
    return -1;
}

void CComboWrapper::ResetContent()
{
    if (m_pControl)
        m_pControl->ResetContent();
    m_items.clear();
}

void CComboWrapper::ApplyStyle()
{
    // Forgets the texts without emptying the control's list, so apply the look before adding
    // items; otherwise numbering restarts at 0 beside the old items.
    m_items.clear();
    m_pControl->SetUseAmbientFont(FALSE);
    m_pControl->SetFont(8, "Tahoma", 700);
    m_pControl->SetSortMode(2);
}

void CEditWrapper::GetEditText(CString& out)
{
    out.Empty();
    if (!m_pControl)
        return;
    const std::unique_ptr<OLECHAR, void (*)(BSTR)> wide(m_pControl->GetText(), SysFreeString);
    out = KLTFromSysString(wide.get());
}

void CEditWrapper::SetInt(int value)
{
    if (!m_pControl)
        return;
    CString text;
    text.Format("%d", value);
    m_pControl->SetText(text.c_str());
}

int CEditWrapper::GetInt()
{
    CString text;
    GetEditText(text);
    // Reads leading digits only: "12ab" gives 12, and an empty text, a word or an unbound edit box
    // gives 0.
    return std::atoi(text.c_str());
}

void CEditWrapper::ApplyStyle()
{
    m_pControl->SetUseAmbientFont(FALSE);
    m_pControl->SetFont(8, "MS Sans Serif", 400);
}
