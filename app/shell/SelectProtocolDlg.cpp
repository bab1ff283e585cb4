/*
 * Lets the user pick how the device is reached over a serial line, on which port and at which baud
 * rate, and hands the result to the application object. OnInitDialog fills the lists and sets the
 * starting state; after that a click on an interface or PC-side radio button runs
 * UpdateControlStates, which reads m_nInterface back from the buttons, enables what applies to it
 * and rebuilds the baud list. OnContinue turns the state into a connection mode, reads the port,
 * probes it and stores the settings. A port that fails the probe leaves the dialog open with
 * nothing stored.
 */
#include "app/shell/SelectProtocolDlg.h"

#include "app/AppServicesAccess.h"
#include "app/ZentaQVApp.h"
#include "platform/Profile.h"
#include "platform/SerialPorts.h"
#include "platform/win/Controls.h"
#include "ui-klt/controls/KLTBitmapButton.h"

#include <QComboBox>

namespace {
constexpr int kContinue = 1610, kCancel = 1611;
constexpr int kPortList = 1005, kBaudList = 1905, kAddressList = 2193;
constexpr int kRs232 = 2190, kRs485 = 2191, kTwoWire = 2561, kFourWire = 2562;
constexpr int kInterfaceLabel = 2205, kRs232Caption = 2206;
constexpr int kDirect = 1895, kConverter = 1901, kHolm = 2560;
constexpr int kAddressLabel = 2192, kPortLabel = 1903, kBaudLabel = 1904;
// The address list starts at 0, so this is both the highest address offered and the highest list
// index that OnContinue accepts.
constexpr int kMaxAddress = 127;

// The shown text of a port: its name, what the system says it is, and its serial number.
CString portCaption(const platform::SerialPortEntry& p)
{
    // A port ttyUSB0 described as "USB Serial" with serial number A1 gives "ttyUSB0 - USB Serial
    // (A1)". With the description "n/a" and no serial number only "ttyUSB0" is left.
    CString text = p.name;
    if (!p.description.IsEmpty() && p.description != "n/a")
        text += " - " + p.description;
    if (!p.serialNumber.IsEmpty())
        text += " (" + p.serialNumber + ")";
    return text;
}
} // namespace

BEGIN_MESSAGE_MAP(CSelectProtocolDlg, CKLTDialog)
ON_MESSAGE(WM_KLTBUTTON_CLICK, &CSelectProtocolDlg::OnButtonClicked)
ON_CONTROL_RANGE(BN_CLICKED, kDirect, kDirect, &CSelectProtocolDlg::OnInterfaceCommand)
ON_CONTROL_RANGE(BN_CLICKED, kConverter, kConverter, &CSelectProtocolDlg::OnInterfaceCommand)
ON_CONTROL_RANGE(BN_CLICKED, kHolm, kHolm, &CSelectProtocolDlg::OnInterfaceCommand)
ON_MESSAGE(WM_KLTBUTTON_CHECK, &CSelectProtocolDlg::OnButtonCheck)
ON_WM_CTLCOLOR()
END_MESSAGE_MAP()

CSelectProtocolDlg::CSelectProtocolDlg(CWnd* parent) : CKLTDialog(IDD_SELECT_PROTOCOL, parent) {}

// Ties m_nInterface to the three interface buttons by their position in ids, so the order of that
// array fixes the meaning of 0, 1 and 2. When no button is checked, reading gives 0.
void CSelectProtocolDlg::DoDataExchange(CDataExchange* dx)
{
    const int ids[3] = {kDirect, kConverter, kHolm};
    if (dx->m_bSaveAndValidate) {
        m_nInterface = 0;
        for (int i = 0; i < 3; ++i)
            if (IsDlgButtonChecked(ids[i]) == BST_CHECKED)
                m_nInterface = i;
    } else {
        for (int i = 0; i < 3; ++i)
            CheckDlgButton(ids[i], i == m_nInterface ? BST_CHECKED : BST_UNCHECKED);
    }
}

