/*
 * Types requests into the debug window as a user would and checks what the simulated device
 * executes. The object, operation and data fields together form one message, and the selected
 * server supplies its group. Sending is a button command to the dialog; the result is then sought
 * in the device's list of executed requests, or in the recorded message dialogs when the input is
 * refused.
 */
#include "SerialWindowRig.h"

#include "app/AppServicesAccess.h"
#include "app/VexolDebugWindow.h"
#include "platform/win/Window.h"

#include <QLineEdit>
#include <QWidget>
#include <QTest>

namespace {

using namespace windowrig;

class VexolDebugWindowTest : public SerialWindowRig
{
protected:
    void SetUp() override
    {
        // The rig connects the device first, so the dialog opens on a working link; TearDown
        // destroys the dialog before that link is stopped.
        SerialWindowRig::SetUp();
        ClearRecordedMessageDialogs();
        ASSERT_TRUE(dlg.Create(IDD_VEXOL_DEBUG, nullptr));
        dlg.ShowWindow(SW_SHOW);
        Pump();
    }
    void TearDown() override
    {
        dlg.DestroyWindow();
        SerialWindowRig::TearDown();
    }

    void Type(CEditWrapper& edit, const char* text)
    {
        // Key clicks add to what the field holds, so the old text has to go first.
        edit->clear();
        QTest::keyClicks(static_cast<QLineEdit*>(edit.Ctrl()), QString::fromLatin1(text));
    }
    void Send()
    {
        ::SendMessage(dlg.m_hWnd, WM_COMMAND, MAKEWPARAM(2530, BN_CLICKED), LPARAM(::GetDlgItem(dlg.m_hWnd, 2530)));
    }
    // Waits for the device to execute a request that starts with these bytes in the group.
    bool Received(int group, std::vector<BYTE> bytes)
    {
        // The whole message must be equal, not just its beginning: a request with additional data
        // bytes does not count.
        return device.WaitUntil([&] {
            for (const auto& r : device.Executed())
                if (r.group == group && r.message == bytes)
                    return true;
            return false;
        });
    }
    int ExecutedOf(int reg)
    {
        int n = 0;
        // The size test keeps messages too short to hold a register from being indexed. The group
        // plays no part in the count.
        for (const auto& r : device.Executed())
            n += r.message.size() >= 2 && ((r.message[0] << 8) | r.message[1]) == reg;
        return n;
    }

    CVexolDebugWindow dlg{nullptr, &image};
};

TEST_F(VexolDebugWindowTest, ATypedSetRequestReachesTheDevice)
{
    EXPECT_EQ(dlg.m_server->GetCurSelItemData(), 0);
    EXPECT_EQ(dlg.m_operation->GetCurSelItemData(), 0);
    // The object is read as hexadecimal: 1d4 becomes the bytes 01 D4, followed by 02 for Set and
    // the data 00 01.
    Type(dlg.m_object, "1d4");
    ASSERT_TRUE(dlg.m_operation->SelectByItemData(1)); // "Set"
    Type(dlg.m_data, "0001");
    Pump();
    QWidget* shown = GetWindowOuterWidget(dlg.m_hWnd);
    ASSERT_NE(shown, nullptr);
    EXPECT_TRUE(shown->grab().save(QStringLiteral(VIMCO_TEST_ARTIFACT_DIR "/vexol_debug_window.png")));
    Send();
    EXPECT_TRUE(Received(0x20, {0x01, 0xD4, 0x02, 0x00, 0x01}));
    EXPECT_EQ(dlg.m_nGroup, 0x20);
    EXPECT_EQ(dlg.m_nRegister, 0x1D4);
    // The item data is the row, not the code sent: row 1 gives type 2.
    EXPECT_EQ(dlg.m_nType, 2);

    // The server picks the group.
    ASSERT_TRUE(dlg.m_server->SelectByItemData(4)); // "I/O"
    // With the data field empty the message ends after the operation, three bytes in all. The
    // object typed before is still in place.
    Type(dlg.m_data, "");
    ASSERT_TRUE(dlg.m_operation->SelectByItemData(0));
    Send();
    EXPECT_TRUE(Received(0xA0, {0x01, 0xD4, 0x01}));
}

TEST_F(VexolDebugWindowTest, TheHexadecimalRowsSendTheCodesTheirLabelsName)
{
    // From row 12 on the label is the code itself, so the text after its 0x prefix must parse to
    // the type. Rows 19 and 20, sent below, are 0x87 and 0x88.
    for (int position = 12; position < CVexolDebugWindow::kOperationCount; ++position) {
        const CString label = CVexolDebugWindow::OperationLabel(position);
        EXPECT_EQ(CVexolDebugWindow::OperationType(position), int(std::strtoul(label.Mid(2), nullptr, 16))) << label;
    }
    Type(dlg.m_object, "1d5");
    for (int position : {19, 20}) {
        ASSERT_TRUE(dlg.m_operation->SelectByItemData(position));
        Send();
    }
    EXPECT_TRUE(Received(0x20, {0x01, 0xD5, 0x87}));
    EXPECT_TRUE(Received(0x20, {0x01, 0xD5, 0x88}));
}

TEST_F(VexolDebugWindowTest, MalformedHexIsRefusedWithAMessageAndNothingIsSent)
{
    ASSERT_TRUE(dlg.m_operation->SelectByItemData(1));
    // In turn: a letter that is no hex digit, an odd number of data digits, an x among the data,
    // and an object of five digits.
    const std::pair<const char*, const char*> bad[] = {{"1g4", "0001"}, {"1d4", "001"}, {"1d4", "00x1"}, {"12345", "00"}};
    for (const auto& [object, data] : bad) {
        ClearRecordedMessageDialogs();
        Type(dlg.m_object, object);
        Type(dlg.m_data, data);
        Send();
        const auto shown = RecordedMessageDialogs();
        ASSERT_EQ(shown.size(), 1u) << object << " " << data;
        EXPECT_EQ(shown[0].kind, kMessageDialogError);
        EXPECT_TRUE(shown[0].text.ToQString().contains("hexadecimal"));
    }
    // An empty object, or one that reads as 0, sends nothing and says nothing.
    ClearRecordedMessageDialogs();
    for (const char* object : {"", "0"}) {
        Type(dlg.m_object, object);
        Type(dlg.m_data, "00");
        Send();
    }
    EXPECT_TRUE(RecordedMessageDialogs().empty());
    // A good request afterwards is the first to reach the device.
    Type(dlg.m_object, "1d6");
    Type(dlg.m_data, "0102");
    Send();
    EXPECT_TRUE(Received(0x20, {0x01, 0xD6, 0x02, 0x01, 0x02}));
    // These counts mean something only after the good request has arrived, since a refused one
    // sent earlier would have been executed by then.
    EXPECT_EQ(ExecutedOf(0x1D4), 0);
    // 0x2345 is what would remain if the five-digit object were cut to 16 bits.
    EXPECT_EQ(ExecutedOf(0x12345 & 0xFFFF), 0);
    EXPECT_EQ(ExecutedOf(0), 0);
}

TEST_F(VexolDebugWindowTest, TheDataFieldTakesAtMostFiftyCharacters)
{
    // Types 64 characters, so the last ones have to be turned away.
    Type(dlg.m_data, "0123456789012345678901234567890123456789012345678901234567890123");
    CString data;
    dlg.m_data.GetEditText(data);
    EXPECT_EQ(data.GetLength(), CVexolDebugWindow::kMaxDataChars);
}

} // namespace
