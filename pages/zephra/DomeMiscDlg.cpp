#include "pages/zephra/DomePages.h"

#include "pages/PageFactory.h"

#include <cstdio>
#include <cstdlib>

namespace {
CString hiddenPassword(CSettingsPage&, int) { return CString("****"); }
// The page is a group of its own: the group heading is its title.
const PageDescriptor kPage{.title = IDS_MISCELLANEOUS_3, .closesColumns = true, .head = ReportHead::GroupOnly};
} // namespace

CDomeMiscDlg::CDomeMiscDlg(CWnd* parent, const std::string& name, int resourceId)
    : CDomePage(parent, name, resourceId)
{
    // The password and the address have no control kind of the engine: their edit boxes are the
    // rows' groups and the page stores and writes them.
    static const std::vector<PageRow> kRows = DomeRows({
        {.caption = {IDC_ZEPHRA_PASSWORD_CAPTION}, .select = IDC_ZEPHRA_PASSWORD_SELECT, .at = DOME_SETTING(Password),
         .report = ReportAs::Custom, .reportText = hiddenPassword, .extras = {IDC_ZEPHRA_PASSWORD}},
        {.caption = {IDC_ZEPHRA_ADDRESS_CAPTION}, .select = IDC_ZEPHRA_ADDRESS_SELECT, .at = DOME_SETTING(Address),
         .extras = {IDC_ZEPHRA_ADDRESS}},
        DOME_LIST(BAUD, BaudRate, {0, 0, "9600"}, {1, 0, "19200"}, {2, 0, "38400"}, {3, 0, "57600"}),
    });
    SetDescriptor(kPage);
    SetRows(kRows);
}

void CDomeMiscDlg::BindOtherControls()
{
    for (UINT id : {UINT(IDC_ZEPHRA_PASSWORD), UINT(IDC_ZEPHRA_ADDRESS)}) {
        CEditWrapper& edit = AddEdit(id);
        if (!edit.Ctrl())
            continue;
        edit.Ctrl()->SetMaxLength(kDigits);
        edit.Ctrl()->SetValidationPattern("[0-9]*");
        edit.Ctrl()->SetAlignment(2);
        if (id == IDC_ZEPHRA_PASSWORD)
            edit.Ctrl()->SetPassword(TRUE);
    }
}

void CDomeMiscDlg::showNumber(UINT box)
{
    const PageRow* row = RowOfRecord(box == IDC_ZEPHRA_PASSWORD ? zephra::Key::Password : zephra::Key::Address);
    CEditWrapper* edit = Edit(box);
    if (!row || !edit || !edit->Ctrl() || !FieldOf(*row))
        return;
    char text[16];
    std::snprintf(text, sizeof text, "%04d", ValueOf(*row));
    edit->Ctrl()->SetText(text);
}

void CDomeMiscDlg::UpdateControlLayout()
{
    CDomePage::UpdateControlLayout();
    showNumber(IDC_ZEPHRA_PASSWORD);
    showNumber(IDC_ZEPHRA_ADDRESS);
}

bool CDomeMiscDlg::OnOtherControl(UINT controlId, LPARAM, bool&)
{
    if (controlId != IDC_ZEPHRA_PASSWORD && controlId != IDC_ZEPHRA_ADDRESS)
        return false;
    const PageRow* row = RowOfRecord(controlId == IDC_ZEPHRA_PASSWORD ? zephra::Key::Password : zephra::Key::Address);
    CEditWrapper* edit = Edit(controlId);
    if (!row || !edit)
        return true;
    // The box takes digits only, at most four: the text is a number from 0 to 9999 (empty: 0).
    CString text;
    edit->GetEditText(text);
    const int value = int(std::strtol(text.c_str(), nullptr, 10));
    // A refused number: the box shows what the dome still holds.
    if (!StoreAndWrite(*row, value))
        showNumber(controlId);
    return true;
}

REGISTER_PAGE_CLASS(CDomeMiscDlg);
