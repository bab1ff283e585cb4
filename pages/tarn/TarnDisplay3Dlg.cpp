#include "pages/tarn/TarnDisplay3Dlg.h"

#include "binding/tarn/TarnTransfers.h"
#include "core/MessageDialogs.h"
#include "pages-zrv/report/ReportMarkup.h"
#include "pages/PageFactory.h"
#include "pages/PageServices.h"
#include "pages/tarn/TarnAlarmOptions.h"
#include "pages/tarn/TarnPolicy.h"
#include "platform/DeviceText.h"
#include "session/ConfigImage.h"

#include <algorithm>

using tarnalarm::Block;

namespace {
using D3 = CTarnDisplay3Dlg;

constexpr int kOpDownloadScenes = 5, kOpUploadTour = 9, kOpDownloadTour = 10;
constexpr int kYes = 6;

bool validScene(int scene) { return scene >= 1 && scene <= tarn::kScenes; }

const UINT kButtons[] = {IDC_TARN_ADD,      IDC_TARN_REMOVE, IDC_TARN_CLEAR,  IDC_TARN_UP,           IDC_TARN_DOWN,
                         IDC_TARN_DOWNLOAD, IDC_TARN_RESET,  IDC_TARN_UPLOAD, IDC_TARN_SCENES_DOWNLOAD};

// The Select box of the tour: its flag alone (the order is the page's).
const TarnSetting kTourFlag = [] {
    TarnSetting s;
    s.flag = TarnFlag::CustomTour;
    return s;
}();
const PageRow kRows[] = {{.setting = "CustomTour", .select = IDC_TARN_DISPLAY3_SELECT, .at = &kTourFlag}};
// The custom tour is there for the model ("CustomTour" absent, or State other than 0): without it
// the buttons are off, the lists empty and the report has no section.
bool tourAvailable(const CSettingsPage& page)
{
    ConfigEntry entry;
    return !page.View() || !page.View()->GetConfigEntry("CustomTour", entry) || entry.State != 0;
}
const RecordListDescriptor kPage = {
    .page = {.title = IDS_SETTING_GROUP_3_2, .tail = ReportTail::CloseOnly, .reportedWhen = {.test = tourAvailable},
             .unreportedOpensColumns = false},
    .rows = kRows,
    .tables = {}};

// The block's order: insert scene s at position d (at the end when d is the count or beyond),
// remove a position (the freed slot becomes 0), exchange two positions.
void insertTourEntry(TARN_SETTINGS_STRUCT& b, int d, int s)
{
    const int n = std::clamp(int(b.CustomTourCount), 0, D3::kMaxEntries);
    if (n >= D3::kMaxEntries)
        return;
    d = std::clamp(d, 0, n);
    for (int p = n; p > d; --p)
        b.CustomTourSlot[p] = b.CustomTourSlot[p - 1];
    b.CustomTourSlot[d] = s;
    b.CustomTourCount = n + 1;
}

void removeTourEntry(TARN_SETTINGS_STRUCT& b, int position)
{
    const int n = std::clamp(int(b.CustomTourCount), 0, D3::kMaxEntries);
    if (position < 0 || position >= n)
        return;
    for (int p = position; p + 1 < n; ++p)
        b.CustomTourSlot[p] = b.CustomTourSlot[p + 1];
    b.CustomTourSlot[n - 1] = 0;
    b.CustomTourCount = n - 1;
}
} // namespace

CTarnDisplay3Dlg::CTarnDisplay3Dlg(CWnd* parent, const std::string& name, int resourceId)
    : CRecordListPage(parent, name, resourceId, CTarnPolicy::Instance(), kPage)
{
}

int CTarnDisplay3Dlg::count() const
{
    // A count from a file never reaches past the slots.
    const TARN_SETTINGS_STRUCT* b = Block(*this);
    return b ? std::clamp(int(b->CustomTourCount), 0, kMaxEntries) : 0;
}

