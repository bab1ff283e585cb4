/*
 * Supplies the descriptor from which the record-list engine runs two tables, scenes and sectors.
 * For a table the engine gets a record count, accessors that return addresses inside the Tarn
 * settings block, writers that go through CTarnTransfers, and the numbers of the worker's upload
 * and download operations. The counts come from the model and the device type, while the choice of
 * sector operation looks at the connected device. The tables refer to kRows by index and are
 * themselves addressed by index from the class, so the order of both arrays matters.
 */
#include "pages/tarn/TarnDisplay2Dlg.h"

#include "pages/PageFactory.h"
#include "pages/tarn/TarnPolicy.h"
#include "session/ConfigImage.h"

#include <algorithm>

namespace {
using D2 = CTarnDisplay2Dlg;

// These numbers select the worker's operation. The custom tour page declares the scene download as
// 5 too, so a change here has to be made there as well.
constexpr int kOpUploadScenes = 4, kOpDownloadScenes = 5, kOpUploadSectors = 6, kOpDownloadSectors = 7;
constexpr int kOpUploadEightSectors = 15, kOpDownloadEightSectors = 16;
constexpr int kLumo = 13;

// Type 13 has to stay in this list: without it sectorCount would pass over a connected Lumo and
// take the configuration's type.
bool tarnDomeType(int type) { return type == 3 || type == 13 || type == 17 || type == 22 || type == 23 || type == 27; }

// Needs a page with a settings area, since the pointer is dereferenced directly. It returns a
// reference, so the accessors below hand out the block's own storage and not a copy.
TARN_SETTINGS_STRUCT& tarnBlock(CRecordListPage& page) { return page.SettingsArea()->Tarn; }

// The model's "Prepositions" maximum takes precedence over the default for the model. The result
// is kept within 1 to 99: an entry of 64 gives 64, one of 0 gives 1 and one of 120 gives 99.
int sceneCount(const CRecordListPage& page)
{
    IPageSession* s = page.View();
    int count = page.Caps().holmZ41Tessel ? tarn::kVezododScenes : tarn::kScenes;
    ConfigEntry entry;
    if (s && s->GetConfigEntry("Prepositions", entry))
        count = int(entry.MaximumValue);
    // A table entry outside the block's scenes leads neither the slider nor the report past them.
    return std::clamp(count, 1, tarn::kScenes);
}

// A connected Tarn dome decides before the configuration does. With type 17 connected the count is
// 16 even if the configuration is a Lumo's; with a device of a type outside tarnDomeType, that
// configuration gives 8.
int sectorCount(const CRecordListPage& page)
{
    IPageSession* s = page.View();
    int type = 0;
    if (s && s->IsOnline() && tarnDomeType(s->GetOnlineDeviceType()))
        type = s->GetOnlineDeviceType();
    else if (s)
        type = page.Image().DeviceType(page.Online());  // no Tarn dome connected: the configuration's
    // Without a session the type is still 0, which leads to the full sector count.
    return type == kLumo ? 8 : tarn::kSectors;
}

// Unlike sectorCount this does not fall back to the configuration: the operation runs on the dome
// that is connected.
bool lumoConnected(const CRecordListPage& page)
{
    return page.View() && page.View()->GetOnlineDeviceType() == kLumo;
}

// The tables below pick their rows by position: 0 and 1 for scenes, 2 and 3 for sectors. A row
// inserted or moved here means changing titleRow and valueRow too.
const PageRow kRows[] = {
    recordlist::TitleRow(IDC_TARN_SCENE_TITLE_SELECT),
    recordlist::YesNoRow(IDC_TARN_IN_TOUR_YES, IDC_TARN_IN_TOUR_NO, IDC_TARN_IN_TOUR_SELECT),
    recordlist::TitleRow(IDC_TARN_SECTOR_TITLE_SELECT),
    recordlist::OffOnListRow(IDC_TARN_BLANKING, IDS_NOT_BLANKED, IDS_BLANKED, IDC_TARN_BLANKING_SELECT),
};

// Scenes must stay first and sectors second, because SceneCount asks for Count(0) and SectorCount
// for Count(1). Record indexes start at 0, so scene 12 is SceneTitle[11], the slot the custom tour
// page reads for it.
const RecordTable kTables[] = {
    {.heading = {IDC_TARN_SCENE_HEADING, IDS_SCENE}, .number = {IDC_TARN_SCENE_NUMBER_CAPTION, IDS_SCENE_2},
     .titleCaption = {IDC_TARN_SCENE_TITLE_CAPTION, IDS_TITLE_2}, .valueCaption = {IDC_TARN_IN_TOUR_CAPTION, IDS_IN_TOUR},
     .slider = IDC_TARN_SCENE, .count = sceneCount,
     .titleRow = 0, .title = IDC_TARN_SCENE_TITLE, .titleEntry = "SceneTitle", .titleFlag = TarnFlag::SceneTitle,
     .titleOf = [](CRecordListPage& p, int i) -> char* { return tarnBlock(p).SceneTitle[i]; },
     .writeTitle = [](CRecordListPage& p, int i, char* t) { return CTarnTransfers(p.Image()).UploadTarnSceneTitle(i, t); },
     .valueRow = 1, .valueEntry = "SceneInTour", .valueFlag = TarnFlag::SceneInTour,
     .valueOf = [](CRecordListPage& p, int i) { return &tarnBlock(p).SceneInTour[i]; },
     .writeValue = [](CRecordListPage& p, int i, int v) { return CTarnTransfers(p.Image()).UploadTarnSceneInTour(i, v); },
     .download = IDC_TARN_SCENE_DOWNLOAD, .upload = IDC_TARN_SCENE_UPLOAD,
     .operation = [](const CRecordListPage&, bool up) { return up ? kOpUploadScenes : kOpDownloadScenes; },
     .anySelected = [](CRecordListPage& p) { return CTarnTransfers(p.Image()).AnyTarnPrepositionSelected(); },
     .nothingToUpload = IDS_PLEASE_SELECT_SCENE_SETTING_S_TO_BE,
     .nothingToDownload = IDS_PLEASE_SELECT_SCENE_SETTING_S_TO_BE_2,
     .read = [](CRecordListPage& p) { return tarnBlock(p).ScenesRead == 1; },
     .refreshTimer = D2::kScenesTimer},
    {.heading = {IDC_TARN_SECTOR_HEADING, IDS_SECTOR}, .number = {IDC_TARN_SECTOR_NUMBER_CAPTION, IDS_SECTOR_2},
     .titleCaption = {IDC_TARN_SECTOR_TITLE_CAPTION, IDS_TITLE_3}, .valueCaption = {IDC_TARN_BLANKING_CAPTION, IDS_BLANKING},
     .slider = IDC_TARN_SECTOR, .count = sectorCount,
     .titleRow = 2, .title = IDC_TARN_SECTOR_TITLE, .titleEntry = "SectorTitle", .titleFlag = TarnFlag::SectorTitle,
     .titleOf = [](CRecordListPage& p, int i) -> char* { return tarnBlock(p).SectorTitle[i]; },
     .writeTitle = [](CRecordListPage& p, int i, char* t) { return CTarnTransfers(p.Image()).UploadTarnSectorTitle(i, t); },
     .valueRow = 3, .valueEntry = "SectorBlanking", .valueEntryAll = "SectorBlanking",
     .valueFlag = TarnFlag::SectorBlanking,
     .valueOf = [](CRecordListPage& p, int i) { return &tarnBlock(p).SectorBlanking[i]; },
     .writeValue = [](CRecordListPage& p, int i, int v) { return CTarnTransfers(p.Image()).UploadTarnSectorBlanking(i, v); },
     .valueAbsent = [](const CRecordListPage& p) { return p.Caps().holmZ41Tessel; },
     .reportPlainText = true, .reportOff = IDS_NOT_APPLICABLE_2,
     .download = IDC_TARN_SECTOR_DOWNLOAD, .upload = IDC_TARN_SECTOR_UPLOAD,
     .operation = [](const CRecordListPage& p, bool up) {
         // A connected Lumo has eight sectors and gets its own pair of operations, 15 up and 16
         // down.
         if (lumoConnected(p))
             return up ? kOpUploadEightSectors : kOpDownloadEightSectors;
         return up ? kOpUploadSectors : kOpDownloadSectors;
     },
     .anySelected = [](CRecordListPage& p) { return CTarnTransfers(p.Image()).AnyTarnSectorSelected(); },
     .nothingToUpload = IDS_PLEASE_SELECT_SECTOR_SETTING_S_TO_BE,
     .nothingToDownload = IDS_PLEASE_SELECT_SECTOR_SETTING_S_TO_BE_2,
     .read = [](CRecordListPage& p) { return tarnBlock(p).SectorsRead == 1; },
     .refreshTimer = D2::kSectorsTimer},
};

const RecordListDescriptor kPage = {
    .page = {.title = IDS_SETTING_GROUP_2_8, .tail = ReportTail::CloseOnly},
    .titleSize = tarn::kTitleSize,
    .rows = kRows,
    .tables = kTables,
};
} // namespace

// This class derives from the record-list page and not from CTarnPage, so it passes the Tarn
// policy itself.
CTarnDisplay2Dlg::CTarnDisplay2Dlg(CWnd* parent, const std::string& name, int resourceId)
    : CRecordListPage(parent, name, resourceId, CTarnPolicy::Instance(), kPage)
{
}

REGISTER_PAGE_CLASS(CTarnDisplay2Dlg);