BOOL CSelectProtocolDlg::OnInitDialog()
{
    CKLTDialog::OnInitDialog();
    SetTitle(LoadStringById(2130).c_str());
    m_continue.Attach(kContinue, this);
    m_cancel.Attach(kCancel, this);
    m_continue.SetText(791);
    m_cancel.SetText(785);
    SetDlgItemText(kDirect, LoadStringById(2406).c_str());
    SetDlgItemText(kConverter, LoadStringById(2407).c_str());
    SetDlgItemText(kHolm, LoadStringById(2641).c_str());

    m_comPorts.Attach(kPortList, this);
    m_baudRates.Attach(kBaudList, this);
    m_addresses.Attach(kAddressList, this);
    // A port the system does not list (a pseudo-terminal, a device path of its own) can be typed.
    if (m_comPorts.Ctrl())
        m_comPorts->SetEditable(1);

    m_rs232.Attach(kRs232, this);
    m_rs485.Attach(kRs485, this);
    m_twoWire.Attach(kTwoWire, this);
    m_fourWire.Attach(kFourWire, this);
    for (CRadioButtonWrapper* b : {&m_rs232, &m_rs485, &m_twoWire, &m_fourWire})
        if (b->Ctrl())
            (*b)->SetBackColor(0x9C6435);
    m_rs232.SetText(2404);
    m_rs485.SetText(2405);
    m_bRs232 = 1;
    SetSideChecks();
    m_twoWire.SetText(2639);
    m_fourWire.SetText(2640);
    // The last wire choice kept by OnContinue; two wires when the profile has no entry yet.
    m_bTwoWire = platform::GetProfileInt("Init", "HolmZ41RS485Wires", 1) != 0;
    SetWireChecks();

    m_labels.SetId(this, kPortLabel, 2363, true, false);
    m_labels.Set(this, kBaudLabel, LoadStringById(333) + " :", true, false);
    m_labels.SetId(this, kAddressLabel, 2403, true, false);
    m_labels.SetId(this, kInterfaceLabel, 2362, true, false);
    m_labels.SetId(this, kRs232Caption, 2404, false, false);

    m_nInterface = 0;
    // Puts m_nInterface into the buttons before UpdateControlStates below, which reads it back
    // from them.
    UpdateData(FALSE);
    FillBaudRates();
    m_ports.clear();
    // The fixed port names come in only when the system lists no port at all, so the list offers
    // something to pick in that case too.
    if (!EnumerateComPorts())
        AddDefaultComPorts();
    FillComPortList();
    FillAddressList();
    UpdateControlStates();
    if (CWnd* cont = GetDlgItem(kContinue))
        GotoDlgCtrl(cont);
    // FALSE tells the dialog manager that the focus was already set, here to the Continue button;
    // TRUE would move it to the first control.
    return FALSE;
}

void CSelectProtocolDlg::SetSideChecks()
{
    m_rs232.SetCheck(m_bRs232 ? TRUE : FALSE);
    m_rs485.SetCheck(m_bRs232 ? FALSE : TRUE);
}

void CSelectProtocolDlg::SetWireChecks()
{
    m_twoWire.SetCheck(m_bTwoWire ? TRUE : FALSE);
    m_fourWire.SetCheck(m_bTwoWire ? FALSE : TRUE);
}

LRESULT CSelectProtocolDlg::OnButtonClicked(WPARAM id, LPARAM)
{
    if (int(id) == kContinue)
        OnContinue();
    else if (int(id) == kCancel)
        OnCancel();
    return 0;
}

bool CSelectProtocolDlg::EnumerateComPorts()
{
    for (const platform::SerialPortEntry& p : platform::ListSerialPorts())
        m_ports.push_back({p.path, portCaption(p)});
    return !m_ports.empty();
}