void CTarnDisplay3Dlg::BindOtherControls()
{
    AddCaption(IDC_TARN_HEADING, IDS_CUSTOM_TOUR);
    AddCaption(IDC_TARN_ORDER_HEADING, IDS_CUSTOM_TOUR_ORDER);
    AddCaption(IDC_TARN_ADDED_CAPTION, IDS_SCENES_ADDED);
    AddCaption(IDC_TARN_AVAILABLE_CAPTION, IDS_SCENES_AVAILABLE);
    AddPushButton(IDC_TARN_SCENES_DOWNLOAD, IDS_DOWNLOAD_AVAILABLE_SCENES);
    m_tourList = std::make_unique<CListBoxWrapper>();
    m_availableList = std::make_unique<CListBoxWrapper>();
    m_tourList->Attach(IDC_TARN_TOUR_LIST, this);
    m_availableList->Attach(IDC_TARN_AVAILABLE_LIST, this);
    struct Picture
    {
        UINT id, bitmap, tip;
    };
    for (const Picture& p : {Picture{IDC_TARN_ADD, IDB_TOUR_ADD_374, 2014},
                             Picture{IDC_TARN_REMOVE, IDB_TOUR_REMOVE_375, 2015},
                             Picture{IDC_TARN_UP, IDB_TOUR_UP_317, 0}, Picture{IDC_TARN_DOWN, IDB_TOUR_DOWN_318, 0}}) {
        CButtonWrapper& b = AddPushButton(p.id, 0);
        if (b.Ctrl())
            b.Ctrl()->SetPictureFrame(int(p.bitmap));
        if (p.tip)
            b.SetToolTip(p.tip);
    }
    AddPushButton(IDC_TARN_CLEAR, IDS_CLEAR);
    AddPushButton(IDC_TARN_DOWNLOAD, IDS_DOWNLOAD);
    AddPushButton(IDC_TARN_UPLOAD, IDS_UPLOAD);
    AddPushButton(IDC_TARN_RESET, IDS_RESET_2);
}

void CTarnDisplay3Dlg::ShowRecords(bool busy)
{
    // The worker reads and writes the same order: nothing of it is edited meanwhile.
    const bool available = tourAvailable(*this);
    for (UINT id : kButtons)
        EnableControl(id, available && !busy);
    EnableControl(IDC_TARN_DISPLAY3_SELECT, available && !busy);
    if (m_tourList)
        m_tourList->Enable(!busy);
    if (m_availableList)
        m_availableList->Enable(!busy);
    if (busy)
        return;
    // A model without the custom tour shows a greyed tick; the lists stay empty.
    if (CCheckboxWrapper* box = SelectBox(IDC_TARN_DISPLAY3_SELECT))
        box->SetCheck(!available || (SelectFlags() && SelectFlags()[TarnFlag::CustomTour] != 0));
    if (!available)
        return;
    fillAvailableList();
    fillTourList();
}

void CTarnDisplay3Dlg::fillAvailableList()
{
    const TARN_SETTINGS_STRUCT* b = Block(*this);
    CKLTListBox* list = m_availableList ? m_availableList->Ctrl() : nullptr;
    // Online the dome's stored scenes are known once the scenes have been read.
    if (!b || !list || (Online() && b->ScenesRead == 0))
        return;
    CKLTListItem* chosen = list->GetSelectedItem();
    const int scene = chosen ? int(chosen->GetItemData()) : 0;
    list->ResetContent();
    const int scenes = Caps().holmZ41Tessel ? tarn::kVezododScenes : tarn::kScenes;
    CKLTListItem* last = nullptr;
    for (const tarnalarm::Item& item : tarnalarm::StoredScenes(*b, scenes)) {
        last = list->CreateItem(last);
        last->SetItemData(item.data);
        list->SetItemText(last, item.text.c_str());
    }
    if (scene)
        SelectAvailable(scene);
}

