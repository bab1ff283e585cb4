// The mode pages: names written on the finished entry (blanks on the current-mode page, zeros on
// the mode page, bounded in bytes), the current mode read from the camera (and said when it
// cannot be read), the restore question, which never leaves the main dialog disabled, and the
// mode page's report heading.
#include "pages/fixed/CameraModeDlg.h"
#include "tests/pages/fixed/PageRig.h"

#include "ui-klt/controls/KLTBitmapButton.h"
#include "ui-klt/controls/KLTComboBox.h"
#include "ui-klt/controls/KLTEditBox.h"
#include "ui-klt/controls/KLTLabel.h"

#include "platform/Bstr.h"
#include "ui-klt/dialogs/MsgDlg.h"

#include <cstring>

using namespace pagerig;

namespace {

// The result is null when the control does not exist, has no permanent window object or is of
// another class; dynamic_cast passes a null pointer through. Callers therefore check it before
// use.
template <class T> T* Item(CDialog& page, UINT id)
{
    return dynamic_cast<T*>(CWnd::FromHandlePermanent(::GetDlgItem(page.m_hWnd, int(id))));
}

// The user types a name and leaves the box.
void EnterName(CDialog& page, UINT id, const char* text)
{
    // Setting the text does not finish the entry; the message after it does. SendMessage returns
    // only when the page has handled it, so the text behind the pointer has to live no longer than
    // this call.
    if (auto* e = Item<CKLTEditBox>(page, id))
        static_cast<QLineEdit*>(e)->setText(QString::fromUtf8(text));
    ::SendMessage(page.m_hWnd, WM_KLT_EDIT_DONE, id, LPARAM(text));
}

// The length is given so that zeros inside the name are kept. Built as a plain C string, the copy
// would end at the first zero, and the padding could not be checked.
std::string Field(const char (&name)[12]) { return std::string(name, 11); }

TEST_F(OfflineRig, ModePageStoresANameWithZerosAndKeepsItsSelectFlag)
{
    CAMERA_MODE_STRUCT& m = image.CameraBlock(false).Mode[3];
    // Ten characters and the closing zero make the 11 bytes.
    std::memcpy(m.ModeId, "OLD NAME  ", 11);
    CCameraModeDlg page(&host, "Mode 3 (Mode)");
    ASSERT_TRUE(Show(page, CCameraModeDlg::kTemplate, host));
    ASSERT_NE(Item<CKLTEditBox>(page, IDC_FIXED_MODE_NAME), nullptr);
    EXPECT_EQ(static_cast<QLineEdit*>(Item<CKLTEditBox>(page, IDC_FIXED_MODE_NAME))->text().toStdString(),
        "OLD NAME  ");

    EnterName(page, IDC_FIXED_MODE_NAME, "DUSK");
    // Four letters and seven zeros. The rest of the old name has to go: if only the letters were
    // copied over it, "DUSKNAME" would remain.
    EXPECT_EQ(Field(m.ModeId), std::string("DUSK\0\0\0\0\0\0\0", 11));
    EXPECT_TRUE(session.IsOfflineModified());

    PressButton(page, IDC_FIXED_SELECT);
    // The flags lie in one row, 65 for each mode, so those of mode 3 begin at 3 * 65 = 195, and
    // the first of them belongs to the name.
    EXPECT_EQ(image.SelectFlags(false)[3 * 65], 1);
}

TEST_F(OfflineRig, ModePageRestoreAsksAndOnlyYesFillsTheDefaults)
{
    CAMERA_MODE_STRUCT& m = image.CameraBlock(false).Mode[2];
    // The value has to differ from the default, or the check after "Yes" could not tell a restored
    // level from an untouched one.
    m.ALCLevel = 12;
    CCameraModeDlg page(&host, "Mode 2 (Mode)");
    ASSERT_TRUE(Show(page, CCameraModeDlg::kTemplate, host));
    ClearRecordedMessageDialogs();
    ::SendMessage(page.m_hWnd, WM_KLTBUTTON_CLICK, IDC_FIXED_MODE_RESTORE, 0);
    const auto asked = RecordedMessageDialogs();
    ASSERT_EQ(asked.size(), 1u);
    EXPECT_EQ(asked[0].captionId, 809u);
    // The answers below must carry this same tag, 100, for the page to match them to its question.
    EXPECT_EQ(asked[0].callerTag, 100);

    session.SetOfflineModified(false);
    ::SendMessage(page.m_hWnd, WM_MSGDLG_ANSWER, 100, 7);  // "No"
    EXPECT_EQ(m.ALCLevel, 12);
    EXPECT_FALSE(session.IsOfflineModified());

    ::SendMessage(page.m_hWnd, WM_MSGDLG_ANSWER, 100, 6);  // "Yes"
    EXPECT_NE(m.ALCLevel, 12);
    EXPECT_TRUE(session.IsOfflineModified()) << "an offline restore is a change of the configuration";
}

TEST_F(OfflineRig, ModePageReportHeadsItsGroup)
{
    // Seven characters and four zeros fill the 11 bytes. The "$1" in the name must come out as
    // "$$1" in the markup, or the formatter would read it as a code.
    std::memcpy(image.CameraBlock(false).Mode[2].ModeId, "NIGHT$1\0\0\0\0", 11);
    CCameraModeDlg page(&host, "Mode 2 (Mode)");
    CKLTRichViewWnd view;
    page.WriteReport(MakeContext(view));
    EXPECT_EQ(Markup(view),
              "$K(2)$T(15, 540, 550)$B$-(2)Mode 2$b$al$n$T(50, 540, 550)$n$n$U$r(135)$al$u$n"
              "$T(50, 540, 550)$T(85, 700, 710)$r(381)$tNIGHT$$1$n$T(50, 540, 550)");
    CKLTRichViewWnd plain;
    // With false as the second argument the group heading is left out. A new view is used because
    // the first one already holds the heading.
    page.WriteReport(MakeContext(plain, false));
    EXPECT_EQ(Markup(plain).find("Mode 2"), std::string::npos);
}

TEST_F(OnlineRig, CurrentModePageShowsTheCameraModeAndWritesAChoice)
{
    camera.SetValue(0x40, 0x200, 3);
    CCameraCurrentModeDlg page(&host, "Current Mode");
    ASSERT_TRUE(Show(page, CCameraCurrentModeDlg::kTemplate, host));
    FireTimer(page, kPageReloadTimer);
    auto* list = Item<CKLTComboBox>(page, IDC_FIXED_MODE_LIST);
    ASSERT_NE(list, nullptr);
    // The camera counts its modes from 1 and the list from 0: mode 3 stands at index 2, and
    // choosing index 1 below makes mode 2 active.
    EXPECT_EQ(list->currentIndex(), 2);
    EXPECT_EQ(image.CameraBlock(true).CurrentMode, 3);
    EXPECT_FALSE(IsShown(page, kSelectCaptionId));

    ChooseListItem(page, IDC_FIXED_MODE_LIST, 1);
    EXPECT_EQ(camera.ActiveMode(), 2);
    FireTimer(page, kPageReloadTimer);
    EXPECT_EQ(list->currentIndex(), 1);
}

TEST_F(OnlineRig, CurrentModePageSaysWhenTheModeCannotBeRead)
{
    device.SetResponder([&](int group, const BYTE* message, int length, std::vector<BYTE>& reply) {
        const int reg = length >= 3 ? (message[0] << 8) | message[1] : -1;
        // Only the read of the current mode fails; all other messages go on to the simulated
        // camera, so the page meets this one error and not a dead line.
        if (group == 0x40 && reg == 0x200 && message[2] == 0x01) {
            reply = sim::ErrorReply(reg, 0x0102);
            return true;
        }
        return false;
    });
    // An older value is left in the block to show that the failed read neither overwrites it nor
    // passes it off as the camera's mode: shown in the list, it would be index 1.
    image.CameraBlock(true).CurrentMode = 2;
    CCameraCurrentModeDlg page(&host, "Current Mode");
    ASSERT_TRUE(Show(page, CCameraCurrentModeDlg::kTemplate, host));
    auto* list = Item<CKLTComboBox>(page, IDC_FIXED_MODE_LIST);
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(list->currentIndex(), -1) << "no mode is claimed";
    auto* caption = Item<CKLTLabel>(page, IDC_FIXED_CURRENT_MODE_MODE_CAPTION);
    ASSERT_NE(caption, nullptr);
    BSTR text = caption->GetText();
    // The text is copied out before the BSTR is freed, since the caller owns the string that
    // GetText returns.
    const std::string shown = QString::fromUtf16(text, int(SysStringLen(text))).toStdString();
    SysFreeString(text);
    EXPECT_NE(shown.find("download failed."), std::string::npos) << shown;
    EXPECT_EQ(image.CameraBlock(true).CurrentMode, 2);
}

TEST_F(OnlineRig, CurrentModeNameIsPaddedWithBlanksAndWrittenWhenTheEntryEnds)
{
    CCameraCurrentModeDlg page(&host, "Current Mode");
    ASSERT_TRUE(Show(page, CCameraCurrentModeDlg::kTemplate, host));
    FireTimer(page, kPageReloadTimer);
    // Loading the page may already have used this register, so the test compares with the count so
    // far and not with zero.
    const int writesBefore = Requests(0x40, 0x201);
    // Typing alone writes nothing.
    ::SendMessage(page.m_hWnd, WM_KLT_EDIT_CHANGED, IDC_FIXED_CURRENT_MODE_NAME, LPARAM("DA"));
    EXPECT_EQ(Requests(0x40, 0x201), writesBefore);
    EnterName(page, IDC_FIXED_CURRENT_MODE_NAME, "DAWN");
    // Here the name is filled with blanks to ten characters and closed by a zero, unlike on the
    // mode page, which fills it with zeros.
    EXPECT_EQ(Field(image.CameraBlock(true).Mode[0].ModeId), std::string("DAWN      \0", 11));
    EXPECT_EQ(camera.Text(0x40, 0x201, 0).substr(0, 4), "DAWN");
}

TEST_F(OnlineRig, APageThatGoesWhileItsQuestionIsOpenLeavesTheMainDialogEnabled)
{
    Host mainDialog;
    // The page's question disables the application's main window, so the test puts a window of its
    // own in that place to watch.
    app.m_hMainWnd = mainDialog.m_hWnd;
    {
        CCameraCurrentModeDlg page(&host, "Current Mode");
        ASSERT_TRUE(Show(page, CCameraCurrentModeDlg::kTemplate, host));
        ::SendMessage(page.m_hWnd, WM_KLTBUTTON_CLICK, IDC_FIXED_CURRENT_MODE_RESTORE, 0);
        EXPECT_FALSE(::IsWindowEnabled(mainDialog.m_hWnd));
        // The page goes before any answer has come, so no answer can enable the main window again;
        // the page has to do it while it is being taken down.
        page.DestroyWindow();  // a disconnect switches pages
    }
    EXPECT_TRUE(::IsWindowEnabled(mainDialog.m_hWnd));
    // The window above lives only as long as this test, so the rig's own main window is put back
    // for the tests that follow.
    app.m_hMainWnd = &rig::g_mainWindow;
}

TEST_F(OnlineRig, CurrentModeRestoreResetsTheCameraModeAndSaysSo)
{
    CCameraCurrentModeDlg page(&host, "Current Mode");
    ASSERT_TRUE(Show(page, CCameraCurrentModeDlg::kTemplate, host));
    // Cleared before the click, so that the success line found below can only come from this
    // restore.
    lines.clear();
    ::SendMessage(page.m_hWnd, WM_KLTBUTTON_CLICK, IDC_FIXED_CURRENT_MODE_RESTORE, 0);
    ::SendMessage(page.m_hWnd, WM_MSGDLG_ANSWER, 100, 6);
    Pump();
    EXPECT_TRUE(AnyLineContains("Default values are reset successfully!"));
}

} // namespace