void CSelectProtocolDlg::AddDefaultComPorts()
{
    // The first four on-board ports, as the system names them.
    for (const char* path : {"/dev/ttyS0", "/dev/ttyS1", "/dev/ttyS2", "/dev/ttyS3"})
        m_ports.push_back({path, CString(path).Mid(5)});
}

// Adds the names in the order of m_ports, because ReadPortChoice uses the list index to look up
// the path in that vector. Both must change together.
void CSelectProtocolDlg::FillComPortList()
{
    if (m_ports.empty())
        return;
    m_strPortPath = m_ports.front().path;
    for (const SERIAL_PORT& p : m_ports)
        m_comPorts.AddString(p.name.c_str());
}

// OnContinue takes the list index itself as the address, so the list has to start at 0 and run
// without gaps.
void CSelectProtocolDlg::FillAddressList() { m_addresses.AddNumbers(0, kMaxAddress); }

void CSelectProtocolDlg::FillBaudRates()
{
    if (!m_baudRates.Ctrl())
        return;
    // The list is rebuilt whenever the interface or the converter's PC side changes, so the rates
    // of the former choice must go first.
    m_baudRates.ResetContent();
    auto add = [this](int rate) {
        CString text;
        text.Format("%d", rate);
        // The rate travels with the item as its data; ReadPortChoice reads that number and never
        // parses the text.
        m_baudRates->AddItem(text.c_str(), LPARAM(rate));
    };
    if (m_nInterface == 1) {
        if (m_bRs232) {
            add(4800);
            add(9600);
        } else {
            add(9600);
        }
        m_nBaudRate = 9600;
    } else {
        for (int rate : {2400, 4800, 9600, 19200, 38400, 57600})
            add(rate);
        m_nBaudRate = 57600;
    }
    // The selection made here decides the rate, since ReadPortChoice reads it back from the list.
    // Direct and Holm lists contain 57600 and get it; the converter lists do not, so RS-232 falls
    // back to 4800 and RS-485 to 9600. A rate picked before the rebuild is not kept.
    if (!m_baudRates->SelectByItemData(57600))
        m_baudRates->SelectByItemData(m_bRs232 && m_nInterface == 1 ? 4800 : 9600);
}

void CSelectProtocolDlg::UpdateControlStates()
{
    // The clicked radio button has changed only on screen so far; this brings m_nInterface up to
    // date for the branches below.
    UpdateData(TRUE);
    auto enable = [this](int id, bool on) {
        // An id other than the first three ends up at the four-wire button, so a new button needs
        // its own case here.
        CRadioButtonWrapper* b = id == kRs232 ? &m_rs232 : id == kRs485 ? &m_rs485 : id == kTwoWire ? &m_twoWire : &m_fourWire;
        b->Enable(on ? TRUE : FALSE);
    };
    if (m_nInterface == 0) {
        m_addresses.Enable(FALSE);
        for (int id : {kRs232, kRs485, kTwoWire, kFourWire})
            enable(id, false);
    } else if (m_nInterface == 1) {
        enable(kRs232, true);
        enable(kRs485, true);
        // An address is used only on the converter's RS-485 side; OnContinue stores 0 for the
        // other choices.
        m_addresses.Enable(m_bRs232 ? FALSE : TRUE);
        enable(kTwoWire, false);
        enable(kFourWire, false);
    } else {
        m_addresses.Enable(FALSE);
        enable(kRs232, false);
        enable(kRs485, false);
        enable(kTwoWire, true);
        enable(kFourWire, true);
    }
    FillBaudRates();
}

LRESULT CSelectProtocolDlg::OnButtonCheck(WPARAM id, LPARAM)
{
    switch (int(id)) {
    case kRs232:
        m_bRs232 = 1;
        SetSideChecks();
        UpdateControlStates();
        break;
    case kRs485:
        m_bRs232 = 0;
        SetSideChecks();
        UpdateControlStates();
        break;
    case kTwoWire:
        // Neither the enabled controls nor the baud rates depend on the wire count, so
        // UpdateControlStates is not needed here.
        m_bTwoWire = 1;
        SetWireChecks();
        break;
    case kFourWire:
        m_bTwoWire = 0;
        SetWireChecks();
        break;
    default: break;
    }
    return 0;
}

