#include "pages/tarn/TarnDisplay2Dlg.h"

#include "binding/tarn/TarnTransfers.h"
#include "core/MessageDialogs.h"
#include "pages-zrv/report/ReportMarkup.h"
#include "pages/PageFactory.h"
#include "pages/PageServices.h"
#include "platform/DeviceText.h"
#include "session/ConfigImage.h"
#include "session/DeviceSession.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

namespace {
using D2 = CTarnDisplay2Dlg;

// Worker operations of the tables.
constexpr int kOpUploadScenes = 4, kOpDownloadScenes = 5;
constexpr int kOpUploadSectors = 6, kOpDownloadSectors = 7;
constexpr int kOpUploadEightSectors = 15, kOpDownloadEightSectors = 16;
constexpr int kLumo = 13;
constexpr int kEightSectors = 8;
constexpr int kMessageWarning = 1;
constexpr UINT kYesText = 787, kNoText = 788;
constexpr UINT kBlankedText = 316, kNotBlankedText = 317, kNotApplicableText = 2308;

bool tarnDomeType(int type) { return type == 3 || type == 13 || type == 17 || type == 22 || type == 23 || type == 27; }

std::string key(const char* setting, int number)
{
    char k[48];
    std::snprintf(k, sizeof k, "%s%d", setting, number);
    return k;
}

// A title as the report prints it: its characters, every "$" doubled by the markup escape.
std::string reportTitle(const char (&field)[tarn::kTitleSize]) { return EscapeMarkup(devicetext::Show(field)).str(); }

const UINT kValueControls[] = {D2::kScene,  D2::kSceneTitle,  D2::kInTourYes, D2::kInTourNo,
                               D2::kSector, D2::kSectorTitle, D2::kBlanking};
const UINT kSelectBoxes[] = {D2::kSceneTitleSelect, D2::kInTourSelect, D2::kSectorTitleSelect, D2::kBlankingSelect};
const UINT kTransferButtons[] = {D2::kSceneDownload, D2::kSceneUpload, D2::kSectorDownload, D2::kSectorUpload};
} // namespace

CTarnDisplay2Dlg::CTarnDisplay2Dlg(CWnd* parent, const std::string& name, int resourceId)
    : CTarnPage(parent, name, resourceId)
{
}

int CTarnDisplay2Dlg::SceneCount() const
{
    CDeviceSession* s = Session();
    int count = s && s->IsHolmZ41Type27() ? tarn::kVezododScenes : tarn::kScenes;
    ConfigEntry entry;
    if (s && s->GetConfigEntry("Prepositions", entry))
        count = int(entry.MaximumValue);
    // A table entry outside the block's scenes leads neither the slider nor the report past them.
    return std::clamp(count, 1, tarn::kScenes);
}

int CTarnDisplay2Dlg::sectorDeviceType() const
{
    CDeviceSession* s = Session();
    if (!s)
        return 0;
    if (s->IsOnline() && tarnDomeType(s->GetOnlineDeviceType()))
        return s->GetOnlineDeviceType();
    // No Tarn dome connected: the configuration's own type names the count.
    return Image().DeviceType(Online());
}

int CTarnDisplay2Dlg::SectorCount() const { return sectorDeviceType() == kLumo ? kEightSectors : tarn::kSectors; }

int CTarnDisplay2Dlg::GetSceneIndex()
{
    CSliderEditWrapper* w = Slider(kScene);
    return std::clamp((w ? w->GetPos() : 1) - 1, 0, SceneCount() - 1);
}

int CTarnDisplay2Dlg::GetSectorIndex()
{
    CSliderEditWrapper* w = Slider(kSector);
    return std::clamp((w ? w->GetPos() : 1) - 1, 0, SectorCount() - 1);
}

