// The image flip page of the Quarn cameras of the Rux 5085 family: how the camera flips its
// picture (off, horizontally, vertically or both). The setting is mode-independent and always goes
// through the fixed-camera binding.
#include "pages/camplatform/PlatformPage.h"
#include "pages/engine/TablePage.h"
#include "resources/ResourceIds.h"

namespace {
const PageDescriptor kPage{.title = IDS_IMAGE_ADJUSTMENT, .head = ReportHead::TitleOnly};
const PageRow kRows[] = {
    // Off, horizontal, vertical, both. The report line follows the model's "ImageFlipRate" entry.
    {.setting = "ImageFlip", .caption = {IDC_PLATFORM_FLIP_CAPTION, IDS_IMAGE_FLIP}, .kind = PageControl::List,
     .control = IDC_PLATFORM_FLIP,
     .choices = {{0, kOffTextId}, {1, IDS_HORIZONTAL}, {2, IDS_VERTICAL}, {3, IDS_BOTH}},
     .select = IDC_PLATFORM_FLIP_SELECT, .at = PLATFORM_CAMERA(CombiFlip), .report = ReportAs::Choice,
     .reportEntry = "ImageFlipRate"},
};
} // namespace

REGISTER_TABLE_PAGE(CImageFlipDlg, CPlatformPage, IDD_PLATFORM_PAGES_2816, kPage, kRows);
