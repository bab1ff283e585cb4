#include "pages/tarn/TarnDisplay3Dlg.h"

#include "binding/tarn/TarnTransfers.h"
#include "core/MessageDialogs.h"
#include "pages-zrv/report/ReportMarkup.h"
#include "pages/PageFactory.h"
#include "pages/PageServices.h"
#include "platform/DeviceText.h"
#include "resources/ResourceIds.h"
#include "session/ConfigImage.h"
#include "session/DeviceSession.h"

#include <algorithm>

namespace {
using D3 = CTarnDisplay3Dlg;

constexpr int kOpDownloadScenes = 5, kOpUploadTour = 9, kOpDownloadTour = 10;
constexpr int kMessageWarning = 1;
constexpr int kYesNoButtons = 4;
constexpr int kYes = 6;
constexpr UINT kSceneText = 308;

bool validScene(int scene) { return scene >= 1 && scene <= tarn::kScenes; }

const UINT kButtons[] = {D3::kAdd,    D3::kRemove, D3::kClear,  D3::kUp, D3::kDown,
                         D3::kDownload, D3::kReset, D3::kUpload, D3::kScenesDownload};
} // namespace

CTarnDisplay3Dlg::CTarnDisplay3Dlg(CWnd* parent, const std::string& name, int resourceId)
    : CTarnPage(parent, name, resourceId)
{
}

TARN_SETTINGS_STRUCT* CTarnDisplay3Dlg::block() const { return SettingsArea() ? &SettingsArea()->Tarn : nullptr; }

int CTarnDisplay3Dlg::count() const
{
    // A count from a file never reaches past the slots.
    return block() ? std::clamp(int(block()->CustomTourCount), 0, kMaxEntries) : 0;
}

CString CTarnDisplay3Dlg::SceneText(const TARN_SETTINGS_STRUCT& b, int scene)
{
    if (validScene(scene)) {
        std::string title = devicetext::Show(b.SceneTitle[scene - 1]).str();
        title.erase(0, title.find_first_not_of(' ') == std::string::npos ? title.size() : title.find_first_not_of(' '));
        if (!title.empty())
            return CString(title.c_str());
    }
    CString text;
    text.Format("%s %d", LoadStringById(kSceneText).c_str(), scene);
    return text;
}

void CTarnDisplay3Dlg::InsertTourEntry(TARN_SETTINGS_STRUCT& b, int d, int s)
{
    const int n = std::clamp(int(b.CustomTourCount), 0, kMaxEntries);
    if (n >= kMaxEntries)
        return;
    d = std::clamp(d, 0, n);
    for (int p = n; p > d; --p)
        b.CustomTourSlot[p] = b.CustomTourSlot[p - 1];
    b.CustomTourSlot[d] = s;
    b.CustomTourCount = n + 1;
}

void CTarnDisplay3Dlg::RemoveTourEntry(TARN_SETTINGS_STRUCT& b, int position)
{
    const int n = std::clamp(int(b.CustomTourCount), 0, kMaxEntries);
    if (position < 0 || position >= n)
        return;
    for (int p = position; p + 1 < n; ++p)
        b.CustomTourSlot[p] = b.CustomTourSlot[p + 1];
    b.CustomTourSlot[n - 1] = 0;
    b.CustomTourCount = n - 1;
}

void CTarnDisplay3Dlg::SwapTourEntries(TARN_SETTINGS_STRUCT& b, int a, int c)
{
    if (a < 0 || c < 0 || a >= kMaxEntries || c >= kMaxEntries)
        return;
    std::swap(b.CustomTourSlot[a], b.CustomTourSlot[c]);
}

