// The Plexa's camera modes against the simulated Calyx over RS-232, which keeps the mode selections
// of its camera group (0x40) and its motion group (0x80) apart: every access selects its mode in
// the group of its register, so the motion page's level bar shows the level of the page's own mode
// whatever the camera group had selected, and a camera setting lands in its mode whatever the
// motion group had.
#include "adapters/CalyxAdapter.h"
#include "adapters/DeviceControl.h"
#include "tests/pages/calyx/CalyxRigs.h"

#include <functional>

using calyxrig::OnlineCalyx;

namespace {

TEST_F(OnlineCalyx, APlexaSelectsEachModeInTheGroupOfItsRegister)
{
    testsupport::SetConnectedIdentity(session, 8, "KRM147X");
    CCalyxAdapter& calyx = *session.GetCalyxAdapter();
    CDeviceControl& control = session.Control();
    // Every mode's motion level of area 1 and 2 differs, and so does its ALC level.
    for (int mode = 0; mode <= 6; ++mode) {
        camera.SetValue(0x80, 0x200, 10 + mode, mode);
        camera.SetValue(0x80, 0x210, 40 + mode, mode);
        camera.SetValue(0x40, 0x100, -mode, mode);
    }

    struct Case
    {
        const char* what;
        int cameraGroupBefore;  // the selections the camera had before the access
        int motionGroupBefore;
        int mode;
        int group;  // where the access must select its mode
        std::function<bool(int*)> access;
        int expected;
    };
    const Case cases[] = {
        {"level of area 1, mode 3", 3, 5, 3, 0x80,
         [&](int* v) { return control.GetCalyxVMDAreaLevel(0, v, 3); }, 13},
        {"level of area 2, mode 2, camera group already there", 2, 6, 2, 0x80,
         [&](int* v) { return control.GetCalyxVMDAreaLevel(1, v, 2); }, 42},
        {"level of area 1, mode 6, camera group elsewhere", 1, 1, 6, 0x80,
         [&](int* v) { return control.GetCalyxVMDAreaLevel(0, v, 6); }, 16},
        {"ALC level of mode 4, motion group elsewhere", 2, 4, 4, 0x40,
         [&](int* v) { return calyx.GetALCLevel(4, v); }, -4},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_TRUE(calyx.SelectMode(c.cameraGroupBefore, 0x40));
        ASSERT_TRUE(calyx.SelectMode(c.motionGroupBefore, 0x80));
        const std::size_t from = device.Executed().size();
        int value = -100;
        ASSERT_TRUE(c.access(&value));
        EXPECT_EQ(value, c.expected);
        // One selection, in the register's group, and the other group left as it was.
        const auto executed = device.Executed();
        ASSERT_EQ(executed.size(), from + 2);
        EXPECT_EQ(executed[from].group, c.group);
        EXPECT_EQ(executed[from].message, (std::vector<std::uint8_t>{0x00, 0x10, 0x02, 0x00, std::uint8_t(c.mode)}));
        EXPECT_EQ(executed[from + 1].group, c.group);
        EXPECT_EQ(camera.SelectedMode(c.group), c.mode);
        const int other = c.group == 0x80 ? 0x40 : 0x80;
        EXPECT_EQ(camera.SelectedMode(other), other == 0x40 ? c.cameraGroupBefore : c.motionGroupBefore);
    }
}

} // namespace
