// The protocol and port dialog: the baud rates and controls of each interface, what it stores in
// the application object, and a port that cannot be opened.
#include "app/AppServicesAccess.h"
#include "app/ZentaQVApp.h"
#include "app/shell/SelectProtocolDlg.h"
#include "device-link/Connection.h"
#include "platform/Profile.h"
#include "platform/SerialPorts.h"
#include "platform/win/Window.h"
#include "tests/sim/SimVexolDevice.h"

#include <QWidget>

#include <gtest/gtest.h>

#include <vector>

namespace {

// Drives the dialog the way a user would and reads back what it leaves behind. The fixture holds
// an application object, a connection and the dialog. A test chooses an interface and its wiring,
// types a port and continues, then compares the application object, the connection, the profile or
// the recorded message dialogs. Where a port has to open, the simulated device supplies one. The
// last test leaves the dialog out and checks the port probe that tells why a port is refused.
class ProtocolDialog : public ::testing::Test
{
protected:
    // The recorded message dialogs outlive a single test, and tests here expect none or exactly
    // one, so the record is emptied first. The connection is attached before the dialog is
    // created.
    void SetUp() override
    {
        ClearRecordedMessageDialogs();
        app.AttachDeviceSide(nullptr, nullptr, &connection);
        ASSERT_TRUE(dlg.Create(IDD_SELECT_PROTOCOL, nullptr));
    }
    void TearDown() override
    {
        // TearDown also runs after a failed ASSERT in SetUp, when there may be no window to
        // destroy.
        if (dlg.m_hWnd)
            dlg.DestroyWindow();
    }
    void Choose(int interfaceChoice)
    {
        dlg.m_nInterface = interfaceChoice;
        // FALSE copies the members to the controls, so the member is set first; the control states
        // are refreshed last, from the new choice.
        dlg.UpdateData(FALSE);
        dlg.UpdateControlStates();
    }
    std::vector<int> Rates()
    {
        std::vector<int> rates;
        CKLTComboBox* list = dlg.BaudList().Ctrl();
        // An entry that is not a plain number becomes 0 and shows up as a mismatch in the
        // comparison.
        for (int i = 0; i < list->count(); ++i)
            rates.push_back(list->itemText(i).toInt());
        return rates;
    }
    int CurrentRate() { return int(dlg.BaudList()->GetCurSelItemData()); }
    void TypePort(const CString& text) { dlg.PortList()->setEditText(QString::fromUtf8(text.c_str())); }

    CZentaQVApp app;
    // The device side's connection keeps the chosen rate.
    CConnection connection;
    // Declared last, so it is destroyed first, while the application object and the connection
    // still exist.
    CSelectProtocolDlg dlg;
};

} // namespace

TEST_F(ProtocolDialog, EachInterfaceOffersItsBaudRates)
{
    struct Case
    {
        int interfaceChoice;
        int rs232; // the converter's PC side
        std::vector<int> rates;
        int current;
    } cases[] = {
        {0, 1, {2400, 4800, 9600, 19200, 38400, 57600}, 57600},
        {1, 1, {4800, 9600}, 4800},
        {1, 0, {9600}, 9600},
        {2, 1, {2400, 4800, 9600, 19200, 38400, 57600}, 57600},
    };
    for (const Case& c : cases) {
        // The wiring is set before the interface, so the refresh in Choose sees both. For the
        // third row, 2191 and then interface 1 must leave 9600 alone in the list.
        dlg.OnButtonCheck(c.rs232 ? 2190 : 2191, 0);
        Choose(c.interfaceChoice);
        EXPECT_EQ(Rates(), c.rates) << "interface " << c.interfaceChoice << " rs232 " << c.rs232;
        EXPECT_EQ(CurrentRate(), c.current) << "interface " << c.interfaceChoice << " rs232 " << c.rs232;
        // Of the four rows only the third, interface 1 on RS-485, expects the address list
        // enabled.
        EXPECT_EQ(dlg.AddressList().GetControlWnd()->IsWindowEnabled() != FALSE, c.interfaceChoice == 1 && !c.rs232);
    }
    dlg.ShowWindow(SW_SHOW);
    GetWindowOuterWidget(dlg.m_hWnd)->grab().save(QStringLiteral(VIMCO_SHOT_DIR "/shell_protocol_dialog.png"));
}

TEST_F(ProtocolDialog, OpensOnSerialWithTheWireChoiceOfTheProfile)
{
    EXPECT_EQ(dlg.m_nInterface, 0);
    EXPECT_EQ(dlg.m_bRs232, 1);
    EXPECT_EQ(dlg.m_bTwoWire, 1);
    EXPECT_EQ(CurrentRate(), 57600);
    EXPECT_EQ(dlg.AddressList().GetCount(), 128);
    EXPECT_FALSE(dlg.Ports().empty()) << "the system's ports, or the four default ones";
}

