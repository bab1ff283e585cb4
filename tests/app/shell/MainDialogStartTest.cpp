// The main dialog as a user meets it after choosing a configuration file at the start: the overview
// shows the file's identity, the navigation and command buttons carry their pictures, and the
// navigation buttons switch the view and show which one is current.
#include "app/ZentaQVApp.h"
#include "app/shell/OverviewDlg.h"
#include "app/shell/QVDlg.h"
#include "app/shell/ShellFileDialogs.h"
#include "app/shell/StartChoiceDlg.h"
#include "device-link/AppMessages.h"
#include "app/AppServicesAccess.h"
#include "pages-zrv/richview/KLTRichView.h"
#include "platform/res/Resources.h"
#include "platform/win/Window.h"
#include "session/ConfigFile.h"
#include "session/DeviceSession.h"
#include "session/DeviceSide.h"
#include "tests/app/shell/MainDialogWindow.h"
#include "tests/support/DeviceSideRig.h"
#include "tests/support/PumpMessages.h"

#include <QCoreApplication>
#include <QFile>
#include <QImage>
#include <QWidget>

#include <gtest/gtest.h>

#include <string>

namespace {

// A fixed camera of the first series, PAL, firmware "1", with a few settings that are not the
// defaults. VIMCO_WRITE_FIXTURES=1 writes it anew from the values below.
const QString kFixture = QStringLiteral(VIMCO_SHELL_FIXTURE_DIR "/first_series_fw1.qv");

void pump() { testsupport::PumpMessages(); }

// The start choice's dialog, run without its modal loop.
struct StartChoice : COpenFileDlg
{
    // A modal run would return this value from its loop; here the test calls OnContinue itself and
    // then reads the result the dialog has stored.
    int Result() const { return m_nModalResult; }
};

// TearDown closes the dialog while app and session are still alive, because gtest destroys the
// fixture's members only after TearDown has returned.
class MainDialogStart : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The first test requires an empty record after loading, so messages recorded by earlier
        // tests in the same process must go first.
        ClearRecordedMessageDialogs();
        app.m_pDeviceSession = &session;
        session.SetDatabasePath(VIMCO_TEST_MODEL_DB);
        // Answers the file prompt with the fixture's path and true, as if the user had picked it,
        // so no real file dialog waits for input.
        SetShellFileChooser([](const ShellFileRequest&, CString& path) {
            path = CString(kFixture.toUtf8().constData());
            return true;
        });
    }
    void TearDown() override
    {
        // The chooser is set through a free function and not held by the fixture, so it would stay
        // in force for later tests if it were not removed here.
        SetShellFileChooser(nullptr);
        testsupport::CloseMainDialog(dlg);
    }
    void Open() { testsupport::OpenMainDialog(dlg); }
    // A click as the mouse makes it, in the middle of the button.
    void Click(int id)
    {
        CWnd* button = dlg->GetDlgItem(id);
        // A failed ASSERT leaves only Click, not the test that called it; that test runs on with
        // no click made.
        ASSERT_NE(button, nullptr) << id;
        CRect r;
        button->GetClientRect(&r);
        // Mouse messages carry client coordinates, x in the low word and y in the high word. An 80
        // by 24 button is hit at (40, 12).
        const LPARAM at = MAKELPARAM(r.Width() / 2, r.Height() / 2);
        ::SendMessage(button->m_hWnd, WM_LBUTTONDOWN, MK_LBUTTON, at);
        ::SendMessage(button->m_hWnd, WM_LBUTTONUP, 0, at);
        pump();
    }
    // Button gives the wrapper and the second dereference reaches its control, so the id must
    // belong to a button whose control already exists.
    int Check(int id) { return (*dlg->Button(id))->GetCheck(); }
    std::string OverviewMarkup()
    {
        // The placeholder makes a failing search print its reason. It would satisfy a check that
        // some text is absent, so such a check needs one for present text beside it.
        auto* page = dynamic_cast<COverviewDlg*>(dlg->GetCurrentPage());
        if (!page || !page->m_hWnd || !page->View())
            return "(no overview)";
        return page->View()->View().Formatter().GetMarkup().c_str();
    }
    void Shot(const char* name) { GetWindowOuterWidget(dlg->m_hWnd)->grab().save(QString(VIMCO_SHOT_DIR "/") + name); }

    // The order matters: side is built from app, and session is a reference into side. Destruction
    // runs the other way, so app outlives both.
    CZentaQVApp app;
    CDeviceSide side{testsupport::RigOptions(app)};
    CDeviceSession& session = side.Session();
    CQVDlg* dlg = nullptr;
};

