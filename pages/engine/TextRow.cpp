// The text rows of the page engine (PageRow.h, PageText): a text the device holds as code-page
// bytes in a fixed field, edited in the row's box. Inside the program the text stays those bytes;
// the box and the report show it converted (platform/DeviceText.h).
#include "pages/engine/SettingsPage.h"

#include "pages-zrv/report/ReportMarkup.h"
#include "platform/DeviceText.h"
#include "ui-klt/controls/KLTEditBox.h"

#include <algorithm>
#include <string>

void CSettingsPage::bindText(const PageRow& row)
{
    CEditWrapper& edit = AddEdit(row.control);
    if (CKLTEditBox* box = edit.Ctrl()) {
        box->SetMaxLength(row.text.length);  // bytes: one a character in the code page
        if (row.text.pattern && RuleHolds(row.text.patternWhen))
            box->SetValidationPattern(row.text.pattern);
    }
}

CString CSettingsPage::TextOf(const PageRow& row, int item)
{
    const PageTextField field = row.text.field(*this, item);
    return devicetext::Show(field.bytes, std::min(field.size, std::size_t(row.text.length)));
}

void CSettingsPage::showText(const PageRow& row)
{
    CEditWrapper* edit = Edit(row.control);
    if (!edit || !edit->Ctrl() || !row.text.field(*this, ChosenArea()).bytes)
        return;
    CString text = TextOf(row, ChosenArea());
    if (row.text.trimsShown)
        text.TrimRight(' ');
    edit->Ctrl()->SetText(text.c_str());
}

bool CSettingsPage::changeText(const PageRow& row)
{
    const PageText& t = row.text;
    const int item = ChosenArea();
    const PageTextField field = t.field(*this, item);
    CEditWrapper* edit = Edit(row.control);
    if (!field.bytes || !edit)
        return true;
    CString typed;
    edit->GetEditText(typed);
    std::string bytes;
    // A character the code page cannot hold (the box refuses it as typed): nothing is written.
    if (!devicetext::FromTyped(typed, bytes))
        return false;
    // The device takes the whole length, padded. A refusal leaves the stored text as it was (the
    // re-read shows the device's); the text is no setting of a key pad's menu, which stays open.
    std::string padded(std::size_t(t.length) + 1, '\0');
    devicetext::Store(padded.data(), padded.size(), bytes, std::size_t(t.length), t.pad);
    if (m_bOnline && t.upload && !t.upload(*this, item, padded.c_str()))
        return false;
    devicetext::Store(field.bytes, field.size, bytes, std::size_t(t.length), t.pad);
    MarkSetByUser(row);
    return true;
}

bool CSettingsPage::ReadText(const PageRow& row, int item)
{
    const PageTextField field = row.text.field(*this, item);
    if (!field.bytes || !row.text.download)
        return true;
    // A step the model switches off answers without reading: the field keeps its text.
    std::string buffer = devicetext::FieldBytes(field.bytes, std::size_t(row.text.length));
    buffer.resize(std::size_t(row.text.length) + 1, '\0');
    if (!row.text.download(*this, item, buffer.data(), int(buffer.size())))
        return false;
    devicetext::Store(field.bytes, field.size, devicetext::FieldBytes(buffer.data(), std::size_t(row.text.length)));
    return true;
}

void CSettingsPage::PrintText(ReportContext& context, const PageRow& row, int item)
{
    // The text as stored, trailing blanks included; a "$" in it is the device's, not a code.
    if (row.text.field(*this, item).bytes)
        Print(context, "%r$t%s$n", int(row.reportCaption ? row.reportCaption : CaptionTextOf(row)),
              EscapeMarkup(TextOf(row, item)).c_str());
}