TEST_F(ProtocolDialog, ContinueStoresTheChoiceAndTheAddressOnlyForTheConverterOnRs485)
{
    sim::VexolDevice device;
    std::string error;
    ASSERT_TRUE(device.Start("vantor", &error)) << error;

    // Through the converter on RS-485, address 17: mode 3 with the address.
    dlg.OnButtonCheck(2191, 0);
    Choose(1);
    // Selects by the entry's data, not its position in the list.
    dlg.AddressList()->SelectByItemData(17);
    TypePort(device.PortName());
    dlg.OnContinue();
    EXPECT_EQ(app.GetConnectionMode(), CZentaQVApp::kModeMultipoint);
    EXPECT_EQ(app.GetMultipointAddress(), 17);
    CString port;
    app.GetComPort(port);
    EXPECT_EQ(port, device.PortName());
    // No rate is picked in this test: 9600 is the only one offered for this combination.
    EXPECT_EQ(connection.ChosenBaudRate(), 9600);
    EXPECT_TRUE(RecordedMessageDialogs().empty());
}

TEST_F(ProtocolDialog, HolmInterfaceStoresTheWiresInTheProfileAndDirectSerialStoresNoAddress)
{
    sim::VexolDevice device;
    std::string error;
    ASSERT_TRUE(device.Start("vantor", &error)) << error;
    // A leftover that is not zero: reading 0 after continuing shows that the address was
    // overwritten.
    app.SetMultipointAddress(99);

    Choose(2);
    dlg.OnButtonCheck(2562, 0); // four wires
    TypePort(device.PortName());
    dlg.OnContinue();
    EXPECT_EQ(app.GetConnectionMode(), CZentaQVApp::kModeSerial);
    EXPECT_EQ(app.GetSerialInterface(), 2);
    EXPECT_EQ(app.GetRs485Wires(), 0);
    EXPECT_EQ(app.GetMultipointAddress(), 0);
    // The default passed is 1, so a missing entry would fail the check; 0 can only come from a
    // stored value.
    EXPECT_EQ(platform::GetProfileInt("Init", "HolmZ41RS485Wires", 1), 0u);
    // Puts two wires back, which the test of the opening state expects. The checks above are
    // EXPECTs, so this runs even when one fails.
    platform::WriteProfileInt("Init", "HolmZ41RS485Wires", 1);
}

TEST_F(ProtocolDialog, APortThatCannotBeOpenedIsReportedWithTheReasonAndTheDialogStays)
{
    app.SetComPort("unchanged");
    TypePort("/dev/vimco-no-such-port");
    dlg.OnContinue();
    const auto requests = RecordedMessageDialogs();
    // Has to be an ASSERT, since the next lines index the first request.
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_EQ(requests[0].captionId, 2338u);
    EXPECT_EQ(requests[0].kind, kMessageDialogError);
    EXPECT_NE(std::string(requests[0].text.c_str()).find("does not exist"), std::string::npos);
    EXPECT_TRUE(::IsWindow(dlg.m_hWnd));
    CString port;
    app.GetComPort(port);
    EXPECT_EQ(port, CString("unchanged")) << "nothing is stored";
}

TEST(SerialPortProbe, SaysWhyAPortCannotBeOpened)
{
    CString detail;
    EXPECT_EQ(platform::ProbeSerialPort("/dev/vimco-no-such-port", &detail), platform::PortProbe::Missing);
    // This path exists, unlike the one before, but is no serial line, so the two answers must
    // differ.
    EXPECT_EQ(platform::ProbeSerialPort("/dev/null", &detail), platform::PortProbe::NotSerial);
    // The probe result is handed in, so the wording is checked without a port in that state.
    const CString permission = platform::DescribePortProbe(platform::PortProbe::Permission, "/dev/ttyUSB0");
    EXPECT_NE(std::string(permission.c_str()).find("dialout"), std::string::npos);
    const CString busy = platform::DescribePortProbe(platform::PortProbe::Busy, "/dev/ttyUSB0");
    EXPECT_NE(std::string(busy.c_str()).find("another program"), std::string::npos);

    // A port the transport holds is busy for everybody else.
    sim::VexolDevice device;
    std::string error;
    ASSERT_TRUE(device.Start("vantor", &error)) << error;
    auto holder = platform::CreateSerialDevice();
    ASSERT_TRUE(holder->Open(device.PortName().c_str(), 9600, false));
    EXPECT_EQ(platform::ProbeSerialPort(device.PortName(), &detail), platform::PortProbe::Busy);
    holder->Close();
    // The same port probes as Ok once the holder closes it, so the Busy before came from the
    // holder alone.
    EXPECT_EQ(platform::ProbeSerialPort(device.PortName(), &detail), platform::PortProbe::Ok);
}
