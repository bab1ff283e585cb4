// Rigs of the settings-page tests: a host window for a page, an offline device side (no device),
// and the online rig over the simulated fixed camera on RS-232; the report context as the main
// dialog fills it; the page's report markup.
#pragma once

#include "pages-zrv/pages/CVimco_ZRV_Page.h"
#include "pages/PageFactory.h"
#include "pages-zrv/richview/KLTRichView.h"
#include "pages/PageServices.h"
#include "platform/win/Dialog.h"
#include "session/DeviceSide.h"
#include "session/DeviceSession.h"
#include "tests/binding/fixed_steps/SerialCameraRig.h"
#include "tests/sim/IdentityRegisters.h"

#include <QImage>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace pagerig {

// A top-level window that holds the page as the navigator's page area would, and gives the pages
// created with it as parent the rig's session (and main dialog, when a test sets one).
class Host : public CDialog, public IPageContainer
{
public:
    Host();
    ~Host() override;
    CDeviceSession* SessionForPages() override { return session; }
    IMainDialogPageLink* MainDialogForPages() override { return mainDialog; }

    CDeviceSession* session = nullptr;
    IMainDialogPageLink* mainDialog = nullptr;
};

// The report context the main dialog passes to every page.
ReportContext MakeContext(CKLTRichViewWnd& view, bool headings = true);
std::string Markup(CKLTRichViewWnd& view);

// A page without a class of its own (REGISTER_TABLE_PAGE), made by its registered class name as the
// navigator makes it, as its base.
template <class Base>
std::unique_ptr<Base> MakePage(const char* className, CWnd* parent, const std::string& name)
{
    ZRV_AbstractPage* page = ProgramPageClasses().Create(className, 0, parent, name);
    auto* made = dynamic_cast<Base*>(page);
    EXPECT_NE(made, nullptr) << className;
    if (!made)
        delete page;
    return std::unique_ptr<Base>(made);
}

// Creates a page's window in the host and returns whether it exists.
bool Show(CDialog& page, UINT templateId, Host& host);
// What a control of a page shows as text (the edit box of a slider, the list's text).
std::string SliderText(CDialog& page, UINT id);
int SliderPos(CDialog& page, UINT id);
// A user's change: the control takes the value, then tells the page as it does.
void MoveSlider(CDialog& page, UINT id, int value);
void ChooseListItem(CDialog& page, UINT id, int position);
void PressButton(CDialog& page, UINT id);
// The reload timer's expiry (the page starts it with period 0).
void FireTimer(CDialog& page, UINT_PTR id);
bool IsShown(CDialog& page, UINT id);
bool IsEnabled(CDialog& page, UINT id);
QImage Grab(CDialog& page);
void SaveShot(const QImage& image, const char* name);
// Whether a set-up pad's disc (the ellipse the pad paints around its four arrow buttons) shows
// its outline: a dark pixel where the ellipse meets the left, right and bottom of its box.
bool PadDiscOutlined(CDialog& page, UINT left, UINT right, UINT up, UINT down);

// A device side without device: the offline configuration of one family and model, in view.
class OfflineRig : public ::testing::Test
{
protected:
    void SetUp() override;
    void TearDown() override;
    void SetOffline(int deviceType, const char* model, int videoType = 1);
    // Model-table rows for the offline model (SQL INSERTs into table TCam).
    void UseModelRows(const char* rows);

    // The pages' message dialog requests, recorded (no application object here).
    std::vector<MessageDialogRequest> RecordedMessageDialogs() const { return dialogs.Recorded(); }
    void ClearRecordedMessageDialogs() { dialogs.Clear(); }

    QTemporaryDir dir;
    CMessageDialogs dialogs{nullptr, nullptr};
    CDeviceSide side{testsupport::RigOptions(&dialogs)};
    CDeviceSession& session = side.Session();
    CConfigImage& image = side.Image();
    Host host;
};

// The simulated camera online (rig::SerialCameraRig) with the pages' session hook.
class OnlineRig : public rig::SerialCameraRig
{
protected:
    void SetUp() override;
    void TearDown() override;
    Host host;
};

} // namespace pagerig