void CTarnDisplay2Dlg::BindOtherControls()
{
    AddCaption(kSceneHeading, 308);
    AddCaption(kSceneNumberCaption, 309);
    AddCaption(kSceneTitleCaption, 310);
    AddCaption(kInTourCaption, 311);
    AddCaption(kSectorHeading, 312);
    AddCaption(kSectorNumberCaption, 313);
    AddCaption(kSectorTitleCaption, 314);
    AddCaption(kBlankingCaption, 315);

    AddSlider(kScene, 1, SceneCount());
    for (UINT id : {kSceneTitle, kSectorTitle}) {
        CEditWrapper& edit = AddEdit(id);
        if (edit.Ctrl()) {
            edit.Ctrl()->SetMaxLength(tarn::kTitleSize - 1);
            edit.Ctrl()->SetAlignment(2);
        }
    }
    AddOnOff(kInTourYes, kYesText);
    AddOnOff(kInTourNo, kNoText);
    AddSlider(kSector, 1, SectorCount());
    CComboWrapper& blanking = AddList(kBlanking, {});
    blanking.AddFormatted(kNotBlankedText, 0);
    blanking.AddFormatted(kBlankedText, 1);
    for (UINT box : kSelectBoxes)
        AddCheckbox(box);
    AddPushButton(kSceneDownload, 883);
    AddPushButton(kSceneUpload, 882);
    AddPushButton(kSectorDownload, 883);
    AddPushButton(kSectorUpload, 882);
    for (UINT id : {kScene, kSector})
        if (CSliderEditWrapper* w = Slider(id); w && w->Ctrl())
            w->Ctrl()->SetPos(1);
}

BOOL CTarnDisplay2Dlg::OnInitDialog()
{
    const BOOL result = CTarnPage::OnInitDialog();
    m_bBusySeen = false;
    SetTimer(kPageWorkerTimer, kPageWorkerPollMs);
    // A download started while the page was shown before and not yet seen to end.
    if (m_nTransferTimer)
        SetTimer(m_nTransferTimer, kPageWorkerPollMs);
    return result;
}

void CTarnDisplay2Dlg::UpdateControlLayout()
{
    CTarnPage::UpdateControlLayout();
    UpdateSceneControls();
    UpdateSectorControls();
    const bool offline = !Online();
    ShowControl(kSceneUpload, offline);
    ShowControl(kSectorUpload, offline);
    ShowControl(kSelectCaptionId, offline);
    for (UINT box : kSelectBoxes)
        ShowControl(box, offline);
    if (m_bBusySeen)
        setBusyControls(false);
}

void CTarnDisplay2Dlg::applyEntry(const char* setting, int number, std::initializer_list<UINT> controls, UINT box,
                                  int flag)
{
    ConfigEntry entry;
    const bool found = Session() && Session()->GetConfigEntry(number > 0 ? key(setting, number).c_str() : setting, entry);
    const bool available = !found || entry.State != 0;
    if (found) {
        for (UINT id : controls)
            EnableControl(id, available);
        EnableControl(box, available);
    }
    // A setting the model switches off shows a greyed tick.
    if (CCheckboxWrapper* w = SelectBox(box))
        w->SetCheck(!available || (SelectFlags() && SelectFlags()[flag] != 0));
}

void CTarnDisplay2Dlg::UpdateSceneControls()
{
    if (!m_hWnd || !SettingsArea())
        return;
    const TARN_SETTINGS_STRUCT& b = SettingsArea()->Tarn;
    const int i = GetSceneIndex();
    const int k = i + 1;
    if (CEditWrapper* edit = Edit(kSceneTitle); edit && edit->Ctrl())
        edit->Ctrl()->SetText(devicetext::Show(b.SceneTitle[i]));
    if (CRadioButtonWrapper* w = Button(kInTourYes))
        w->SetCheck(b.SceneInTour[i] != 0);
    if (CRadioButtonWrapper* w = Button(kInTourNo))
        w->SetCheck(b.SceneInTour[i] == 0);
    applyEntry("SceneTitle", k, {kSceneTitle}, kSceneTitleSelect, TarnFlag::SceneTitle + i);
    applyEntry("SceneInTour", k, {kInTourYes, kInTourNo}, kInTourSelect, TarnFlag::SceneInTour + i);
    if (Online()) {
        // Online the table shows the dome's titles only once it has been read whole.
        const bool read = b.ScenesRead == 1;
        for (UINT id : {kScene, kSceneTitle, kInTourYes, kInTourNo})
            EnableControl(id, read);
        EnableControl(kSceneDownload, !read);
    }
}

