/*
 * Follows register reads from the adapter to the text of the packet log window. The Logging entry
 * of the profile decides whether StartLoggingThread creates a window at all, so the tests that
 * need one write it first. Trace lines reach the window while the test thread pumps messages,
 * which is why the tests wait for a packet count before they compare text. Saving, clearing,
 * closing and the masking of the dome password are checked on that same text.
 */
#include "SerialWindowRig.h"

#include "app/PacketLogWindow.h"
#include "platform/win/Window.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>
#include <QWidget>

namespace {

using namespace windowrig;

class PacketLogWindow : public SerialWindowRig
{
protected:
    CLoggingDlg* Window()
    {
        // The cast gives null for a missing thread as well as for one of another type, so callers
        // test one pointer for both.
        auto* thread = dynamic_cast<CLoggingThread*>(app.m_pLoggingThread);
        return thread ? thread->GetWindow() : nullptr;
    }
    // Waits until the window's text holds n packets.
    bool WaitForPackets(int n)
    {
        // Counts the entry headings in the text. One register read adds two, the request and its
        // reply, hence the waits for 2.
        return PumpUntil([&] {
            CLoggingDlg* w = Window();
            return w && w->GetText().ToQString().count(QStringLiteral("Packet ")) >= n;
        });
    }
};

TEST_F(PacketLogWindow, WithoutLoggingInTheProfileThereIsNoWindowAndNothingIsTraced)
{
    // The rig's SetUp has left Logging at 0.
    app.StartLoggingThread();
    EXPECT_EQ(app.m_pLoggingThread, nullptr);
    int value = 0;
    EXPECT_TRUE(adapter.ReadRegister(0x0100, 0x20, &value));
}

TEST_F(PacketLogWindow, AReadThroughTheDeviceIsTracedInEightLinesEachWay)
{
    platform::WriteProfileInt("Init", "Logging", 1);
    app.StartLoggingThread();
    ASSERT_NE(Window(), nullptr);
    ASSERT_TRUE(::IsWindowVisible(Window()->m_hWnd));

    int value = 0;
    ASSERT_TRUE(adapter.ReadRegister(0x0100, 0x20, &value));
    EXPECT_EQ(value, 0x0211);
    ASSERT_TRUE(WaitForPackets(2));

    const QString text = Window()->GetText().ToQString();
    // The raw bytes are the register, high byte first, then 01 for the GET; the reply repeats
    // these three and adds the data. Here 02 11 is the 0x0211 that ReadRegister returned.
    const QRegularExpression sent(QStringLiteral(
        "Packet (\\d+)\nTime: \\d+\nPC -> Device\nServer: DEVICE\nObject: 0x10, 00\nOperation: GET\nRaw Data: \n01 00 01 \n\n"));
    const QRegularExpression received(QStringLiteral(
        "Packet (\\d+)\nTime: \\d+\nDevice -> PC\nServer: DEVICE\nObject: 0x10, 00\nOperation: GET\nRaw Data: \n01 00 01 02 11 \n\n"));
    const auto s = sent.match(text), r = received.match(text);
    ASSERT_TRUE(s.hasMatch()) << text.toStdString();
    ASSERT_TRUE(r.hasMatch()) << text.toStdString();
    // Request and reply are numbered in sequence, with no other packet between them.
    EXPECT_EQ(r.captured(1).toInt(), s.captured(1).toInt() + 1);
    EXPECT_LT(s.capturedStart(), r.capturedStart());

    QWidget* shown = GetWindowOuterWidget(Window()->m_hWnd);
    ASSERT_NE(shown, nullptr);
    EXPECT_TRUE(shown->grab().save(QStringLiteral(VIMCO_TEST_ARTIFACT_DIR "/packet_log_window.png")));
}

// The library's buttons draw their own captions: Save, Clear and Close as the template names
// them, and the caption's white text is on the button in the picture.
TEST_F(PacketLogWindow, TheButtonsCarryTheirCaptions)
{
    platform::WriteProfileInt("Init", "Logging", 1);
    app.StartLoggingThread();
    ASSERT_NE(Window(), nullptr);
    Pump();
    QWidget* shown = GetWindowOuterWidget(Window()->m_hWnd);
    ASSERT_NE(shown, nullptr);
    const QImage shot = shown->grab().toImage();
    EXPECT_TRUE(shot.save(QStringLiteral(VIMCO_TEST_ARTIFACT_DIR "/packet_log_buttons.png")));
    const struct
    {
        CButtonWrapper& button;
        UINT id;
        const char* caption;
    } buttons[] = {
        {Window()->m_save, IDC_PACKET_LOG_SAVE, "Save"},
        {Window()->m_clear, IDC_PACKET_LOG_CLEAR, "Clear"},
        {Window()->m_close, IDC_PACKET_LOG_CLOSE, "Close"},
    };
    for (const auto& b : buttons) {
        ASSERT_NE(b.button.Ctrl(), nullptr) << b.caption;
        EXPECT_EQ(b.button->GetTextRef(), CString(b.caption));
        // White caption pixels inside the button's rectangle.
        QWidget* w = GetWindowWidget(::GetDlgItem(Window()->m_hWnd, int(b.id)));
        ASSERT_NE(w, nullptr) << b.caption;
        const QImage face = w->grab().toImage();
        // Lightness runs from 0 to 255, so only nearly white pixels count, and a few stray ones
        // are not enough to pass for a caption.
        int white = 0;
        for (int y = 0; y < face.height(); ++y)
            for (int x = 0; x < face.width(); ++x)
                if (QColor(face.pixel(x, y)).lightness() > 240)
                    ++white;
        EXPECT_GT(white, 10) << b.caption << " shows no caption";
    }
}

TEST_F(PacketLogWindow, SaveWritesTheWindowsTextAndClearEmptiesIt)
{
    platform::WriteProfileInt("Init", "Logging", 1);
    app.StartLoggingThread();
    int value = 0;
    ASSERT_TRUE(adapter.ReadRegister(0x0110, 0x20, &value));
    ASSERT_TRUE(WaitForPackets(2));

    QTemporaryDir dir;
    const QString path = dir.filePath("trace.txt");
    ASSERT_TRUE(Window()->SaveToFile(CString(path)));
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    // The file is opened without text mode, so its line ends are compared as they were written.
    EXPECT_EQ(QString::fromUtf8(f.readAll()), Window()->GetText().ToQString());
    EXPECT_TRUE(Window()->GetText().ToQString().contains("Object: 0x11, 00"));
    // A folder that does not exist: nothing written, no half file.
    EXPECT_FALSE(Window()->SaveToFile(CString(dir.filePath("missing/trace.txt"))));

    // Clear clicked with the mouse on the window's own button (the library's button).
    ASSERT_NE(Window()->m_clear.Ctrl(), nullptr);
    QWidget* clear = GetWindowWidget(::GetDlgItem(Window()->m_hWnd, IDC_PACKET_LOG_CLEAR));
    ASSERT_NE(clear, nullptr);
    QTest::mouseClick(clear, Qt::LeftButton, Qt::NoModifier, clear->rect().center());
    Pump();
    EXPECT_EQ(Window()->GetText(), CString(""));

    // Traffic after Clear starts on an empty window.
    ASSERT_TRUE(adapter.ReadRegister(0x0110, 0x20, &value));
    // The count starts from nothing again because Clear emptied the text it is taken from.
    ASSERT_TRUE(WaitForPackets(2));
    EXPECT_TRUE(Window()->GetText().ToQString().startsWith("Packet "));

    // Close: the window goes and later lines are dropped.
    ::SendMessage(Window()->m_hWnd, WM_COMMAND, MAKEWPARAM(IDC_PACKET_LOG_CLOSE, BN_CLICKED),
                  LPARAM(::GetDlgItem(Window()->m_hWnd, IDC_PACKET_LOG_CLOSE)));
    // SendMessage returns after the click is handled, so no pumping is needed here. The window
    // object outlives the close, and its text can still be read below.
    EXPECT_TRUE(Window()->IsClosed());
    EXPECT_FALSE(::IsWindowVisible(Window()->m_hWnd));
    const CString before = Window()->GetText();
    ASSERT_TRUE(adapter.ReadRegister(0x0110, 0x20, &value));
    // The condition is never met, so this pumps for the full 200 ms. A line still on its way would
    // arrive in that time; comparing at once could pass merely because it had not come yet.
    PumpUntil([] { return false; }, 200);
    EXPECT_EQ(Window()->GetText(), before);
}

TEST_F(PacketLogWindow, TheDomePasswordIsNeverShownInClear)
{
    platform::WriteProfileInt("Init", "Logging", 1);
    app.StartLoggingThread();
    int value = 0;
    ASSERT_TRUE(adapter.ReadRegister(kPasswordRegister, kPasswordGroup, &value));
    // The caller still receives the real password; the masking affects the trace alone.
    EXPECT_EQ(value, (kPasswordHigh << 8) | kPasswordLow);
    ASSERT_TRUE(WaitForPackets(2));
    const QString text = Window()->GetText().ToQString();
    EXPECT_TRUE(text.contains("Object: 0x16, 00")) << text.toStdString();
    // Register and operation stay readable, and each data byte becomes one pair of stars.
    EXPECT_TRUE(text.contains("01 60 01 ** ** ")) << text.toStdString();
    EXPECT_FALSE(text.contains("47 11")) << text.toStdString();
}

} // namespace
