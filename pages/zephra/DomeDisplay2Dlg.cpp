// The Zephra dome's second display page: the 99 scene titles with their in-tour flags and the 16
// sector titles with their blanking, one scene and one sector at a time, and the worker's transfers
// of all scene or sector items: a record-list page (pages/engine/RecordListPage.h) whose
// descriptor is the dome's, without a class of its own.
#include "pages/engine/TablePage.h"
#include "pages/zephra/DomePolicy.h"
#include "resources/ResourceIds.h"

namespace {
constexpr int kOpUploadScenes = 4, kOpDownloadScenes = 5, kOpUploadSectors = 6, kOpDownloadSectors = 7;
// The refresh timers of the two downloads.
constexpr UINT_PTR kSceneRefreshTimer = 200, kSectorRefreshTimer = 201;

DOME_SETTINGS_STRUCT& dome(CRecordListPage& page) { return page.SettingsArea()->Dome; }
const DOME_SETTINGS_STRUCT& onlineDome(CRecordListPage& page) { return page.Image().SettingsArea(true).Dome; }

const PageRow kRows[] = {
    recordlist::TitleRow(IDC_ZEPHRA_SCENE_TITLE_SELECT),
    recordlist::YesNoRow(IDC_ZEPHRA_IN_TOUR_YES, IDC_ZEPHRA_IN_TOUR_NO, IDC_ZEPHRA_IN_TOUR_SELECT),
    recordlist::TitleRow(IDC_ZEPHRA_SECTOR_TITLE_SELECT),
    recordlist::OffOnListRow(IDC_ZEPHRA_BLANKING, IDS_NOT_BLANKED, IDS_BLANKED, IDC_ZEPHRA_BLANKING_SELECT),
};

// A table of titles and values whose records name them: the model entries, the Select flags, the
// fields, the writes and the count come from the records; the captions' texts too, where the table
// names only their controls.
template <zephra::Key Title, zephra::Key Value>
RecordTable recordsOf(RecordTable t)
{
    constexpr const ZephraRecord& title = zephra::Record(Title);
    constexpr const ZephraRecord& value = zephra::Record(Value);
    t.count = [](const CRecordListPage&) { return zephra::Record(Title).count; };
    t.titleEntry = title.key;
    t.titleFlag = title.select;
    t.titleOf = [](CRecordListPage& p, int i) { return zephra::Record(Title).text(dome(p), i); };
    t.writeTitle = [](CRecordListPage& p, int i, char* text) {
        return CDomeSteps(p.Image()).UploadText(zephra::Record(Title), i, text);
    };
    t.valueEntry = value.key;
    t.valueFlag = value.select;
    t.valueOf = [](CRecordListPage& p, int i) { return zephra::Record(Value).field(dome(p), i); };
    t.writeValue = [](CRecordListPage& p, int i, int v) {
        return CDomeSteps(p.Image()).Upload(zephra::Record(Value), i, v);
    };
    if (!t.titleCaption.text)
        t.titleCaption.text = UINT(title.caption);
    if (!t.valueCaption.text)
        t.valueCaption.text = UINT(value.caption);
    return t;
}

const RecordTable kTables[] = {
    recordsOf<zephra::Key::SceneTitle, zephra::Key::SceneInTour>(
        {.heading = {IDC_ZEPHRA_SCENE_HEADING, IDS_SCENE}, .number = {IDC_ZEPHRA_SCENE_LABEL, IDS_SCENE_2},
         .titleCaption = {IDC_ZEPHRA_SCENE_TITLE_LABEL}, .valueCaption = {IDC_ZEPHRA_IN_TOUR_LABEL},
         .slider = IDC_ZEPHRA_SCENE_SLIDER, .titleRow = 0, .title = IDC_ZEPHRA_SCENE_TITLE, .valueRow = 1,
         .download = IDC_ZEPHRA_SCENE_DOWNLOAD, .upload = IDC_ZEPHRA_SCENE_UPLOAD,
         .operation = [](const CRecordListPage&, bool up) { return up ? kOpUploadScenes : kOpDownloadScenes; },
         .anySelected = [](CRecordListPage& p) { return CDomeSteps(p.Image()).AnyDomeSceneSelected(); },
         .nothingToUpload = IDS_PLEASE_SELECT_SCENE_SETTING_S_TO_BE,
         .nothingToDownload = IDS_PLEASE_SELECT_SCENE_SETTING_S_TO_BE_2,
         .read = [](CRecordListPage& p) { return onlineDome(p).ScenesRead != 0; },
         .refreshTimer = kSceneRefreshTimer}),
    recordsOf<zephra::Key::SectorTitle, zephra::Key::SectorBlanking>(
        {.heading = {IDC_ZEPHRA_SECTOR_HEADING, IDS_SECTOR}, .number = {IDC_ZEPHRA_SECTOR_LABEL, IDS_SECTOR_2},
         .titleCaption = {IDC_ZEPHRA_SECTOR_TITLE_LABEL}, .valueCaption = {IDC_ZEPHRA_BLANKING_LABEL},
         .slider = IDC_ZEPHRA_SECTOR_SLIDER, .titleRow = 2, .title = IDC_ZEPHRA_SECTOR_TITLE, .valueRow = 3,
         .download = IDC_ZEPHRA_SECTOR_DOWNLOAD, .upload = IDC_ZEPHRA_SECTOR_UPLOAD,
         .operation = [](const CRecordListPage&, bool up) { return up ? kOpUploadSectors : kOpDownloadSectors; },
         .anySelected = [](CRecordListPage& p) { return CDomeSteps(p.Image()).AnyDomeSectorSelected(); },
         .nothingToUpload = IDS_PLEASE_SELECT_SECTOR_SETTING_S_TO_BE,
         .nothingToDownload = IDS_PLEASE_SELECT_SECTOR_SETTING_S_TO_BE_2,
         .read = [](CRecordListPage& p) { return onlineDome(p).SectorsRead != 0; },
         .refreshTimer = kSectorRefreshTimer}),
};

const RecordListDescriptor kPage = {
    .page = {.title = IDS_SETTING_GROUP_2_5, .head = ReportHead::StopsFirst, .tail = ReportTail::CloseOnly},
    .boldLabels = true,
    .titleSize = dome::kTitleSize,
    .rows = kRows,
    .tables = kTables,
};
} // namespace

REGISTER_RECORD_LIST_PAGE(CDomeDisplay2Dlg, IDD_DOME_DISPLAY2_PAGE_267, CDomePolicy::Instance(), kPage);