// Control ids of the five navigation buttons, used for clicks and for check states alike.
constexpr int kOverview = 1017, kOffline = 1012, kOnline = 1020, kControl = 1015, kLogs = 1537;

} // namespace

TEST_F(MainDialogStart, AConfigurationFileChosenAtTheStartShowsItsIdentityOnTheOverview)
{
    // An unset variable reads as 0, so normal runs leave the file alone. The values set here must
    // agree with the expectations further down.
    if (qEnvironmentVariableIntValue("VIMCO_WRITE_FIXTURES") == 1) {
        session.SetOfflineDeviceType(2);
        session.SetOfflineModel("KRM0435");
        session.SetOfflineVideoType(1);
        session.SetOfflineFirmware("1");
        session.Image().CameraBlock(false).Mode[2].ALCLevel = 17;
        ASSERT_TRUE(session.ConfigFile().Save(CString(kFixture.toUtf8().constData()), false))
            << session.ConfigFile().LastError().c_str();
        // Clears the type again, so that the 2 expected after the start choice has to come from
        // loading the file.
        session.SetOfflineDeviceType(0);
    }
    ASSERT_TRUE(QFile::exists(kFixture));

    // The start choice with its default source, a configuration file.
    {
        // The inner block ends the start dialog before the main dialog opens.
        StartChoice start;
        ASSERT_TRUE(start.Create(IDD_START_CHOICE, nullptr));
        ASSERT_TRUE(start.FileChosen());
        // Called directly in place of a button click. It takes the path from the chooser set in
        // SetUp, and the session checks after this block show that the file was loaded.
        start.OnContinue();
        EXPECT_EQ(start.Result(), IDOK);
        start.DestroyWindow();
    }
    ASSERT_TRUE(RecordedMessageDialogs().empty()) << "the fixture loads without complaint";
    EXPECT_EQ(session.GetOfflineDeviceType(), 2);
    EXPECT_EQ(session.GetOfflineModel(), CString("KRM0435"));
    EXPECT_EQ(session.Image().CameraBlock(false).Mode[2].ALCLevel, 17);

    Open();
    EXPECT_EQ(dlg->GetCurrentIndex(), 1);
    const std::string markup = OverviewMarkup();
    EXPECT_EQ(markup.find("$r(199)"), std::string::npos) << "no device, no online section: " << markup;
    EXPECT_NE(markup.find("$r(200)"), std::string::npos) << markup;
    EXPECT_NE(markup.find("$r(191)$tVantor"), std::string::npos) << markup;
    // The closing $n pins the end of the value: without it, a longer model name beginning with
    // KRM0435 would match too.
    EXPECT_NE(markup.find("$r(192)$tKRM0435$n"), std::string::npos) << markup;
    EXPECT_NE(markup.find("$r(195)$t1.x$n"), std::string::npos) << "firmware \"1\" as a wildcard: " << markup;
    // The expected text is asked of the session instead of being spelled out, with false for the
    // offline side, so the check follows the program's own wording.
    CString video;
    ASSERT_TRUE(session.GetVideoStandardText(video, false));
    EXPECT_NE(markup.find("$r(194)$t" + std::string(video.c_str()) + "$n"), std::string::npos) << markup;
    Shot("shell_main_fixture_overview.png");

    // Only the overview is checked; without a device the online views cannot be chosen.
    EXPECT_EQ(Check(kOverview), 1);
    for (int id : {kOffline, kOnline, kControl, kLogs})
        EXPECT_EQ(Check(id), 0) << id;
    EXPECT_TRUE(dlg->Button(kOffline)->GetControlWnd()->IsWindowEnabled());
    EXPECT_FALSE(dlg->Button(kOnline)->GetControlWnd()->IsWindowEnabled());

    // A second click on the current view keeps it.
    Click(kOverview);
    EXPECT_EQ(Check(kOverview), 1);
    EXPECT_EQ(dlg->GetCurrentIndex(), 1);

    // Config Offline: the settings of the file; its button is now the checked one.
    Click(kOffline);
    EXPECT_EQ(dlg->GetCurrentIndex(), 2);
    EXPECT_FALSE(session.IsCurrentViewOnline());
    EXPECT_EQ(Check(kOffline), 1);
    EXPECT_EQ(Check(kOverview), 0);
    // These buttons are toggles, so a click on its own would flip the check from 1 to 0; the
    // dialog has to keep it set and stay on page 2.
    Click(kOffline);
    EXPECT_EQ(Check(kOffline), 1) << "clicking the current view does not uncheck it";
    EXPECT_EQ(dlg->GetCurrentIndex(), 2);
    Shot("shell_main_fixture_settings.png");

    Click(kOverview);
    EXPECT_EQ(dlg->GetCurrentIndex(), 1);
    EXPECT_EQ(Check(kOverview), 1);
    EXPECT_EQ(Check(kOffline), 0);
    // The identity must still be there after a visit to another page, not just on the first
    // showing.
    EXPECT_NE(OverviewMarkup().find("$r(192)$tKRM0435$n"), std::string::npos);
}

