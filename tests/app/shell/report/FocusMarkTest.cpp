// Every dialog of the program, walked with Tab as a user walks it: each control the keyboard
// reaches shows that it has it (its pixels differ between having the keyboard and not). The
// pictures of every stop are kept (build folder: focus_marks/<template>/), with a sheet per
// dialog of each stop without and with the keyboard side by side, to look at.
#include "app/PacketLogWindow.h"
#include "app/VexolDebugWindow.h"
#include "app/ZentaQVApp.h"
#include "app/shell/DeviceTemplateDlg.h"
#include "app/shell/FirmwareDialogs.h"
#include "app/shell/LanguageDlg.h"
#include "app/shell/QVDlg.h"
#include "app/shell/SelectProtocolDlg.h"
#include "app/shell/ServicePackDialogs.h"
#include "app/shell/StartChoiceDlg.h"
#include "app/shell/StartupDialogs.h"
#include "app/shell/VCADataDumpDlg.h"
#include "pages/control/AuxDlg.h"
#include "pages/control/DomeEnterMenuDlg.h"
#include "platform/Profile.h"
#include "platform/res/DialogTemplate.h"
#include "platform/win/Window.h"
#include "resources/ResourceIds.h"
#include "session/DeviceSession.h"
#include "session/DeviceSide.h"
#include "session/PageSessionView.h"
#include "tests/support/DeviceSideRig.h"
#include "tests/support/PumpMessages.h"
#include "ui-klt/dialogs/MsgDlg.h"
#include "adapters/TarnServicePack.h"
#include "session/ConfigImage.h"

#include <QApplication>
#include <QDir>
#include <QImage>
#include <QKeyEvent>
#include <QPainter>
#include <QTemporaryDir>
#include <QWidget>

#include <gtest/gtest.h>

#include <cstdio>
#include <functional>
#include <set>
#include <string>
#include <vector>

