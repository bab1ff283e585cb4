// The protocol and port dialog: how the PC reaches the device over a serial line (directly, through
// the RS-232-to-coax converter, or over the Holm RS-485 line), which port and which baud rate. On
// Continue it checks that the port opens and stores the choice in the application object.
#pragma once

#include "app/shell/ShellLabels.h"
#include "ui-klt/dialogs/KLTDialog.h"
#include "ui-klt/wrappers/ButtonWrappers.h"
#include "ui-klt/wrappers/ComboEditWrappers.h"

#include <vector>

constexpr UINT IDD_SELECT_PROTOCOL = 328;

struct SERIAL_PORT
{
    CString path; // what the port is opened by
    CString name; // what the list shows
};

class CSelectProtocolDlg : public CKLTDialog
{
    DECLARE_MESSAGE_MAP()
public:
    explicit CSelectProtocolDlg(CWnd* parent = nullptr);

    BOOL OnInitDialog() override;
    void OnOK() override;
    void OnCancel() override { EndDialog(IDCANCEL); }
    void DoDataExchange(CDataExchange* dx) override;
    HBRUSH OnCtlColor(CDC* dc, CWnd* wnd, UINT ctlColor) { return m_labels.CtlColor(dc, wnd, ctlColor); }

    void OnContinue();
    void OnInterfaceCommand(UINT) { UpdateControlStates(); }
    LRESULT OnButtonCheck(WPARAM id, LPARAM);
    LRESULT OnButtonClicked(WPARAM id, LPARAM);

    bool EnumerateComPorts();
    void AddDefaultComPorts();
    void FillComPortList();
    void FillAddressList();
    void FillBaudRates();
    void UpdateControlStates();
    // The port and baud rate chosen; false (with a message) when the typed port is no path.
    bool ReadPortChoice();
    bool CanOpenComPort();

    // For the tests: the lists and the state the dialog shows.
    CComboWrapper& PortList() { return m_comPorts; }
    CComboWrapper& BaudList() { return m_baudRates; }
    CComboWrapper& AddressList() { return m_addresses; }
    const std::vector<SERIAL_PORT>& Ports() const { return m_ports; }

    int m_nInterface = 0;       // 0 direct, 1 via the converter, 2 Holm RS-485
    int m_nConnectionMode = 1;  // the result
    CString m_strPortPath;
    int m_nBaudRate = 57600;
    int m_nMultipointAddress = 0;
    BYTE m_bRs232 = 1;          // the converter's PC side: 1 RS-232, 0 RS-485
    BYTE m_bTwoWire = 1;        // Holm RS-485: 1 two wires, 0 four wires

private:
    void SetSideChecks();
    void SetWireChecks();

    CButtonWrapper m_continue;
    CButtonWrapper m_cancel;
    CRadioButtonWrapper m_rs232;
    CRadioButtonWrapper m_rs485;
    CRadioButtonWrapper m_twoWire;
    CRadioButtonWrapper m_fourWire;
    CComboWrapper m_comPorts;
    CComboWrapper m_baudRates;
    CComboWrapper m_addresses;
    CShellLabels m_labels;
    std::vector<SERIAL_PORT> m_ports;
};
