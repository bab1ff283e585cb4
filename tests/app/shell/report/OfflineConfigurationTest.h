// The fixture of the tests that open one offline configuration of the model database in the main
// dialog: the report goldens, the page shots, the print preview and the list-fit check.
#pragma once

#include "app/ZentaQVApp.h"
#include "app/shell/QVDlg.h"
#include "app/shell/SettingsDlg.h"
#include "session/ConfigImage.h"
#include "session/DeviceSession.h"
#include "session/DeviceSide.h"
#include "tests/app/shell/MainDialogWindow.h"
#include "tests/app/shell/report/Configurations.h"
#include "tests/support/DeviceSideRig.h"
#include "tests/support/PumpMessages.h"
#include "tests/support/SavePng.h"
#include "ui-klt/dialogs/MsgDlg.h"

#include <QImage>
#include <QPixmap>
#include <QString>

#include <gtest/gtest.h>

namespace reportgoldens {

// The pictures the tests keep for looking at, written fast (testsupport::SavePng).
inline bool SaveShot(const QImage& image, const QString& path) { return testsupport::SavePng(image, path); }
inline bool SaveShot(const QPixmap& pixmap, const QString& path) { return testsupport::SavePng(pixmap.toImage(), path); }

class OfflineConfigurationTest : public ::testing::TestWithParam<Configuration>
{
protected:
    void SetUp() override
    {
        ClearRecordedMessageDialogs();
        OpenOffline(app, session, GetParam());
    }
    void TearDown() override { testsupport::CloseMainDialog(dlg); }

    // The main dialog opened on the offline settings navigator, which builds its page tree when
    // it is shown; nullptr when it did not open.
    CSettingsDlg* OpenNavigator()
    {
        testsupport::OpenMainDialog(dlg);
        session.SetCurrentViewOnline(false);
        session.SetPageState(2);
        if (!dlg->SelectPageAt(2))
            return nullptr;
        testsupport::PumpMessages();
        return dynamic_cast<CSettingsDlg*>(dlg->GetPage(2));
    }

    CZentaQVApp app;
    CDeviceSide side{testsupport::RigOptions(app)};
    CDeviceSession& session = side.Session();
    CQVDlg* dlg = nullptr;
};

// The same configuration with the model's factory defaults in it.
class OfflineDefaultsTest : public OfflineConfigurationTest
{
protected:
    void SetUp() override
    {
        OfflineConfigurationTest::SetUp();
        ASSERT_TRUE(session.Image().SetDefaults(false)) << GetParam().name;
    }
};

} // namespace reportgoldens
