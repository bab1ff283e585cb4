#include "pages/tarn/TarnPages.h"

#include "device-link/AppServices.h"
#include "core/MessageDialogs.h"
#include "pages/PageServices.h"
#include "pages/PageFactory.h"
#include "session/ConfigImage.h"
#include "ui-klt/controls/KLTEditBox.h"

#include <cstdio>
#include <cstdlib>

namespace {
constexpr int kYes = 6;
constexpr int kWarningIcon = 1;
constexpr int kLumoType = 13;
constexpr UINT kUploadText = IDS_UPLOAD;

// The Lumo takes no password; elsewhere its entry decides.
bool password(const CSettingsPage& page) { return page.DeviceType() != kLumoType; }
bool holmZ17(const CSettingsPage& page) { return page.Caps().holmZ17; }
// On the Holm Z17 the addresses wait for their "Upload" buttons (online only), written only when
// they differ (the thermal address also not 0).
bool uploads(const CSettingsPage& page) { return holmZ17(page) && page.Online(); }
void uploadAddress(CSettingsPage& page, const char* setting, bool valid, UINT errorText)
{
    if (!holmZ17(page))
        return;
    if (!valid) {
        PageMessageDialog(page.View(), page.m_hWnd, kMessageDialogError, kMessageButtonsOk, errorText, CString(), 0);
        return;
    }
    if (const PageRow* row = page.RowOfSetting(setting); row && page.Online())
        if (const std::int32_t* field = page.FieldOf(*row))
            page.Policy().Upload(page, *row->at, *field);
}
std::int32_t address(const CSettingsPage& page) { return page.SettingsArea() ? page.SettingsArea()->Tarn.Address : 0; }
std::int32_t thermal(const CSettingsPage& page)
{
    return page.SettingsArea() ? page.SettingsArea()->Tarn.ThermalAddress : 0;
}
void uploadCameraAddress(CSettingsPage& page)
{
    uploadAddress(page, "Address", thermal(page) != address(page), IDS_INVALID_CAMERA_ADDRESS_IT_SHOULD_NOT);
}
void uploadThermalAddress(CSettingsPage& page)
{
    uploadAddress(page, "Thermal Address", thermal(page) != address(page) && thermal(page) != 0,
                  IDS_INVALID_FAST_ADDRESS_IT_SHOULD_NOT);
}
// The three numbers are edit boxes of the page (no value control of the engine's kinds); the
// password and the thermal address are not reported.
const PageRow kRows[] = {
    {.caption = {IDC_TARN_PASSWORD_CAPTION}, .select = IDC_TARN_PASSWORD_SELECT, .at = TARN_SETTING(Password),
     .report = ReportAs::Nothing, .extras = {IDC_TARN_PASSWORD}, .enabledWhen = {.test = password}},
    {.caption = {IDC_TARN_ADDRESS_CAPTION}, .select = IDC_TARN_ADDRESS_SELECT, .at = TARN_SETTING(Address),
     .extras = {IDC_TARN_ADDRESS}},
    {.kind = PageControl::Command, .control = IDC_TARN_ADDRESS_UPLOAD, .shownWhen = {.test = uploads},
     .keepsPlace = true, .command = {.text = kUploadText, .send = uploadCameraAddress}},
    {.caption = {IDC_TARN_BAUD_CAPTION}, .kind = PageControl::List, .control = IDC_TARN_BAUD,
     .choices = {{0, 0, "9600"}, {1, 0, "19200"}, {2, 0, "38400"}, {3, 0, "57600"}, {4, 0, "2400"}, {5, 0, "4800"}},
     .select = IDC_TARN_BAUD_SELECT, .at = TARN_SETTING(BaudRate), .report = ReportAs::Choice},
    {.caption = {IDC_TARN_AUTO_BAUD_CAPTION}, .kind = PageControl::Pair, .control = IDC_TARN_AUTO_BAUD_ON,
     .control2 = IDC_TARN_AUTO_BAUD_OFF, .choices = kTarnOnOff, .select = IDC_TARN_AUTO_BAUD_SELECT,
     .at = TARN_SETTING(AutoBaud), .report = ReportAs::Choice},
    {.caption = {IDC_TARN_THERMAL_CAPTION}, .select = IDC_TARN_THERMAL_SELECT, .at = TARN_SETTING(ThermalAddress),
     .report = ReportAs::Nothing, .extras = {IDC_TARN_THERMAL}, .shownWhen = {.test = ::holmZ17}},
    {.kind = PageControl::Command, .control = IDC_TARN_THERMAL_UPLOAD, .shownWhen = {.test = uploads},
     .keepsPlace = true, .command = {.text = kUploadText, .send = uploadThermalAddress}},
};
// A top-level page: its title is the group heading.
const PageDescriptor kPage = {.title = IDS_MISCELLANEOUS_4, .closesColumns = true,
    .head = ReportHead::GroupOnly};
} // namespace

