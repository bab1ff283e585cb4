#include "pages/tarn/TarnDisplay2Dlg.h"

#include "pages/PageFactory.h"
#include "pages/tarn/TarnPolicy.h"
#include "session/ConfigImage.h"

#include <algorithm>

namespace {
using D2 = CTarnDisplay2Dlg;

constexpr int kOpUploadScenes = 4, kOpDownloadScenes = 5, kOpUploadSectors = 6, kOpDownloadSectors = 7;
constexpr int kOpUploadEightSectors = 15, kOpDownloadEightSectors = 16;
constexpr int kLumo = 13;

bool tarnDomeType(int type) { return type == 3 || type == 13 || type == 17 || type == 22 || type == 23 || type == 27; }

TARN_SETTINGS_STRUCT& tarnBlock(CRecordListPage& page) { return page.SettingsArea()->Tarn; }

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

int sectorCount(const CRecordListPage& page)
{
    IPageSession* s = page.View();
    int type = 0;
    if (s && s->IsOnline() && tarnDomeType(s->GetOnlineDeviceType()))
        type = s->GetOnlineDeviceType();
    else if (s)
        type = page.Image().DeviceType(page.Online());  // no Tarn dome connected: the configuration's
    return type == kLumo ? 8 : tarn::kSectors;
}

bool lumoConnected(const CRecordListPage& page)
{
    return page.View() && page.View()->GetOnlineDeviceType() == kLumo;
}

const PageRow kRows[] = {
    recordlist::TitleRow(D2::kSceneTitleSelect),
    recordlist::YesNoRow(D2::kInTourYes, D2::kInTourNo, D2::kInTourSelect),
    recordlist::TitleRow(D2::kSectorTitleSelect),
    recordlist::OffOnListRow(D2::kBlanking, 317, 316, D2::kBlankingSelect),
};

const RecordTable kTables[] = {
    {.heading = {D2::kSceneHeading, 308}, .number = {D2::kSceneNumberCaption, 309},
     .titleCaption = {D2::kSceneTitleCaption, 310}, .valueCaption = {D2::kInTourCaption, 311},
     .slider = D2::kScene, .count = sceneCount,
     .titleRow = 0, .title = D2::kSceneTitle, .titleEntry = "SceneTitle", .titleFlag = TarnFlag::SceneTitle,
     .titleOf = [](CRecordListPage& p, int i) -> char* { return tarnBlock(p).SceneTitle[i]; },
     .writeTitle = [](CRecordListPage& p, int i, char* t) { return CTarnTransfers(p.Image()).UploadTarnSceneTitle(i, t); },
     .valueRow = 1, .valueEntry = "SceneInTour", .valueFlag = TarnFlag::SceneInTour,
     .valueOf = [](CRecordListPage& p, int i) { return &tarnBlock(p).SceneInTour[i]; },
     .writeValue = [](CRecordListPage& p, int i, int v) { return CTarnTransfers(p.Image()).UploadTarnSceneInTour(i, &v); },
     .download = D2::kSceneDownload, .upload = D2::kSceneUpload,
     .operation = [](const CRecordListPage&, bool up) { return up ? kOpUploadScenes : kOpDownloadScenes; },
     .anySelected = [](CRecordListPage& p) { return CTarnTransfers(p.Image()).AnyTarnPrepositionSelected(); },
     .nothingToUpload = 821, .nothingToDownload = 822,
     .read = [](CRecordListPage& p) { return tarnBlock(p).ScenesRead == 1; },
     .refreshTimer = D2::kScenesTimer},
    {.heading = {D2::kSectorHeading, 312}, .number = {D2::kSectorNumberCaption, 313},
     .titleCaption = {D2::kSectorTitleCaption, 314}, .valueCaption = {D2::kBlankingCaption, 315},
     .slider = D2::kSector, .count = sectorCount,
     .titleRow = 2, .title = D2::kSectorTitle, .titleEntry = "SectorTitle", .titleFlag = TarnFlag::SectorTitle,
     .titleOf = [](CRecordListPage& p, int i) -> char* { return tarnBlock(p).SectorTitle[i]; },
     .writeTitle = [](CRecordListPage& p, int i, char* t) { return CTarnTransfers(p.Image()).UploadTarnSectorTitle(i, t); },
     .valueRow = 3, .valueEntry = "SectorBlanking", .valueEntryAll = "SectorBlanking",
     .valueFlag = TarnFlag::SectorBlanking,
     .valueOf = [](CRecordListPage& p, int i) { return &tarnBlock(p).SectorBlanking[i]; },
     .writeValue = [](CRecordListPage& p, int i, int v) { return CTarnTransfers(p.Image()).UploadTarnSectorBlanking(i, &v); },
     .valueAbsent = [](const CRecordListPage& p) { return p.Caps().holmZ41Tessel; },
     .reportPlainText = true, .reportOff = 2308,
     .download = D2::kSectorDownload, .upload = D2::kSectorUpload,
     .operation = [](const CRecordListPage& p, bool up) {
         if (lumoConnected(p))
             return up ? kOpUploadEightSectors : kOpDownloadEightSectors;
         return up ? kOpUploadSectors : kOpDownloadSectors;
     },
     .anySelected = [](CRecordListPage& p) { return CTarnTransfers(p.Image()).AnyTarnSectorSelected(); },
     .nothingToUpload = 823, .nothingToDownload = 824,
     .read = [](CRecordListPage& p) { return tarnBlock(p).SectorsRead == 1; },
     .refreshTimer = D2::kSectorsTimer},
};

const RecordListDescriptor kPage = {
    .page = {.title = 2010, .tail = ReportTail::CloseOnly},
    .titleSize = tarn::kTitleSize,
    .rows = kRows,
    .tables = kTables,
};
} // namespace

CTarnDisplay2Dlg::CTarnDisplay2Dlg(CWnd* parent, const std::string& name, int resourceId)
    : CRecordListPage(parent, name, resourceId, CTarnPolicy::Instance(), kPage)
{
}

REGISTER_PAGE_CLASS(CTarnDisplay2Dlg);