// Two things must agree: the picture number each button holds, and a bitmap stored under that
// number in the resources.
TEST_F(MainDialogStart, EveryButtonPictureIsInTheResources)
{
    Open();
    struct Picture
    {
        int id;
        int picture;
        int style;
    };
    // Navigation: toggle buttons; Exit and the commands: push buttons.
    const Picture pictures[] = {
        {kOverview, 202, 1}, {kOffline, 167, 1}, {kOnline, 272, 1}, {kControl, 168, 1}, {kLogs, 320, 1},
        {1010, 166, 0},      {1008, 195, 0},     {1009, 194, 0},    {1013, 193, 0},     {1014, 192, 0},
        {1016, 196, 0},      {1542, 321, 0},     {2226, 417, 0},    {1018, 2002, 0},
    };
    for (const Picture& p : pictures) {
        CButtonWrapper* b = dlg->Button(p.id);
        // Both the wrapper and its control are tested first, because the lines below dereference
        // through them.
        ASSERT_TRUE(b && b->Ctrl()) << p.id;
        EXPECT_EQ((*b)->GetPictureFrame(), p.picture) << p.id;
        EXPECT_EQ((*b)->GetButtonStyle(), p.style) << p.id;
        EXPECT_TRUE((*b)->GetTextRef().IsEmpty()) << p.id << ": the picture alone, the tool tip names it";
    }
    // Kept out of the table because it has separate pictures for its up and down states where the
    // others have a single frame.
    CButtonWrapper* help = dlg->Button(1011);
    ASSERT_TRUE(help && help->Ctrl());
    EXPECT_EQ((*help)->GetPictureUp(), 159);
    EXPECT_EQ((*help)->GetPictureDown(), 158);
    // Besides the button pictures, the list holds ones the button checks above never touch, such
    // as 170 and 171, which the connection indicator swaps between.
    for (int id : {202, 167, 272, 168, 320, 166, 195, 194, 193, 192, 196, 321, 417, 2002, 159, 158, 170, 171, 173,
                   279, 280, 284, 285})
        EXPECT_NE(AfxFindResourceHandle(unsigned(id), RT_BITMAP), nullptr) << "bitmap " << id;
}

// Sends the codes straight to OnProgress, so no real operation has to run.
TEST_F(MainDialogStart, TheProgressBarFollowsTheOperationsCodes)
{
    Open();
    CKLTProgressBar* bar = dlg->ProgressBar();
    ASSERT_NE(bar, nullptr);
    CWnd* window = dlg->GetDlgItem(1042);
    ASSERT_NE(window, nullptr);
    EXPECT_FALSE(window->IsWindowVisible()) << "hidden until an operation shows it";
    EXPECT_EQ(bar->GetBarWidth(), 23);
    EXPECT_EQ(bar->GetBarSpace(), 0);
    EXPECT_EQ(bar->GetDisplayProgressValue(), 1);
    dlg->OnProgress(ProgressShow, 1);
    // With a range of 8, the three steps below stay inside it, and each moves the position by one:
    // 0, 1, 2, 3.
    dlg->OnProgress(ProgressSetRange, 8);
    for (int i = 0; i < 3; ++i)
        dlg->OnProgress(ProgressStep, 0);
    EXPECT_TRUE(window->IsWindowVisible());
    EXPECT_EQ(bar->GetPos(), 3);
    dlg->OnProgress(ProgressReset, 0);
    EXPECT_EQ(bar->GetPos(), 0);
    // Finishing switches off the value display, which was 1 at the start. Hiding the window is
    // checked separately, after ProgressShow with 0.
    dlg->OnProgress(ProgressFinish, 0);
    EXPECT_EQ(bar->GetDisplayProgressValue(), 0);
    dlg->OnProgress(ProgressShow, 0);
    EXPECT_FALSE(window->IsWindowVisible());
}