void CTarnDisplay3Dlg::BindOtherControls()
{
    AddCaption(kHeading, 2012);
    AddCaption(kOrderHeading, 2330);
    AddCaption(kAddedCaption, 2332);
    AddCaption(kAvailableCaption, 2333);
    AddPushButton(kScenesDownload, 2331);
    m_tourList = std::make_unique<CListBoxWrapper>();
    m_availableList = std::make_unique<CListBoxWrapper>();
    m_tourList->Attach(kTourList, this);
    m_availableList->Attach(kAvailableList, this);
    struct Picture
    {
        UINT id, bitmap, tip;
    };
    for (const Picture& p : {Picture{kAdd, IDB_TOUR_ADD_374, 2014}, Picture{kRemove, IDB_TOUR_REMOVE_375, 2015},
                             Picture{kUp, IDB_TOUR_UP_317, 0}, Picture{kDown, IDB_TOUR_DOWN_318, 0}}) {
        CButtonWrapper& b = AddPushButton(p.id, 0);
        if (b.Ctrl())
            b.Ctrl()->SetPictureFrame(int(p.bitmap));
        if (p.tip)
            b.SetToolTip(p.tip);
    }
    AddPushButton(kClear, 2304);
    AddPushButton(kDownload, 883);
    AddPushButton(kUpload, 882);
    AddPushButton(kReset, 2049);
    AddCheckbox(kSelect);
}

BOOL CTarnDisplay3Dlg::OnInitDialog()
{
    const BOOL result = CTarnPage::OnInitDialog();
    m_bBusySeen = false;
    if (TourAvailable()) {
        SetTimer(kPageWorkerTimer, kPageWorkerPollMs);
        if (m_nTransferTimer)
            SetTimer(m_nTransferTimer, kPageWorkerPollMs);
    }
    return result;
}

void CTarnDisplay3Dlg::applyEntry()
{
    const bool available = TourAvailable();
    for (UINT id : kButtons)
        if (id != kScenesDownload)
            EnableControl(id, available);
    EnableControl(kScenesDownload, available);
    EnableControl(kSelect, available);
    if (CCheckboxWrapper* box = SelectBox(kSelect))
        box->SetCheck(!available || (SelectFlags() && SelectFlags()[TarnFlag::CustomTour] != 0));
}

void CTarnDisplay3Dlg::UpdateControlLayout()
{
    CTarnPage::UpdateControlLayout();
    applyEntry();
    ShowControl(kSelectCaptionId, !Online());
    ShowControl(kSelect, !Online());
    if (!TourAvailable())
        return;  // the lists stay empty
    FillAvailableList();
    FillTourList();
    if (m_bBusySeen)
        enableAll(false);
}

void CTarnDisplay3Dlg::FillAvailableList()
{
    const TARN_SETTINGS_STRUCT* b = block();
    CKLTListBox* list = m_availableList ? m_availableList->Ctrl() : nullptr;
    if (!b || !list)
        return;
    // Online the dome's stored scenes are known once the scenes have been read.
    if (Online() && b->ScenesRead == 0)
        return;
    const int chosen = [&] {
        CKLTListItem* item = list->GetSelectedItem();
        return item ? int(item->GetItemData()) : 0;
    }();
    list->ResetContent();
    const int scenes = Session() && Session()->IsHolmZ41Type27() ? tarn::kVezododScenes : tarn::kScenes;
    CKLTListItem* last = nullptr;
    for (int i = 0; i < scenes; ++i) {
        if (b->SceneStored[i] == 0)
            continue;
        last = list->CreateItem(last);
        last->SetItemData(i + 1);
        list->SetItemText(last, SceneText(*b, i + 1).c_str());
    }
    if (chosen)
        SelectAvailable(chosen);
}

void CTarnDisplay3Dlg::FillTourList()
{
    const TARN_SETTINGS_STRUCT* b = block();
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
        list->SetItemText(last, SceneText(*b, scene).c_str());
        m_positions.push_back(p);
    }
}

int CTarnDisplay3Dlg::SelectedEntry()
{
    CKLTListBox* list = m_tourList ? m_tourList->Ctrl() : nullptr;
    CKLTListItem* item = list ? list->GetSelectedItem() : nullptr;
    return item ? m_tourList->GetItemIndex(item) : -1;
}

void CTarnDisplay3Dlg::SelectEntry(int listIndex)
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

void CTarnDisplay3Dlg::changed()
{
    // Offline the order is part of the configuration, to be saved like any other change.
    if (!Online())
        MarkModified();
}