void CTarnDisplay3Dlg::fillTourList()
{
    const TARN_SETTINGS_STRUCT* b = Block(*this);
    CKLTListBox* list = m_tourList ? m_tourList->Ctrl() : nullptr;
    if (!b || !list)
        return;
    list->ResetContent();
    m_positions.clear();
    CKLTListItem* last = nullptr;
    for (int p = 0; p < count(); ++p) {
        const int scene = b->CustomTourSlot[p];
        if (!validScene(scene))
            continue;
        last = list->CreateItem(last);
        list->SetItemText(last, tarnalarm::SceneText(*b, scene).c_str());
        m_positions.push_back(p);
    }
}

int CTarnDisplay3Dlg::selectedEntry()
{
    CKLTListBox* list = m_tourList ? m_tourList->Ctrl() : nullptr;
    CKLTListItem* item = list ? list->GetSelectedItem() : nullptr;
    return item ? m_tourList->GetItemIndex(item) : -1;
}

void CTarnDisplay3Dlg::selectEntry(int listIndex)
{
    CKLTListBox* list = m_tourList ? m_tourList->Ctrl() : nullptr;
    if (!list || listIndex < 0 || listIndex >= list->GetCount())
        return;
    CKLTListItem* item = list->GetItem(listIndex);
    list->SetSelected(item, TRUE);
    list->EnsureVisible(item);
}

void CTarnDisplay3Dlg::SelectAvailable(int scene)
{
    if (!m_availableList || !m_availableList->Ctrl())
        return;
    if (CKLTListItem* item = m_availableList->FindItemByData(scene))
        m_availableList->Ctrl()->SetSelected(item, TRUE);
}

void CTarnDisplay3Dlg::addScene()
{
    TARN_SETTINGS_STRUCT* b = Block(*this);
    CKLTListBox* available = m_availableList ? m_availableList->Ctrl() : nullptr;
    CKLTListItem* item = available ? available->GetSelectedItem() : nullptr;
    if (!b || !item)
        return;
    if (count() >= kMaxEntries) {
        PageMessageDialog(View(), 0, kMessageButtonsOk, IDS_NEW_SCENE_CANNOT_BE_ADDED_SCENE, CString(), 0);
        return;
    }
    // Before the entry chosen, which stays chosen; at the end without one.
    const int chosen = selectedEntry();
    const int position = chosen >= 0 && chosen < int(m_positions.size()) ? m_positions[size_t(chosen)] : count();
    insertTourEntry(*b, position, int(item->GetItemData()));
    fillTourList();
    selectEntry(chosen >= 0 ? chosen + 1 : int(m_positions.size()) - 1);
    if (chosen < 0)
        if (CKLTListBox* list = m_tourList->Ctrl())
            list->SetSelected(list->GetSelectedItem(), FALSE);
    MarkModifiedOffline();
}

void CTarnDisplay3Dlg::removeScene()
{
    TARN_SETTINGS_STRUCT* b = Block(*this);
    const int chosen = selectedEntry();
    if (!b || chosen < 0 || chosen >= int(m_positions.size()))
        return;
    removeTourEntry(*b, m_positions[size_t(chosen)]);
    fillTourList();
    // The entry that followed is chosen now; none when the last one went.
    selectEntry(chosen);
    MarkModifiedOffline();
}

void CTarnDisplay3Dlg::moveScene(bool up)
{
    TARN_SETTINGS_STRUCT* b = Block(*this);
    const int n = int(m_positions.size());
    const int d = selectedEntry();
    const int other = up ? d - 1 : d + 1;
    if (!b || n < 2 || d < 0 || other < 0 || other >= n)
        return;
    std::swap(b->CustomTourSlot[m_positions[size_t(d)]], b->CustomTourSlot[m_positions[size_t(other)]]);
    fillTourList();
    selectEntry(other);
    MarkModifiedOffline();
}

