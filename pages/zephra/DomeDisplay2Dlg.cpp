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
        {.heading = {Page::kSceneHeading, 308}, .number = {Page::kSceneLabel, 309},
         .titleCaption = {Page::kSceneTitleLabel}, .valueCaption = {Page::kInTourLabel}, .slider = Page::kSceneSlider,
         .titleRow = 0, .title = Page::kSceneTitle, .valueRow = 1, .download = Page::kSceneDownload,
         .upload = Page::kSceneUpload,
         .operation = [](const CRecordListPage&, bool up) { return up ? kOpUploadScenes : kOpDownloadScenes; },
         .anySelected = [](CRecordListPage& p) { return CDomeSteps(p.Image()).AnyDomeSceneSelected(); },
         .nothingToUpload = 821, .nothingToDownload = 822,
         .read = [](CRecordListPage& p) { return onlineDome(p).ScenesRead != 0; },
         .refreshTimer = Page::kSceneRefreshTimer}),
    recordsOf<zephra::Key::SectorTitle, zephra::Key::SectorBlanking>(
        {.heading = {Page::kSectorHeading, 312}, .number = {Page::kSectorLabel, 313},
         .titleCaption = {Page::kSectorTitleLabel}, .valueCaption = {Page::kBlankingLabel},
         .slider = Page::kSectorSlider, .titleRow = 2, .title = Page::kSectorTitle, .valueRow = 3,
         .download = Page::kSectorDownload, .upload = Page::kSectorUpload,
         .operation = [](const CRecordListPage&, bool up) { return up ? kOpUploadSectors : kOpDownloadSectors; },
         .anySelected = [](CRecordListPage& p) { return CDomeSteps(p.Image()).AnyDomeSectorSelected(); },
         .nothingToUpload = 823, .nothingToDownload = 824,
         .read = [](CRecordListPage& p) { return onlineDome(p).SectorsRead != 0; },
         .refreshTimer = Page::kSectorRefreshTimer}),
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