namespace {

// A dialog of the program as it is opened, and whether its window object goes with its window.
struct DialogCase
{
    UINT templateId;
    const char* name;
    std::function<CDialog*(CDeviceSession&)> make;
    bool deletesItself = false;
    // The folder of its pictures when the template is walked more than once (else its id).
    const char* shots = nullptr;
};

template <class Dialog, class... Args> std::function<CDialog*(CDeviceSession&)> Make(UINT id, Args... args)
{
    return [=](CDeviceSession&) -> CDialog* {
        auto* dialog = new Dialog(args...);
        if (dialog->Create(id, nullptr))
            return dialog;
        delete dialog;
        return nullptr;
    };
}

const std::vector<DialogCase>& DialogCases()
{
    static const std::vector<DialogCase> cases = {
        {IDD_ABOUTBOX, "about", Make<CAboutDlg>(IDD_ABOUTBOX)},
        {IDD_START_CHOICE, "start choice", Make<COpenFileDlg>(IDD_START_CHOICE)},
        {IDD_MIGRATION, "migration", Make<CMigrationOpt>(IDD_MIGRATION)},
        {IDD_MAIN_DIALOG, "main dialog", Make<CQVDlg>(IDD_MAIN_DIALOG)},
        {IDD_DEVICE_TEMPLATE, "device template", Make<CDeviceTemplateDlg>(IDD_DEVICE_TEMPLATE)},
        {IDD_LANGUAGE, "language", Make<CLanguageDlg>(IDD_LANGUAGE)},
        {IDD_PACKET_LOG, "packet log",
         [](CDeviceSession&) -> CDialog* {
             auto* dialog = new CLoggingDlg();
             if (dialog->Create(IDD_PACKET_LOG, nullptr))
                 return dialog;
             delete dialog;
             return nullptr;
         },
         true},
        {IDD_DEVICE_WAIT, "device wait", Make<CDeviceWaitDlg>(IDD_DEVICE_WAIT)},
        {IDD_FIRMWARE_CONTINUE, "firmware continue", Make<CFirmUpContinueDlg>(IDD_FIRMWARE_CONTINUE)},
        {IDD_FIRMWARE_CONFIRM, "firmware confirm",
         [](CDeviceSession& session) -> CDialog* {
             auto* dialog = new CFirmUpConfirmDlg(CString("/tmp/image.img"), &session);
             if (dialog->Create(IDD_FIRMWARE_CONFIRM, nullptr))
                 return dialog;
             delete dialog;
             return nullptr;
         }},
        {IDD_SELECT_PROTOCOL, "protocol and port", Make<CSelectProtocolDlg>(IDD_SELECT_PROTOCOL)},
        {IDD_TARN_SELECT_FIRMWARE_UPLOAD, "firmware upload choice", Make<CTarnSelectFirmwareUploadDlg>(IDD_TARN_SELECT_FIRMWARE_UPLOAD)},
        // With rows (the dome's sub-components, one ticked, one not in the package), none of them
        // selected: the list shows the keyboard on its first row.
        {IDD_TARN_SELECT_FIRMWARE_UPLOAD, "firmware upload choice with rows",
         [](CDeviceSession& session) -> CDialog* {
             TarnSubComponentTable& table = session.Image().m_tarnComponents;
             table.Clear();
             table.Count = 3;
             const struct
             {
                 int code;
                 const char* name;
                 BYTE available;
                 std::int32_t result;
             } rows[] = {{0x0320, "Board", 1, TarnSameVersion}, {0x0340, "Camera", 1, TarnImageNewer},
                         {0x0360, "Lens", 0, TarnSameVersion}};
             for (int i = 0; i < 3; ++i) {
                 table.States[i].Code = rows[i].code;
                 std::snprintf(table.States[i].Name, sizeof table.States[i].Name, "%s", rows[i].name);
                 std::snprintf(table.States[i].Version, sizeof table.States[i].Version, "01.00.00.00");
                 table.Choices[i].Available = rows[i].available;
                 table.Choices[i].Result = rows[i].result;
             }
             auto* dialog = new CTarnSelectFirmwareUploadDlg();
             const BOOL created = dialog->Create(IDD_TARN_SELECT_FIRMWARE_UPLOAD, nullptr);
             table.Clear();
             if (created)
                 return dialog;
             delete dialog;
             return nullptr;
         },
         false, "348_rows"},
        {IDD_VCA_DATA_DUMP, "analytics data dump", Make<CTarnVCADataDumpDlg>(IDD_VCA_DATA_DUMP)},
        {IDD_SERVICE_PACK_SELECT, "service-pack folder", Make<CServicePackSelectDlg>(IDD_SERVICE_PACK_SELECT)},
        {IDD_ALTERNATE_INTERFACE, "alternate interface", Make<CAlternateInterfaceDialog>(IDD_ALTERNATE_INTERFACE)},
        {IDD_VEXOL_DEBUG, "serial debug console", Make<CVexolDebugWindow>(IDD_VEXOL_DEBUG, nullptr, nullptr)},
        {IDD_CAMERA_NAV_RUX_PAGES_256, "auxiliary commands",
         [](CDeviceSession& session) -> CDialog* { return OpenAuxDialog(PageViewOf(&session)); }, true},
        {IDD_PTZ_PANELS_286, "service menu",
         [](CDeviceSession& session) -> CDialog* {
             auto* dialog = new CDomeEnterMenuDlg(PageViewOf(&session));
             if (dialog->Create(IDD_PTZ_PANELS_286, nullptr))
                 return dialog;
             delete dialog;
             return nullptr;
         }},
        {IDD_MESSAGE_DIALOG, "message dialog",
         [](CDeviceSession&) -> CDialog* { return KLTCreateMessageDialog(nullptr, 1, 3, 829, CString("Save the changes?"), 0); },
         true},
    };
    return cases;
}

// A control the keyboard can reach: a shown tab stop of the template.
bool HasTabStop(const DialogTemplate& t)
{
    for (const DialogControlTemplate& c : t.controls)
        if ((c.style & WS_TABSTOP) && (c.style & WS_VISIBLE) && !(c.style & WS_DISABLED))
            return true;
    return false;
}

// Tab as the toolkit delivers it to the widget that has the keyboard.
void PressTab()
{
    QWidget* target = QApplication::focusWidget();
    ASSERT_NE(target, nullptr) << "no widget has the keyboard";
    QKeyEvent press(QEvent::KeyPress, Qt::Key_Tab, Qt::NoModifier);
    QApplication::sendEvent(target, &press);
    QKeyEvent release(QEvent::KeyRelease, Qt::Key_Tab, Qt::NoModifier);
    QApplication::sendEvent(target, &release);
    testsupport::PumpMessages(5);
}

// The control's place in its top-level widget, with the few pixels around it where a frame
// drawn about a control lies.
QRect PlaceOf(HWND control, QWidget* top)
{
    QWidget* widget = GetWindowOuterWidget(control);
    const QRect r(widget->mapTo(top, QPoint(0, 0)), widget->size());
    return r.adjusted(-3, -3, 3, 3).intersected(top->rect());
}

class FocusMarks : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ClearRecordedMessageDialogs();
        app.m_pDeviceSession = &session;
        session.SetDatabasePath(VIMCO_TEST_MODEL_DB);
        platform::WriteProfileString("Init", "ServicePack", CString::FromQString(folder.path()));
    }
    void TearDown() override { platform::WriteProfileString("Init", "ServicePack", ""); }

    QTemporaryDir folder;
    CZentaQVApp app;
    CDeviceSide side{testsupport::RigOptions(app)};
    CDeviceSession& session = side.Session();
};

} // namespace

