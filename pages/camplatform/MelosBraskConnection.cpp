// The connections page of the Melos and Brask cameras (device type 8): the heater, the notch
// filter and the camera buttons, three On/Off rows of the Plexa common part, Calyx binding only.
// The heater's buttons read "Auto" and "Off"; its report line says "On" or "Off".
#include "pages/camplatform/PlatformPage.h"
#include "pages/engine/TablePage.h"
#include "resources/ResourceIds.h"

namespace {
// The camera's order of the re-read: notch, heater, camera buttons.
const PageDescriptor kPage{.title = IDS_CONNECTIONS, .closesColumns = true,
                          .readOrder = {IDC_PLATFORM_MELOS_BRASK_CONNECTION_NOTCH_ON,
                          IDC_PLATFORM_MELOS_BRASK_CONNECTION_HEATER_AUTO,
                          IDC_PLATFORM_MELOS_BRASK_CONNECTION_BUTTONS_ON}};
// In the report's order.
const PageRow kRows[] = {
    {.setting = "Heater", .caption = {IDC_PLATFORM_MELOS_BRASK_CONNECTION_HEATER_CAPTION, IDS_HEATER},
     .kind = PageControl::Pair, .control = IDC_PLATFORM_MELOS_BRASK_CONNECTION_HEATER_AUTO,
     .control2 = IDC_PLATFORM_MELOS_BRASK_CONNECTION_HEATER_OFF, .choices = {{1, IDS_AUTO}, {0, IDS_OFF}},
     .select = IDC_PLATFORM_MELOS_BRASK_CONNECTION_HEATER_SELECT, .at = PLATFORM_PLEXA(Heater),
     .report = ReportAs::Choice},
    {.setting = "Notch", .caption = {IDC_PLATFORM_MELOS_BRASK_CONNECTION_NOTCH_CAPTION, IDS_NOTCH_FILTER},
     .kind = PageControl::Pair, .control = IDC_PLATFORM_MELOS_BRASK_CONNECTION_NOTCH_ON,
     .control2 = IDC_PLATFORM_MELOS_BRASK_CONNECTION_NOTCH_OFF, .choices = {{1, IDS_ON}, {0, IDS_OFF}},
     .select = IDC_PLATFORM_MELOS_BRASK_CONNECTION_NOTCH_SELECT, .at = PLATFORM_PLEXA(Notch),
     .report = ReportAs::Choice},
    {.setting = "ButtonsMode", .caption = {IDC_PLATFORM_MELOS_BRASK_CONNECTION_BUTTONS_CAPTION, IDS_CAMERA_BUTTONS},
     .kind = PageControl::Pair, .control = IDC_PLATFORM_MELOS_BRASK_CONNECTION_BUTTONS_ON,
     .control2 = IDC_PLATFORM_MELOS_BRASK_CONNECTION_BUTTONS_OFF, .choices = {{1, IDS_ON}, {0, IDS_OFF}},
     .select = IDC_PLATFORM_MELOS_BRASK_CONNECTION_BUTTONS_SELECT, .at = PLATFORM_PLEXA(ButtonsMode),
     .report = ReportAs::Choice},
};
} // namespace

REGISTER_TABLE_PAGE(CMelosBraskConnection, CPlatformPage, IDD_PLATFORM_CONNECTION_PAGES_437, kPage, kRows);
