#include "pages/tarn/TarnMiscDlg.h"

#include "device-link/AppServices.h"
#include "core/MessageDialogs.h"
#include "pages/PageServices.h"
#include "pages/PageFactory.h"
#include "session/ConfigImage.h"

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
} // namespace

CTarnMiscDlg::CTarnMiscDlg(CWnd* parent, const std::string& name, int resourceId)
    : CTarnPage(parent, name, resourceId)
{
    // The three numbers are edit boxes of the page (no value control of the engine's kinds); the
    // password and the thermal address are not reported.
    static const PageRow kRows[] = {
        {.setting = "Password", .caption = {IDC_TARN_PASSWORD_CAPTION, IDS_PASSWORD},
         .select = IDC_TARN_PASSWORD_SELECT,
         .at = TARN_SETTING(Password), .report = ReportAs::Nothing, .extras = {IDC_TARN_PASSWORD},
         .enabledWhen = {.test = password}},
        {.setting = "Address", .caption = {IDC_TARN_ADDRESS_CAPTION, IDS_ADDRESS}, .select = IDC_TARN_ADDRESS_SELECT,
         .at = TARN_SETTING(Address), .extras = {IDC_TARN_ADDRESS}},
        {.setting = "BaudRate", .caption = {IDC_TARN_BAUD_CAPTION, IDS_BAUD_RATE}, .kind = PageControl::List,
         .control = IDC_TARN_BAUD,
         .choices = {{0, 0, "9600"}, {1, 0, "19200"}, {2, 0, "38400"}, {3, 0, "57600"}, {4, 0, "2400"}, {5, 0, "4800"}},
         .select = IDC_TARN_BAUD_SELECT, .at = TARN_SETTING(BaudRate), .report = ReportAs::Choice},
        {.setting = "AutoBaud", .caption = {IDC_TARN_AUTO_BAUD_CAPTION, IDS_AUTOBAUD}, .kind = PageControl::Pair,
         .control = IDC_TARN_AUTO_BAUD_ON,
         .control2 = IDC_TARN_AUTO_BAUD_OFF, .choices = kTarnOnOff,
         .select = IDC_TARN_AUTO_BAUD_SELECT, .at = TARN_SETTING(AutoBaud), .report = ReportAs::Choice},
        {.setting = "Thermal Address", .caption = {IDC_TARN_THERMAL_CAPTION, IDS_THERMAL_FAST_ADDRESS},
         .select = IDC_TARN_THERMAL_SELECT,
         .at = TARN_SETTING(ThermalAddress), .report = ReportAs::Nothing, .extras = {IDC_TARN_THERMAL},
         .shownWhen = {.test = ::holmZ17}},
    };
    // A top-level page: its title is the group heading.
    static const PageDescriptor kPage = {.title = IDS_MISCELLANEOUS_4, .closesColumns = true,
        .head = ReportHead::GroupOnly};
    SetRows(kRows);
    SetDescriptor(kPage);
}

bool CTarnMiscDlg::holmZ17() const { return ::holmZ17(*this); }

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
        CEditWrapper& edit = AddEdit(id);
        if (CKLTEditBox* box = edit.Ctrl()) {
            box->SetMaxLength(4);
            box->SetValidationPattern("[0-9]*");
            box->SetAlignment(2);
            // The password is a secret: the box never shows its digits.
            box->SetPassword(id == IDC_TARN_PASSWORD);
        }
    }
    AddPushButton(IDC_TARN_ADDRESS_UPLOAD, kUploadText);
    AddPushButton(IDC_TARN_THERMAL_UPLOAD, kUploadText);
}

void CTarnMiscDlg::showNumber(UINT editId, const PageRow* row)
{
    CEditWrapper* edit = Edit(editId);
    const std::int32_t* field = row ? FieldOf(*row) : nullptr;
    if (!edit || !edit->Ctrl() || !field)
        return;
    char text[16];
    std::snprintf(text, sizeof text, "%04d", int(*field));
    edit->Ctrl()->SetText(text);
}

void CTarnMiscDlg::ArrangeGroups()
{
    showNumber(IDC_TARN_PASSWORD, RowOfSetting("Password"));
    showNumber(IDC_TARN_ADDRESS, RowOfSetting("Address"));
    showNumber(IDC_TARN_THERMAL, RowOfSetting("Thermal Address"));
    if (const PageRow* baud = RowOf(IDC_TARN_BAUD)) {
        if (const std::int32_t* field = FieldOf(*baud))
            m_nConfirmedBaud = *field;
        // While the question is open the list shows the rate it asks about.
        if (CComboWrapper* list = List(IDC_TARN_BAUD); list && list->Ctrl() && m_nPendingBaud >= 0)
            list->Ctrl()->SelectByItemData(ChoicePosition(*baud, m_nPendingBaud));
    }
    // The upload buttons of the Holm Z17 (online only) stand beside their rows.
    ShowControl(IDC_TARN_ADDRESS_UPLOAD, holmZ17() && Online());
    ShowControl(IDC_TARN_THERMAL_UPLOAD, holmZ17() && Online());
}

void CTarnMiscDlg::changeNumber(UINT editId, const char* setting, bool writeNow)
{
    const PageRow* row = RowOfSetting(setting);
    CEditWrapper* edit = Edit(editId);
    std::int32_t* field = row ? FieldOf(*row) : nullptr;
    if (!row || !edit || !field)
        return;
    CString text;
    edit->GetEditText(text);
    // Four digits at most; an entry without digits is 0.
    const int value = std::atoi(text.c_str()) % 10000;
    const int previous = *field;
    *field = value;
    if (Online() && writeNow && !Policy().Upload(*this, *row->at, value))
        *field = previous;  // the dome did not take it: the page shows what it holds
    showNumber(editId, row);
}

void CTarnMiscDlg::uploadAddress(const char* setting, bool valid, UINT errorText)
{
    if (!holmZ17())
        return;
    if (!valid) {
        PageMessageDialog(View(), m_hWnd, kMessageDialogError, kMessageButtonsOk, errorText, CString(), 0);
        return;
    }
    if (const PageRow* row = RowOfSetting(setting); row && Online())
        if (const std::int32_t* field = FieldOf(*row))
            Policy().Upload(*this, *row->at, *field);
}

bool CTarnMiscDlg::OnOtherControl(UINT controlId, LPARAM, bool&)
{
    const std::int32_t address = SettingsArea() ? SettingsArea()->Tarn.Address : 0;
    const std::int32_t thermal = SettingsArea() ? SettingsArea()->Tarn.ThermalAddress : 0;
    switch (controlId) {
    case IDC_TARN_PASSWORD: changeNumber(IDC_TARN_PASSWORD, "Password", true); return true;
    // On the Holm Z17 the addresses wait for their "Upload" buttons.
    case IDC_TARN_ADDRESS: changeNumber(IDC_TARN_ADDRESS, "Address", !holmZ17()); return true;
    case IDC_TARN_THERMAL: changeNumber(IDC_TARN_THERMAL, "Thermal Address", !holmZ17()); return true;
    case IDC_TARN_ADDRESS_UPLOAD: uploadAddress("Address", thermal != address, 2682); return true;
    case IDC_TARN_THERMAL_UPLOAD: uploadAddress("Thermal Address", thermal != address && thermal != 0,
        2677); return true;
    default: return false;
    }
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