void CTarnDisplay2Dlg::UpdateSectorControls()
{
    if (!m_hWnd || !SettingsArea())
        return;
    const TARN_SETTINGS_STRUCT& b = SettingsArea()->Tarn;
    const int j = GetSectorIndex();
    const int k = j + 1;
    if (CEditWrapper* edit = Edit(kSectorTitle); edit && edit->Ctrl())
        edit->Ctrl()->SetText(devicetext::Show(b.SectorTitle[j]));
    applyEntry("SectorTitle", k, {kSectorTitle}, kSectorTitleSelect, TarnFlag::SectorTitle + j);
    const bool noBlanking = Session() && Session()->IsHolmZ41Type27();
    ConfigEntry all;
    const bool allFound = Session() && Session()->GetConfigEntry("SectorBlanking", all);
    if (noBlanking) {
        for (UINT id : {kBlanking, kBlankingSelect, kBlankingCaption})
            EnableControl(id, false);
    } else {
        if (CComboWrapper* w = List(kBlanking); w && w->Ctrl()) {
            if (b.SectorBlanking[j] == 0 || b.SectorBlanking[j] == 1)
                w->Ctrl()->SelectByItemData(b.SectorBlanking[j]);
            else
                w->Ctrl()->ClearSelection();  // a value neither item stands for
        }
        if (allFound)
            applyEntry("SectorBlanking", 0, {kBlanking}, kBlankingSelect, TarnFlag::SectorBlanking + j);
        else
            applyEntry("SectorBlanking", k, {kBlanking}, kBlankingSelect, TarnFlag::SectorBlanking + j);
    }
    if (Online()) {
        const bool read = b.SectorsRead == 1;
        EnableControl(kSector, read);
        EnableControl(kSectorTitle, read);
        if (!noBlanking)
            EnableControl(kBlanking, read && (!allFound || all.State != 0));
        EnableControl(kSectorDownload, !read);
    }
}

void CTarnDisplay2Dlg::message(UINT textId, bool warning)
{
    PageMessageDialog(Session(), warning ? kMessageWarning : 0, kMessageButtonsOk, textId, CString(), 0);
}

void CTarnDisplay2Dlg::StartUpload(int table)
{
    CDeviceSession* s = Session();
    if (!s || !s->IsOnline()) {
        message(815, false);
        return;
    }
    if (Online() || !s->OnlineMatchesOffline()) {
        message(817, true);
        return;
    }
    CTarnTransfers transfers(Image());
    if (table == 0) {
        if (!transfers.AnyTarnPrepositionSelected())
            message(821, false);
        else
            s->RequestWorkerOperation(kOpUploadScenes, 0);
        return;
    }
    if (!transfers.AnyTarnSectorSelected())
        message(823, false);
    else
        s->RequestWorkerOperation(s->GetOnlineDeviceType() == kLumo ? kOpUploadEightSectors : kOpUploadSectors, 0);
}

void CTarnDisplay2Dlg::StartDownload(int table)
{
    CDeviceSession* s = Session();
    if (!s || !s->IsOnline()) {
        message(815, false);
        return;
    }
    if (!Online() && !s->OnlineMatchesOffline()) {
        message(817, true);
        return;
    }
    CTarnTransfers transfers(Image());
    if (!Online()) {
        const bool any = table == 0 ? transfers.AnyTarnPrepositionSelected() : transfers.AnyTarnSectorSelected();
        if (!any) {
            message(table == 0 ? 822 : 824, false);
            return;
        }
    }
    const int all = Online() ? 1 : 0;
    if (table == 0)
        s->RequestWorkerOperation(kOpDownloadScenes, all);
    else
        s->RequestWorkerOperation(s->GetOnlineDeviceType() == kLumo ? kOpDownloadEightSectors : kOpDownloadSectors, all);
    // A pending download of the other table keeps its own timer running; this one is remembered.
    m_nTransferTimer = table == 0 ? kScenesTimer : kSectorsTimer;
    if (m_hWnd)
        SetTimer(m_nTransferTimer, kPageWorkerPollMs);
}