void CTarnDisplay3Dlg::AddScene()
{
    TARN_SETTINGS_STRUCT* b = block();
    CKLTListBox* available = m_availableList ? m_availableList->Ctrl() : nullptr;
    CKLTListItem* item = available ? available->GetSelectedItem() : nullptr;
    if (!b || !item)
        return;
    const int scene = int(item->GetItemData());
    if (count() >= kMaxEntries) {
        PageMessageDialog(Session(), 0, kMessageButtonsOk, 2286, CString(), 0);
        return;
    }
    // Before the entry chosen, which stays chosen; at the end without one.
    const int chosen = SelectedEntry();
    const int position = chosen >= 0 && chosen < int(m_positions.size()) ? m_positions[size_t(chosen)] : count();
    InsertTourEntry(*b, position, scene);
    FillTourList();
    SelectEntry(chosen >= 0 ? chosen + 1 : int(m_positions.size()) - 1);
    if (chosen < 0)
        if (CKLTListBox* list = m_tourList->Ctrl())
            list->SetSelected(list->GetSelectedItem(), FALSE);
    changed();
}

void CTarnDisplay3Dlg::RemoveScene()
{
    TARN_SETTINGS_STRUCT* b = block();
    const int chosen = SelectedEntry();
    if (!b || chosen < 0 || chosen >= int(m_positions.size()))
        return;
    RemoveTourEntry(*b, m_positions[size_t(chosen)]);
    FillTourList();
    // The entry that followed is chosen now; none when the last one went.
    SelectEntry(chosen);
    changed();
}

void CTarnDisplay3Dlg::MoveScene(bool up)
{
    TARN_SETTINGS_STRUCT* b = block();
    const int n = int(m_positions.size());
    const int d = SelectedEntry();
    if (!b || n < 2 || d < 0)
        return;
    const int other = up ? d - 1 : d + 1;
    if (other < 0 || other >= n)
        return;
    SwapTourEntries(*b, m_positions[size_t(d)], m_positions[size_t(other)]);
    FillTourList();
    SelectEntry(other);
    changed();
}

void CTarnDisplay3Dlg::ClearTour()
{
    if (TARN_SETTINGS_STRUCT* b = block()) {
        b->CustomTourCount = 0;
        FillTourList();
        changed();
    }
}

bool CTarnDisplay3Dlg::transferAllowed()
{
    CDeviceSession* s = Session();
    if (s && s->IsOnline() && (Online() || s->OnlineMatchesOffline()))
        return true;
    PageMessageDialog(Session(), 0, kMessageButtonsOk, 815, CString(), 0);
    return false;
}

bool CTarnDisplay3Dlg::tourSelected(UINT textId)
{
    if (Online() || (SelectFlags() && SelectFlags()[TarnFlag::CustomTour] == 1))
        return true;
    PageMessageDialog(Session(), 0, kMessageButtonsOk, textId, CString(), 0);
    return false;
}

void CTarnDisplay3Dlg::StartScenesDownload()
{
    if (!transferAllowed())
        return;
    Session()->RequestWorkerOperation(kOpDownloadScenes, 1);
    m_nTransferTimer = kScenesTimer;
    if (m_hWnd)
        SetTimer(m_nTransferTimer, kPageWorkerPollMs);
}

void CTarnDisplay3Dlg::StartTourUpload()
{
    if (!transferAllowed() || !tourSelected(2306))
        return;
    // An empty order is not written: Reset clears the dome's tour.
    if (count() >= 1)
        Session()->RequestWorkerOperation(kOpUploadTour, 1);
}

void CTarnDisplay3Dlg::StartTourDownload()
{
    if (!transferAllowed() || !tourSelected(2305))
        return;
    // The order shown stays until a download has read the dome's.
    Session()->RequestWorkerOperation(kOpDownloadTour, 1);
    m_nTransferTimer = kTourTimer;
    if (m_hWnd)
        SetTimer(m_nTransferTimer, kPageWorkerPollMs);
}

void CTarnDisplay3Dlg::AskResetTour()
{
    if (!transferAllowed() || !tourSelected(2307))
        return;
    PageMessageDialog(Session(), m_hWnd, kMessageWarning, kYesNoButtons, 2050, CString(), kResetTag);
    if (HWND main = PageMainWindow(Session()))
        ::EnableWindow(main, FALSE);
    m_bQuestionOpen = true;
}