// Every dialog template of the program with a control the keyboard reaches is a dialog the walk
// below opens (a page's template is a child window's, shown inside the main dialog).
TEST_F(FocusMarks, EveryDialogWithATabStopIsWalked)
{
    std::set<UINT> walked;
    for (const DialogCase& c : DialogCases())
        walked.insert(c.templateId);
    int dialogs = 0;
    for (UINT id = 1; id < 0x10000; ++id) {
        const DialogTemplate* t = FindDialogTemplate(id);
        if (!t || (t->style & WS_CHILD) || !HasTabStop(*t))
            continue;
        ++dialogs;
        EXPECT_TRUE(walked.count(id)) << "dialog template " << id << " (" << t->caption.c_str() << ") is not walked";
    }
    EXPECT_GT(dialogs, 0);
}

TEST_F(FocusMarks, EveryControlTheKeyboardReachesShowsThatItHasIt)
{
    const QString shots = QStringLiteral(VIMCO_SHOT_DIR "/focus_marks");
    for (const DialogCase& c : DialogCases()) {
        SCOPED_TRACE(c.name);
        CDialog* dialog = c.make(session);
        ASSERT_NE(dialog, nullptr) << c.name;
        const HWND window = dialog->m_hWnd;
        dialog->ShowWindow(SW_SHOW);
        testsupport::PumpMessages();
        QWidget* top = GetWindowOuterWidget(window);
        ASSERT_NE(top, nullptr);
        top->activateWindow();
        testsupport::PumpMessages();

        // The stops in the order Tab takes them, from the first, until Tab comes back round.
        HWND first = ::GetNextDlgTabItem(window, nullptr, FALSE);
        ASSERT_NE(first, nullptr) << c.name << ": no tab stop";
        ::SetFocus(first);
        testsupport::PumpMessages(5);
        std::vector<HWND> stops;
        for (HWND at = ::GetFocus(); at && std::find(stops.begin(), stops.end(), at) == stops.end() && stops.size() < 80;
             at = ::GetFocus()) {
            ASSERT_TRUE(::IsChild(window, at)) << c.name << ": the keyboard left the dialog after " << stops.size() << " stops";
            stops.push_back(at);
            PressTab();
        }
        ASSERT_FALSE(stops.empty()) << c.name;

        // Each stop with the keyboard, then with the keyboard nowhere in the dialog.
        std::vector<QImage> focused;
        for (HWND stop : stops) {
            ::SetFocus(stop);
            testsupport::PumpMessages(5);
            EXPECT_EQ(::GetFocus(), stop);
            focused.push_back(top->grab(PlaceOf(stop, top)).toImage());
        }
        ::SetFocus(nullptr);
        testsupport::PumpMessages(5);
        const QString folder = c.shots ? QString::fromLatin1(c.shots) : QString::number(c.templateId);
        QDir().mkpath(shots + "/" + folder);
        int widest = 0, height = 0;
        std::vector<QImage> plain;
        for (size_t i = 0; i < stops.size(); ++i) {
            plain.push_back(top->grab(PlaceOf(stops[i], top)).toImage());
            widest = std::max(widest, plain[i].width());
            height += plain[i].height() + 4;
            const int id = ::GetDlgCtrlID(stops[i]);
            EXPECT_NE(plain[i], focused[i]) << c.name << ": control " << id << " ("
                                            << ::GetWindowClassName(stops[i]).c_str()
                                            << ") looks the same with the keyboard and without it";
            focused[i].save(shots + QStringLiteral("/%1/%2_%3_focused.png").arg(folder).arg(i).arg(id));
        }
        // The sheet: each stop without the keyboard, then with it.
        QImage sheet(widest * 2 + 8, std::max(height, 1), QImage::Format_RGB32);
        sheet.fill(Qt::darkGray);
        QPainter painter(&sheet);
        int y = 0;
        for (size_t i = 0; i < stops.size(); ++i) {
            painter.drawImage(QPoint(0, y), plain[i]);
            painter.drawImage(QPoint(widest + 8, y), focused[i]);
            y += plain[i].height() + 4;
        }
        painter.end();
        sheet.save(shots + QStringLiteral("/sheet_%1.png").arg(folder));
        top->grab().save(shots + QStringLiteral("/dialog_%1.png").arg(folder));

        if (::IsWindow(window))
            dialog->DestroyWindow();
        if (!c.deletesItself)
            delete dialog;
        testsupport::PumpMessages();
    }
}