void CTarnDisplay2Dlg::setBusyControls(bool enable)
{
    // The worker reads and writes the same titles, values and Select flags: nothing of them is
    // edited meanwhile, in either view.
    for (UINT id : kTransferButtons)
        EnableControl(id, enable);
    for (UINT id : kValueControls)
        EnableControl(id, enable);
    for (UINT id : kSelectBoxes)
        EnableControl(id, enable);
}

void CTarnDisplay2Dlg::OnOtherTimer(UINT_PTR timerId)
{
    const bool busy = DeviceBusy();
    if (timerId == kPageWorkerTimer) {
        if (busy && !m_bBusySeen) {
            m_bBusySeen = true;
            setBusyControls(false);
        } else if (!busy && m_bBusySeen) {
            m_bBusySeen = false;
            setBusyControls(true);
            UpdateSceneControls();
            UpdateSectorControls();
        }
        return;
    }
    if (timerId != kScenesTimer && timerId != kSectorsTimer)
        return;
    if (busy)
        return;
    UpdateSceneControls();
    UpdateSectorControls();
    // The timer that fired ends, whichever download was started last.
    if (m_hWnd)
        KillTimer(timerId);
    if (m_nTransferTimer == timerId)
        m_nTransferTimer = 0;
}

void CTarnDisplay2Dlg::storeTitle(UINT controlId)
{
    TARN_SETTINGS_STRUCT& b = SettingsArea()->Tarn;
    const bool scene = controlId == kSceneTitle;
    const int index = scene ? GetSceneIndex() : GetSectorIndex();
    char (&field)[tarn::kTitleSize] = scene ? b.SceneTitle[index] : b.SectorTitle[index];
    CString typed;
    if (CEditWrapper* edit = Edit(controlId))
        edit->GetEditText(typed);
    std::string bytes;
    if (!devicetext::FromTyped(typed, bytes)) {
        // A character the dome's code page cannot hold: the field keeps its title.
        if (Session())
            Session()->PostStatusLine(LoadStringById(scene ? 310 : 314) + ": " + devicetext::FirstUnheldCharacter(typed), false);
    } else {
        char title[tarn::kTitleSize] = {};
        std::memcpy(title, bytes.data(), std::min(bytes.size(), std::size_t(tarn::kTitleSize - 1)));
        char previous[tarn::kTitleSize];
        std::memcpy(previous, field, sizeof previous);
        std::memcpy(field, title, sizeof title);
        if (Online()) {
            CTarnTransfers transfers(Image());
            const bool ok = scene ? transfers.UploadTarnSceneTitle(index, title) : transfers.UploadTarnSectorTitle(index, title);
            // A title the dome refused is not shown as if it held it.
            if (!ok)
                std::memcpy(field, previous, sizeof previous);
        }
    }
    if (CEditWrapper* edit = Edit(controlId); edit && edit->Ctrl())
        edit->Ctrl()->SetText(devicetext::Show(field));
}

void CTarnDisplay2Dlg::setInTour(bool yes)
{
    TARN_SETTINGS_STRUCT& b = SettingsArea()->Tarn;
    const int i = GetSceneIndex();
    const std::int32_t previous = b.SceneInTour[i];
    b.SceneInTour[i] = yes ? 1 : 0;
    if (Online()) {
        CTarnTransfers transfers(Image());
        int value = b.SceneInTour[i];
        // A refused write leaves the dome's value: the page shows the one it had.
        if (!transfers.UploadTarnSceneInTour(i, &value))
            b.SceneInTour[i] = previous;
    }
    if (CRadioButtonWrapper* w = Button(kInTourYes))
        w->SetCheck(b.SceneInTour[i] != 0);
    if (CRadioButtonWrapper* w = Button(kInTourNo))
        w->SetCheck(b.SceneInTour[i] == 0);
}