// The base class is not called, so Enter with the focus on a list or a radio button does not close
// the dialog.
void CSelectProtocolDlg::OnOK()
{
    // Enter acts on the focused button only.
    const HWND focus = ::GetFocus();
    if (focus == ::GetDlgItem(m_hWnd, kContinue))
        OnContinue();
    else if (focus == ::GetDlgItem(m_hWnd, kCancel))
        EndDialog(IDCANCEL);
}

bool CSelectProtocolDlg::ReadPortChoice()
{
    // Without a baud list the member keeps the value it already has.
    m_nBaudRate = m_baudRates.Ctrl() ? int(m_baudRates->GetCurSelItemData()) : m_nBaudRate;
    const int index = m_comPorts.GetCurSel();
    if (index >= 0 && index < int(m_ports.size())) {
        m_strPortPath = m_ports[size_t(index)].path;
        return true;
    }
    // Not a list item: a device path the user typed.
    CString typed = m_comPorts.Ctrl() ? CString(m_comPorts->currentText().trimmed()) : CString();
    if (typed.IsEmpty() && !m_ports.empty()) {
        m_strPortPath = m_ports.front().path;
        return true;
    }
    // A bare name is taken as a device name: "ttyUSB3" becomes "/dev/ttyUSB3", while text that
    // starts with a slash stays as typed.
    if (!typed.IsEmpty() && typed[0] != '/')
        typed = "/dev/" + typed;
    m_strPortPath = typed;
    return !typed.IsEmpty();
}

bool CSelectProtocolDlg::CanOpenComPort()
{
    const platform::PortProbe result = platform::ProbeSerialPort(m_strPortPath);
    if (result == platform::PortProbe::Ok)
        return true;
    CreateMessageDialog(m_hWnd, kMessageDialogError, kMessageButtonsOk, 2338,
                        platform::DescribePortProbe(result, m_strPortPath), 0);
    return false;
}

void CSelectProtocolDlg::OnContinue()
{
    UpdateData(TRUE);
    // Continue can be pressed again after a failed probe, so an address from the earlier attempt
    // is cleared first.
    m_nMultipointAddress = 0;
    switch (m_nInterface) {
    case 1:
        if (m_bRs232) {
            m_nConnectionMode = CZentaQVApp::kModeMultipointAlt;
        } else {
            m_nConnectionMode = CZentaQVApp::kModeMultipoint;
            // Only a listed address counts: typed text that is no item is never stored.
            const int address = m_addresses.GetCurSel();
            m_nMultipointAddress = address >= 0 && address <= kMaxAddress ? address : 0;
        }
        break;
    case 2:
        m_nConnectionMode = CZentaQVApp::kModeSerial;
        break;
    default: m_nConnectionMode = CZentaQVApp::kModeSerial; break;
    }
    ReadPortChoice();
    // The probe comes before anything is written. On failure the message has been shown and the
    // dialog stays open for another choice.
    if (!CanOpenComPort())
        return;
    // The wire choice is kept only for a port that opened.
    if (m_nInterface == 2)
        platform::WriteProfileInt("Init", "HolmZ41RS485Wires", m_bTwoWire ? 1 : 0);
    CZentaQVApp* app = theApp();
    if (app) {
        app->SetConnectionMode(m_nConnectionMode);
        app->SetComPort(m_strPortPath);
        app->SetBaudRate(m_nBaudRate);
        app->SetMultipointAddress(m_nMultipointAddress);
        // Only the Holm line has a serial interface number of its own and a wire count; direct and
        // converter connections both store 0 and differ by the connection mode.
        if (m_nInterface == 2) {
            app->SetSerialInterface(2);
            app->SetRs485Wires(m_bTwoWire);
        } else {
            app->SetSerialInterface(0);
        }
    }
    EndDialog(IDOK);
}