void CTarnDisplay3Dlg::ResetTour()
{
    TARN_SETTINGS_STRUCT* b = block();
    if (!b || !Session())
        return;
    CTarnTransfers transfers(Image());
    // The order shown goes only when the dome's went: a refused reset leaves both as they were.
    if (!transfers.ResetTarnCustomTour())
        return;
    b->CustomTourCount = 0;
    FillTourList();
}

void CTarnDisplay3Dlg::OnQuestionAnswer(int tag, int button)
{
    if (tag == kResetTag && button == kYes)
        ResetTour();
}

void CTarnDisplay3Dlg::enableAll(bool enable)
{
    for (UINT id : kButtons)
        EnableControl(id, enable);
    EnableControl(kSelect, enable);
    if (m_tourList)
        m_tourList->Enable(enable);
    if (m_availableList)
        m_availableList->Enable(enable);
}

void CTarnDisplay3Dlg::OnOtherTimer(UINT_PTR timerId)
{
    const bool busy = DeviceBusy();
    if (timerId == kPageWorkerTimer) {
        if (busy && !m_bBusySeen) {
            m_bBusySeen = true;
            enableAll(false);
        } else if (!busy && m_bBusySeen) {
            m_bBusySeen = false;
            enableAll(true);
            applyEntry();
        }
        return;
    }
    if ((timerId != kTourTimer && timerId != kScenesTimer) || busy)
        return;
    if (timerId == kScenesTimer)
        FillAvailableList();
    FillTourList();
    if (m_hWnd)
        KillTimer(timerId);
    if (m_nTransferTimer == timerId)
        m_nTransferTimer = 0;
}

LRESULT CTarnDisplay3Dlg::OnSettingChanged(UINT controlId, LPARAM value)
{
    (void)value;
    if (!block())
        return 0;
    if (controlId == kSelect) {
        if (CCheckboxWrapper* box = SelectBox(kSelect); box && SelectFlags())
            SelectFlags()[TarnFlag::CustomTour] = box->GetCheck() ? 1 : 0;
        if (!Online())
            MarkModified();
        return 0;
    }
    // The worker reads and writes the same order: no edit meanwhile.
    if (DeviceBusy())
        return 0;
    switch (controlId) {
    case kAdd: AddScene(); break;
    case kRemove: RemoveScene(); break;
    case kUp: MoveScene(true); break;
    case kDown: MoveScene(false); break;
    case kDownload: StartTourDownload(); break;
    case kUpload: StartTourUpload(); break;
    case kClear: ClearTour(); break;
    case kReset: AskResetTour(); break;
    case kScenesDownload: StartScenesDownload(); break;
    default: break;
    }
    return 0;
}

void CTarnDisplay3Dlg::WriteReport(ReportContext context)
{
    if (!TourAvailable())
        return;
    CTarnPage::WriteReport(context);
}

void CTarnDisplay3Dlg::WriteReportLines(ReportContext& context)
{
    const TARN_SETTINGS_STRUCT* b = block();
    if (!b)
        return;
    Print(context, "%r$n", 2012);
    Print(context, "$T(125,327,330,630,830)");
    Print(context, "$K(3)");
    Print(context, "$U%r$t%r%s", 309, 310, context.pageHeadingEnd.c_str());
    for (int p = 0; p < count(); ++p) {
        // An entry that names no scene of the block, or a scene the dome has not stored, is left
        // out; the numbers keep the tour positions.
        const int scene = b->CustomTourSlot[p];
        if (!validScene(scene) || b->SceneStored[scene - 1] == 0)
            continue;
        CString text = devicetext::Show(b->SceneTitle[scene - 1]);
        if (text.IsEmpty())
            text.Format("%s %d", LoadStringById(kSceneText).c_str(), scene);
        Print(context, "%d$t%s$n", p + 1, EscapeMarkup(text).c_str());
    }
}

void CTarnDisplay3Dlg::WriteReportTail(ReportContext& context) { Print(context, "$k"); }

REGISTER_PAGE_CLASS(CTarnDisplay3Dlg);