CTarnMiscDlg::CTarnMiscDlg(CWnd* parent, const std::string& name, int resourceId)
    : CTarnPage(parent, name, resourceId, kRows, kPage)
{
}

bool CTarnMiscDlg::serialLine() const
{
    // Every serial connection talks at the tool's rate; the video line has none.
    const IConnectionSettings* connection = View() ? View()->Services().Connection() : nullptr;
    if (!connection)
        return false;
    const int mode = connection->GetConnectionMode();
    return mode == IConnectionSettings::kModeSerial || mode == IConnectionSettings::kModeMultipoint ||
           mode == IConnectionSettings::kModeMultipointAlt;
}

void CTarnMiscDlg::BindOtherControls()
{
    for (UINT id : {IDC_TARN_PASSWORD, IDC_TARN_ADDRESS, IDC_TARN_THERMAL}) {
        if (CKLTEditBox* box = AddEdit(id).Ctrl()) {
            box->SetMaxLength(4);
            box->SetValidationPattern("[0-9]*");
            box->SetAlignment(2);
            // The password is a secret: the box never shows its digits.
            box->SetPassword(id == IDC_TARN_PASSWORD);
        }
    }
}

// The numbers' boxes: each row's number with four digits ("0042").
void CTarnMiscDlg::ArrangeGroups()
{
    for (const PageRow& row : Rows()) {
        CEditWrapper* edit = row.extras.empty() ? nullptr : Edit(row.extras.front());
        const std::int32_t* field = FieldOf(row);
        if (edit && edit->Ctrl() && field) {
            char text[16];
            std::snprintf(text, sizeof text, "%04d", int(*field));
            edit->Ctrl()->SetText(text);
        }
    }
    if (const PageRow* baud = RowOf(IDC_TARN_BAUD)) {
        if (const std::int32_t* field = FieldOf(*baud))
            m_nConfirmedBaud = *field;
        // While the question is open the list shows the rate it asks about.
        if (CComboWrapper* list = List(IDC_TARN_BAUD); list && list->Ctrl() && m_nPendingBaud >= 0)
            list->Ctrl()->SelectByItemData(ChoicePosition(*baud, m_nPendingBaud));
    }
}

bool CTarnMiscDlg::OnOtherControl(UINT controlId, LPARAM, bool&)
{
    const PageRow* row = nullptr;
    for (const PageRow& r : Rows())
        if (!r.extras.empty() && r.extras.front() == controlId)
            row = &r;
    if (row) {
        // Four digits at most; an entry without digits is 0. On the Holm Z17 the addresses wait
        // for their "Upload" buttons; a number the dome refuses goes back to what it holds.
        std::int32_t* field = FieldOf(*row);
        CEditWrapper* edit = Edit(controlId);
        if (!field || !edit)
            return true;
        CString text;
        edit->GetEditText(text);
        const int value = std::atoi(text.c_str()) % 10000;
        const int previous = *field;
        *field = value;
        if (Online() && !(controlId != IDC_TARN_PASSWORD && ::holmZ17(*this)) && !Policy().Upload(*this, *row->at, value))
            *field = previous;
        ArrangeGroups();
    }
    return row != nullptr;
}

bool CTarnMiscDlg::UploadRow(const PageRow& row, int value)
{
    if (row.control != IDC_TARN_BAUD || !serialLine())
        return CTarnPage::UploadRow(row, value);
    // Nothing goes out before the user agrees, and the block keeps the rate the dome uses until
    // the dome took the new one.
    if (std::int32_t* field = FieldOf(row))
        *field = m_nConfirmedBaud >= 0 ? m_nConfirmedBaud : *field;
    m_nPendingBaud = value;
    AskQuestion(IDS_CHANGING_BAUD_RATE_WILL_DISCONNECT, kBaudTag, kWarningIcon);
    return true;
}

void CTarnMiscDlg::OnQuestionAnswer(int tag, int button)
{
    if (tag != kBaudTag)
        return;
    const int pending = m_nPendingBaud;
    m_nPendingBaud = -1;
    const PageRow* row = RowOfSetting("BaudRate");
    std::int32_t* field = row ? FieldOf(*row) : nullptr;
    if (!row || !field || pending < 0)
        return;
    if (button == kYes && View() && Policy().Upload(*this, *row->at, pending)) {
        *field = pending;
        m_nConfirmedBaud = pending;
        // The link drops now: the main dialog is not to announce offline mode for it.
        View()->SetBaudChangeReconnect(true);
        Image().ApplyBaudRate(pending);
    }
    if (m_hWnd)
        ShowValue(*row);
}

REGISTER_PAGE_CLASS(CTarnMiscDlg);
