#include "pages/zephra/DomeDisplay2Dlg.h"

#include "pages/PageFactory.h"
#include "pages/zephra/DomePolicy.h"

using Page = CDomeDisplay2Dlg;

namespace {
constexpr int kOpUploadScenes = 4, kOpDownloadScenes = 5, kOpUploadSectors = 6, kOpDownloadSectors = 7;

DOME_SETTINGS_STRUCT& dome(CRecordListPage& page) { return page.SettingsArea()->Dome; }
const DOME_SETTINGS_STRUCT& onlineDome(CRecordListPage& page) { return page.Image().SettingsArea(true).Dome; }

const PageRow kRows[] = {
    recordlist::TitleRow(Page::kSceneTitleSelect),
    recordlist::YesNoRow(Page::kInTourYes, Page::kInTourNo, Page::kInTourSelect),
    recordlist::TitleRow(Page::kSectorTitleSelect),
    recordlist::OffOnListRow(Page::kBlanking, 317, 316, Page::kBlankingSelect),
};

const RecordTable kTables[] = {
    {.heading = {Page::kSceneHeading, 308}, .number = {Page::kSceneLabel, 309},
     .titleCaption = {Page::kSceneTitleLabel, 310}, .valueCaption = {Page::kInTourLabel, 311},
     .slider = Page::kSceneSlider, .count = [](const CRecordListPage&) { return dome::kScenes; },
     .titleRow = 0, .title = Page::kSceneTitle, .titleEntry = "SceneTitle", .titleFlag = dome::ElSceneTitle,
     .titleOf = [](CRecordListPage& p, int i) -> char* { return dome(p).SceneTitle[i]; },
     .writeTitle = [](CRecordListPage& p, int i, char* t) { return CDomeSteps(p.Image()).UploadDomeSceneTitle(i, t); },
     .valueRow = 1, .valueEntry = "SceneInTour", .valueFlag = dome::ElSceneInTour,
     .valueOf = [](CRecordListPage& p, int i) { return &dome(p).SceneInTour[i]; },
     .writeValue = [](CRecordListPage& p, int i, int v) { return CDomeSteps(p.Image()).UploadDomeSceneInTour(i, v); },
     .download = Page::kSceneDownload, .upload = Page::kSceneUpload,
     .operation = [](const CRecordListPage&, bool up) { return up ? kOpUploadScenes : kOpDownloadScenes; },
     .anySelected = [](CRecordListPage& p) { return CDomeSteps(p.Image()).AnyDomeSceneSelected(); },
     .nothingToUpload = 821, .nothingToDownload = 822,
     .read = [](CRecordListPage& p) { return onlineDome(p).ScenesRead != 0; },
     .refreshTimer = Page::kSceneRefreshTimer},
    {.heading = {Page::kSectorHeading, 312}, .number = {Page::kSectorLabel, 313},
     .titleCaption = {Page::kSectorTitleLabel, 314}, .valueCaption = {Page::kBlankingLabel, 315},
     .slider = Page::kSectorSlider, .count = [](const CRecordListPage&) { return dome::kSectors; },
     .titleRow = 2, .title = Page::kSectorTitle, .titleEntry = "SectorTitle", .titleFlag = dome::ElSectorTitle,
     .titleOf = [](CRecordListPage& p, int i) -> char* { return dome(p).SectorTitle[i]; },
     .writeTitle = [](CRecordListPage& p, int i, char* t) { return CDomeSteps(p.Image()).UploadDomeSectorTitle(i, t); },
     .valueRow = 3, .valueEntry = "SectorBlanking", .valueFlag = dome::ElSectorBlanking,
     .valueOf = [](CRecordListPage& p, int i) { return &dome(p).SectorBlanking[i]; },
     .writeValue = [](CRecordListPage& p, int i, int v) { return CDomeSteps(p.Image()).UploadDomeSectorBlanking(i, v); },
     .download = Page::kSectorDownload, .upload = Page::kSectorUpload,
     .operation = [](const CRecordListPage&, bool up) { return up ? kOpUploadSectors : kOpDownloadSectors; },
     .anySelected = [](CRecordListPage& p) { return CDomeSteps(p.Image()).AnyDomeSectorSelected(); },
     .nothingToUpload = 823, .nothingToDownload = 824,
     .read = [](CRecordListPage& p) { return onlineDome(p).SectorsRead != 0; },
     .refreshTimer = Page::kSectorRefreshTimer},
};

const RecordListDescriptor kPage = {
    .page = {.title = 112, .head = ReportHead::StopsFirst, .tail = ReportTail::CloseOnly},
    .boldLabels = true,
    .titleSize = dome::kTitleSize,
    .rows = kRows,
    .tables = kTables,
};
} // namespace

CDomeDisplay2Dlg::CDomeDisplay2Dlg(CWnd* parent, const std::string& name, int resourceId)
    : CRecordListPage(parent, name, resourceId, CDomePolicy::Instance(), kPage)
{
}

REGISTER_PAGE_CLASS(CDomeDisplay2Dlg);