LRESULT CTarnDisplay2Dlg::OnSettingChanged(UINT controlId, LPARAM value)
{
    (void)value;
    if (!SettingsArea())
        return 0;
    switch (controlId) {
    case kSceneDownload: StartDownload(0); return 0;
    case kSceneUpload: StartUpload(0); return 0;
    case kSectorDownload: StartDownload(1); return 0;
    case kSectorUpload: StartUpload(1); return 0;
    case kScene: UpdateSceneControls(); return 0;
    case kSector: UpdateSectorControls(); return 0;
    default: break;
    }
    if (DeviceBusy()) {
        // The worker owns the fields and the line: the page shows the block again.
        UpdateSceneControls();
        UpdateSectorControls();
        return 0;
    }
    TARN_SETTINGS_STRUCT& b = SettingsArea()->Tarn;
    const int i = GetSceneIndex();
    const int j = GetSectorIndex();
    bool changed = true;
    switch (controlId) {
    case kSceneTitle:
    case kSectorTitle: storeTitle(controlId); break;
    case kInTourYes: setInTour(true); break;
    case kInTourNo: setInTour(false); break;
    case kBlanking: {
        CComboWrapper* list = List(kBlanking);
        const int position = list ? list->GetCurSel() : -1;
        if (position < 0)
            return 0;
        const std::int32_t previous = b.SectorBlanking[j];
        b.SectorBlanking[j] = position;
        if (Online()) {
            CTarnTransfers transfers(Image());
            int written = position;
            if (!transfers.UploadTarnSectorBlanking(j, &written))
                b.SectorBlanking[j] = previous;
            UpdateSectorControls();
        }
        break;
    }
    case kSceneTitleSelect:
    case kInTourSelect:
    case kSectorTitleSelect:
    case kBlankingSelect: {
        const int flag = controlId == kSceneTitleSelect ? TarnFlag::SceneTitle + i
                         : controlId == kInTourSelect   ? TarnFlag::SceneInTour + i
                         : controlId == kSectorTitleSelect ? TarnFlag::SectorTitle + j
                                                           : TarnFlag::SectorBlanking + j;
        CCheckboxWrapper* box = SelectBox(controlId);
        if (SelectFlags() && box)
            SelectFlags()[flag] = box->GetCheck() ? 1 : 0;
        break;
    }
    default: changed = false; break;
    }
    // Offline an edit is a change of the configuration, to be saved like any other.
    if (changed && !Online())
        MarkModified();
    return 0;
}

void CTarnDisplay2Dlg::WriteReportLines(ReportContext& context)
{
    const TARN_SETTINGS_STRUCT& b = SettingsArea()->Tarn;
    Print(context, "%r$n", 308);
    Print(context, "$T(125,327,330,630,830)");
    Print(context, "$K(3)");
    Print(context, "$U%r$t%r$t%r%s", 309, 310, 311, context.pageHeadingEnd.c_str());
    for (int k = 1; k <= SceneCount(); ++k)
        Print(context, "%d$t%s$t%r$n", k, reportTitle(b.SceneTitle[k - 1]).c_str(),
              int(b.SceneInTour[k - 1] != 0 ? kYesText : kNoText));
    Print(context, "$k");
    Print(context, "$K(2)");
    Print(context, "%s", context.detailTabStops.c_str());
    Print(context, "%r$n", 312);
    Print(context, "$T(125,327,330,630,830)");
    Print(context, "$K(3)");
    Print(context, "$U%r$t%r$t%r%s", 313, 314, 315, context.pageHeadingEnd.c_str());
    CDeviceSession* s = Session();
    ConfigEntry all;
    const bool allFound = s && s->GetConfigEntry("SectorBlanking", all);
    for (int k = 1; k <= SectorCount(); ++k) {
        bool available = true;
        if (allFound) {
            available = all.State != 0;
        } else {
            ConfigEntry one;
            if (s && s->GetConfigEntry(key("SectorBlanking", k).c_str(), one))
                available = one.State != 0;
        }
        const UINT text = !available ? kNotApplicableText : b.SectorBlanking[k - 1] != 0 ? kBlankedText : kNotBlankedText;
        Print(context, "%d$t%s$t%s$n", k, reportTitle(b.SectorTitle[k - 1]).c_str(),
              EscapeMarkup(LoadStringById(text)).c_str());
    }
}

void CTarnDisplay2Dlg::WriteReportTail(ReportContext& context) { Print(context, "$k"); }

REGISTER_PAGE_CLASS(CTarnDisplay2Dlg);