bool CTarnDisplay3Dlg::mayTransfer(UINT notSelected)
{
    IPageSession* s = View();
    UINT refusal = 0;
    if (!s || !s->IsOnline() || !(Online() || s->OnlineMatchesOffline()))
        refusal = IDS_THERE_IS_NO_COMPATIBLE_DEVICE;
    else if (notSelected && !Online() && !(SelectFlags() && SelectFlags()[TarnFlag::CustomTour] == 1))
        refusal = notSelected;
    if (refusal)
        PageMessageDialog(s, 0, kMessageButtonsOk, refusal, CString(), 0);
    return refusal == 0;
}

void CTarnDisplay3Dlg::resetTour()
{
    TARN_SETTINGS_STRUCT* b = Block(*this);
    // The order shown goes only when the dome's went: a refused reset leaves both as they were.
    if (!b || !View() || !CTarnTransfers(Image()).ResetTarnCustomTour())
        return;
    b->CustomTourCount = 0;
    fillTourList();
}

void CTarnDisplay3Dlg::OnQuestionAnswer(int tag, int button)
{
    if (tag == kResetTag && button == kYes)
        resetTour();
}

LRESULT CTarnDisplay3Dlg::OnSettingChanged(UINT controlId, LPARAM value)
{
    if (!Block(*this))
        return 0;
    // The box, and anything while the worker reads and writes the same order: the engine's.
    if (DeviceBusy() || std::find(std::begin(kButtons), std::end(kButtons), controlId) == std::end(kButtons))
        return CRecordListPage::OnSettingChanged(controlId, value);
    switch (controlId) {
    case IDC_TARN_ADD: addScene(); break;
    case IDC_TARN_REMOVE: removeScene(); break;
    case IDC_TARN_UP: moveScene(true); break;
    case IDC_TARN_DOWN: moveScene(false); break;
    case IDC_TARN_CLEAR:
        Block(*this)->CustomTourCount = 0;
        fillTourList();
        MarkModifiedOffline();
        break;
    case IDC_TARN_SCENES_DOWNLOAD:
        if (mayTransfer(0))
            StartDownload(kOpDownloadScenes, kAllRecords, kScenesTimer);
        break;
    case IDC_TARN_UPLOAD:
        // An empty order is not written: Reset clears the dome's tour.
        if (mayTransfer(IDS_PLEASE_SELECT_CUSTOM_TOUR_ORDER_TO_2) && count() >= 1)
            View()->RequestWorkerOperation(kOpUploadTour, kAllRecords);
        break;
    case IDC_TARN_DOWNLOAD:
        // The order shown stays until a download has read the dome's.
        if (mayTransfer(IDS_PLEASE_SELECT_CUSTOM_TOUR_ORDER_TO))
            StartDownload(kOpDownloadTour, kAllRecords, kTourTimer);
        break;
    case IDC_TARN_RESET:
        if (mayTransfer(IDS_PLEASE_SELECT_CUSTOM_TOUR_TO_BE))
            AskQuestion(IDS_DO_YOU_WANT_TO_RESET_CUSTOM_TOUR, kResetTag, 1);
        break;
    default: break;
    }
    return 0;
}

void CTarnDisplay3Dlg::WriteReportLines(ReportContext& context)
{
    const TARN_SETTINGS_STRUCT* b = Block(*this);
    if (!b)
        return;
    PrintTableHead(context, IDS_CUSTOM_TOUR, IDS_SCENE_2, IDS_TITLE_2);
    for (int p = 0; p < count(); ++p) {
        // An entry that names no scene of the block, or a scene the dome has not stored, is left
        // out; the numbers keep the tour positions. A title keeps its leading blanks here.
        const int scene = b->CustomTourSlot[p];
        if (!validScene(scene) || b->SceneStored[scene - 1] == 0)
            continue;
        CString text = devicetext::Show(b->SceneTitle[scene - 1]);
        if (text.IsEmpty())
            text = tarnalarm::SceneText(*b, scene);
        Print(context, "%d$t%s$n", p + 1, EscapeMarkup(text).c_str());
    }
}

REGISTER_PAGE_CLASS(CTarnDisplay3Dlg);
