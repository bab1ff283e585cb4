#include "pages/zephra/DomeDisplay2Dlg.h"

#include "pages-zrv/report/ReportMarkup.h"
#include "pages/PageFactory.h"
#include "pages/PageServices.h"
#include "platform/DeviceText.h"
#include "platform/win/Window.h"
#include "session/ConfigImage.h"
#include "session/DeviceSession.h"
#include "session/ModelSet.h"
#include "ui-klt/controls/KLTComboBox.h"
#include "ui-klt/controls/KLTEditBox.h"
#include "ui-klt/controls/KLTSliderEdit.h"
#include "core/MessageDialogs.h"

#include <algorithm>
#include <string>

using Page = CDomeDisplay2Dlg;

namespace {
constexpr UINT kSceneHeadingText = 308, kSceneLabelText = 309, kSceneTitleText = 310, kInTourText = 311,
               kSectorHeadingText = 312, kSectorLabelText = 313, kSectorTitleText = 314, kBlankingText = 315,
               kBlankedText = 316, kNotBlankedText = 317, kYesText = 787, kNoText = 788, kUploadText = 882,
               kDownloadText = 883;
constexpr UINT kNotOnlineText = 815, kMismatchText = 817, kNoSceneToUploadText = 821, kNoSceneToDownloadText = 822,
               kNoSectorToUploadText = 823, kNoSectorToDownloadText = 824;
constexpr int kInformation = 0, kWarning = 1;

// The controls the worker's transfers must not race: disabled in both views while it runs.
constexpr UINT kValueControls[] = {Page::kSceneSlider,  Page::kSectorSlider,  Page::kSceneTitle,
                                   Page::kSectorTitle,  Page::kInTourYes,     Page::kInTourNo,
                                   Page::kBlanking,     Page::kSceneTitleSelect, Page::kInTourSelect,
                                   Page::kSectorTitleSelect, Page::kBlankingSelect};
constexpr UINT kTransferButtons[] = {Page::kSceneUpload, Page::kSectorUpload, Page::kSceneDownload,
                                     Page::kSectorDownload};
constexpr UINT kSelectBoxes[] = {Page::kSceneTitleSelect, Page::kInTourSelect, Page::kSectorTitleSelect,
                                 Page::kBlankingSelect};
} // namespace

CDomeDisplay2Dlg::CDomeDisplay2Dlg(CWnd* parent, const std::string& name, int resourceId)
    : CDomePage(parent, name, resourceId)
{
}

CDomeDisplay2Dlg::~CDomeDisplay2Dlg()
{
    // The window goes before the label wrappers that subclass its children.
    if (m_hWnd && ::IsWindow(m_hWnd))
        DestroyWindow();
}

DOME_SETTINGS_STRUCT* CDomeDisplay2Dlg::block() const { return SettingsArea() ? &SettingsArea()->Dome : nullptr; }

bool CDomeDisplay2Dlg::busy() const { return DeviceBusy(); }

int CDomeDisplay2Dlg::SceneShown()
{
    CSliderEditWrapper* w = Slider(kSceneSlider);
    return w ? std::clamp(w->GetPos(), 1, dome::kScenes) : 1;
}

int CDomeDisplay2Dlg::SectorShown()
{
    CSliderEditWrapper* w = Slider(kSectorSlider);
    return w ? std::clamp(w->GetPos(), 1, dome::kSectors) : 1;
}

// ---- Window ----------------------------------------------------------------------------------------

void CDomeDisplay2Dlg::BindOtherControls()
{
    AddCaption(kSceneHeading, kSceneHeadingText);
    static constexpr struct
    {
        UINT id;
        UINT text;
    } kLabels[] = {{kSceneLabel, kSceneLabelText},   {kSceneTitleLabel, kSceneTitleText},
                   {kInTourLabel, kInTourText},      {kSectorLabel, kSectorLabelText},
                   {kSectorTitleLabel, kSectorTitleText}, {kBlankingLabel, kBlankingText}};
    for (size_t i = 0; i < std::size(kLabels); ++i)
        if (m_labels[i].Attach(kLabels[i].id, this))
            m_labels[i].SetTextId(kLabels[i].text, FALSE);
    AddSlider(kSceneSlider, 1, dome::kScenes);
    for (UINT id : {UINT(kSceneTitle), UINT(kSectorTitle)}) {
        CEditWrapper& edit = AddEdit(id);
        if (edit.Ctrl()) {
            edit.Ctrl()->SetMaxLength(kTitleLength);
            edit.Ctrl()->SetAlignment(2);  // right
        }
    }
    AddOnOff(kInTourYes, kYesText);
    AddOnOff(kInTourNo, kNoText);
    AddPushButton(kSceneDownload, kDownloadText);
    AddPushButton(kSceneUpload, kUploadText);
    AddCaption(kSectorHeading, kSectorHeadingText);
    AddSlider(kSectorSlider, 1, dome::kSectors);
    AddList(kBlanking, {kNotBlankedText, kBlankedText});  // the position is the value
    AddPushButton(kSectorDownload, kDownloadText);
    AddPushButton(kSectorUpload, kUploadText);
    for (UINT id : kSelectBoxes)
        AddCheckbox(id);
    for (UINT id : {UINT(kSceneSlider), UINT(kSectorSlider)})
        if (CSliderEditWrapper* w = Slider(id); w && w->Ctrl())
            w->Ctrl()->SetPos(1);
}

BOOL CDomeDisplay2Dlg::OnInitDialog()
{
    CDomePage::OnInitDialog();
    m_bBusyMark = false;
    m_bRefreshWhenIdle = false;
    SetTimer(kPageWorkerTimer, kPageWorkerPollMs);
    if (m_nPendingRefresh > 0)
        SetTimer(UINT_PTR(m_nPendingRefresh), kRefreshMs);
    if (busy()) {
        // The worker is writing or reading the items now: they are shown once it is done.
        showBusy(true);
    } else {
        refreshScenes();
        refreshSectors();
    }
    const bool offline = !Online();
    for (UINT id : {UINT(kSceneUpload), UINT(kSectorUpload), UINT(kSelectCaptionId)})
        ShowControl(id, offline);
    for (UINT id : kSelectBoxes)
        ShowControl(id, offline);
    return TRUE;
}

// ---- Showing ----------------------------------------------------------------------------------------

void CDomeDisplay2Dlg::applyEntry(const char* setting, int n, std::initializer_list<UINT> controls, UINT box, int flag)
{
    const std::string name = setting + std::to_string(n);
    ConfigEntry entry;
    const bool found = Session() && Session()->GetConfigEntry(name.c_str(), entry);
    const bool enabled = !found || entry.State != 0;
    for (UINT id : controls)
        EnableControl(id, enabled);
    EnableControl(box, enabled);
    // A setting the model switches off shows a greyed tick: the transfers never carry it.
    const BYTE* flags = SelectFlags();
    const bool selected = flags && flags[flag] != 0;
    if (CCheckboxWrapper* w = SelectBox(box))
        w->SetCheck(selected || !enabled);
}

void CDomeDisplay2Dlg::refreshScenes()
{
    const DOME_SETTINGS_STRUCT* b = block();
    if (!b)
        return;
    const int i = SceneShown() - 1;
    if (CEditWrapper* w = Edit(kSceneTitle); w && w->Ctrl())
        w->Ctrl()->SetText(devicetext::Show(b->SceneTitle[i]).c_str());
    const bool inTour = b->SceneInTour[i] != 0;
    if (CRadioButtonWrapper* w = Button(kInTourYes))
        w->SetCheck(inTour);
    if (CRadioButtonWrapper* w = Button(kInTourNo))
        w->SetCheck(!inTour);
    applyEntry("SceneTitle", i + 1, {kSceneTitle}, kSceneTitleSelect, dome::ElSceneTitle + i);
    applyEntry("SceneInTour", i + 1, {kInTourYes, kInTourNo}, kInTourSelect, dome::ElSceneInTour + i);
    if (Online()) {
        // Until the dome's scenes have been read, only their Download is usable.
        const DOME_SETTINGS_STRUCT* online = Session() ? &Image().SettingsArea(true).Dome : nullptr;
        const bool read = online && online->ScenesRead != 0;
        for (UINT id : {UINT(kSceneSlider), UINT(kSceneTitle), UINT(kInTourYes), UINT(kInTourNo)})
            EnableControl(id, read);
        EnableControl(kSceneDownload, !read);
    }
}

void CDomeDisplay2Dlg::refreshSectors()
{
    const DOME_SETTINGS_STRUCT* b = block();
    if (!b)
        return;
    const int i = SectorShown() - 1;
    if (CEditWrapper* w = Edit(kSectorTitle); w && w->Ctrl())
        w->Ctrl()->SetText(devicetext::Show(b->SectorTitle[i]).c_str());
    if (CComboWrapper* w = List(kBlanking); w && w->Ctrl())
        w->Ctrl()->SelectByItemData(b->SectorBlanking[i] != 0 ? 1 : 0);
    applyEntry("SectorTitle", i + 1, {kSectorTitle}, kSectorTitleSelect, dome::ElSectorTitle + i);
    applyEntry("SectorBlanking", i + 1, {kBlanking}, kBlankingSelect, dome::ElSectorBlanking + i);
    if (Online()) {
        const DOME_SETTINGS_STRUCT* online = Session() ? &Image().SettingsArea(true).Dome : nullptr;
        const bool read = online && online->SectorsRead != 0;
        for (UINT id : {UINT(kSectorSlider), UINT(kSectorTitle), UINT(kBlanking)})
            EnableControl(id, read);
        EnableControl(kSectorDownload, !read);
    }
}

void CDomeDisplay2Dlg::showBusy(bool busyNow)
{
    m_bBusyMark = busyNow;
    for (UINT id : kTransferButtons)
        EnableControl(id, !busyNow);
    for (UINT id : kValueControls)
        EnableControl(id, !busyNow);
    if (!busyNow) {
        // The entry and download rules apply again.
        refreshScenes();
        refreshSectors();
    }
}

// ---- Timers -----------------------------------------------------------------------------------------

void CDomeDisplay2Dlg::ReloadTimer(UINT_PTR timerId)
{
    if (timerId == kPageWorkerTimer) {
        const bool busyNow = busy();
        if (busyNow && !m_bBusyMark) {
            showBusy(true);
        } else if (!busyNow && m_bBusyMark) {
            m_bRefreshWhenIdle = false;
            showBusy(false);
        } else if (!busyNow && m_bRefreshWhenIdle) {
            m_bRefreshWhenIdle = false;
            refreshScenes();
            refreshSectors();
        }
        return;
    }
    if (timerId == kSceneRefreshTimer || timerId == kSectorRefreshTimer) {
        if (busy())
            return;
        refreshScenes();
        refreshSectors();
        // Each download's timer ends with its own tick: two downloads in a row leave no timer
        // behind.
        KillTimer(timerId);
        if (m_nPendingRefresh == int(timerId))
            m_nPendingRefresh = -1;
        return;
    }
    CDomePage::ReloadTimer(timerId);
}

// ---- Changes ----------------------------------------------------------------------------------------

LRESULT CDomeDisplay2Dlg::OnSettingChanged(UINT controlId, LPARAM value)
{
    switch (controlId) {
    case kSceneSlider:
        if (!busy())
            refreshScenes();
        return 0;
    case kSectorSlider:
        if (!busy())
            refreshSectors();
        return 0;
    case kSceneUpload: upload(true); return 0;
    case kSectorUpload: upload(false); return 0;
    case kSceneDownload: download(true); return 0;
    case kSectorDownload: download(false); return 0;
    default: break;
    }
    if (busy()) {
        // The worker owns the items now: the change is not made, and the page shows the items
        // again once it is done.
        m_bRefreshWhenIdle = true;
        return 0;
    }
    const DOME_SETTINGS_STRUCT* b = block();
    if (!b)
        return 0;
    if (!Online())
        MarkModified();
    switch (controlId) {
    case kSceneTitle: finishTitle(true); break;
    case kSectorTitle: finishTitle(false); break;
    case kInTourYes: chooseInTour(1); break;
    case kInTourNo: chooseInTour(0); break;
    case kBlanking: chooseBlanking(int(value)); break;
    case kSceneTitleSelect: tickSelect(controlId, dome::ElSceneTitle + SceneShown() - 1); break;
    case kInTourSelect: tickSelect(controlId, dome::ElSceneInTour + SceneShown() - 1); break;
    case kSectorTitleSelect: tickSelect(controlId, dome::ElSectorTitle + SectorShown() - 1); break;
    case kBlankingSelect: tickSelect(controlId, dome::ElSectorBlanking + SectorShown() - 1); break;
    default: break;
    }
    return 0;
}

void CDomeDisplay2Dlg::finishTitle(bool scene)
{
    DOME_SETTINGS_STRUCT* b = block();
    CEditWrapper* w = Edit(scene ? kSceneTitle : kSectorTitle);
    if (!b || !w)
        return;
    CString typed;
    w->GetEditText(typed);
    std::string bytes;
    if (!devicetext::FromTyped(typed, bytes))
        return;  // the box refuses such characters as they are typed
    const int i = (scene ? SceneShown() : SectorShown()) - 1;
    char* field = scene ? b->SceneTitle[i] : b->SectorTitle[i];
    char previous[dome::kTitleSize];
    std::copy(field, field + dome::kTitleSize, previous);
    devicetext::Store(field, dome::kTitleSize, bytes.substr(0, kTitleLength));
    if (!Online() || !Session())
        return;
    // The step stores what it sent into the online block: it gets its own copy of the text.
    char title[dome::kTitleSize];
    std::copy(field, field + dome::kTitleSize, title);
    CDomeSteps steps(Image());
    const bool ok = scene ? steps.UploadDomeSceneTitle(i, title) : steps.UploadDomeSectorTitle(i, title);
    if (!ok) {
        // The dome keeps its title: so do the block and the page.
        std::copy(previous, previous + dome::kTitleSize, field);
        if (scene)
            refreshScenes();
        else
            refreshSectors();
    }
}

void CDomeDisplay2Dlg::chooseInTour(int value)
{
    DOME_SETTINGS_STRUCT* b = block();
    if (!b)
        return;
    const int i = SceneShown() - 1;
    const std::int32_t previous = b->SceneInTour[i];
    b->SceneInTour[i] = value;
    if (Online() && Session() && !CDomeSteps(Image()).UploadDomeSceneInTour(i, value))
        b->SceneInTour[i] = previous;  // the dome may still hold the old flag
    const bool inTour = b->SceneInTour[i] != 0;
    if (CRadioButtonWrapper* w = Button(kInTourYes))
        w->SetCheck(inTour);
    if (CRadioButtonWrapper* w = Button(kInTourNo))
        w->SetCheck(!inTour);
}

void CDomeDisplay2Dlg::chooseBlanking(int value)
{
    DOME_SETTINGS_STRUCT* b = block();
    if (!b || value < 0 || value > 1)
        return;
    const int i = SectorShown() - 1;
    const std::int32_t previous = b->SectorBlanking[i];
    b->SectorBlanking[i] = value;
    if (Online() && Session() && !CDomeSteps(Image()).UploadDomeSectorBlanking(i, value)) {
        b->SectorBlanking[i] = previous;
        refreshSectors();
    }
}

void CDomeDisplay2Dlg::tickSelect(UINT box, int flag)
{
    BYTE* flags = SelectFlags();
    CCheckboxWrapper* w = SelectBox(box);
    if (flags && w)
        flags[flag] = w->GetCheck() ? 1 : 0;
}

// ---- Transfers --------------------------------------------------------------------------------------

void CDomeDisplay2Dlg::message(UINT textId, int iconKind)
{
    // Modeless: the command returns at once.
    PageMessageDialog(Session(), iconKind, 0, textId, CString(), 0);
}

void CDomeDisplay2Dlg::upload(bool scenes)
{
    CDeviceSession* s = Session();
    if (!s || busy())
        return;
    if (!s->IsOnline()) {
        message(kNotOnlineText, kInformation);
        return;
    }
    if (Online() || !s->OnlineMatchesOffline()) {
        message(kMismatchText, kWarning);
        return;
    }
    if (!(scenes ? CDomeSteps(Image()).AnyDomeSceneSelected()
                : CDomeSteps(Image()).AnyDomeSectorSelected())) {
        message(scenes ? kNoSceneToUploadText : kNoSectorToUploadText, kInformation);
        return;
    }
    s->RequestWorkerOperation(scenes ? kOpUploadScenes : kOpUploadSectors, kSelectedItems);
}

void CDomeDisplay2Dlg::download(bool scenes)
{
    CDeviceSession* s = Session();
    if (!s || busy())
        return;
    if (!s->IsOnline()) {
        message(kNotOnlineText, kInformation);
        return;
    }
    int argument = kAllItems;
    if (!Online()) {
        if (!s->OnlineMatchesOffline()) {
            message(kMismatchText, kWarning);
            return;
        }
        if (!(scenes ? CDomeSteps(Image()).AnyDomeSceneSelected()
                : CDomeSteps(Image()).AnyDomeSectorSelected())) {
            message(scenes ? kNoSceneToDownloadText : kNoSectorToDownloadText, kInformation);
            return;
        }
        argument = kSelectedItems;
    }
    s->RequestWorkerOperation(scenes ? kOpDownloadScenes : kOpDownloadSectors, argument);
    const UINT_PTR timer = scenes ? kSceneRefreshTimer : kSectorRefreshTimer;
    SetTimer(timer, kRefreshMs);
    m_nPendingRefresh = int(timer);
}

// ---- Report -----------------------------------------------------------------------------------------

void CDomeDisplay2Dlg::WriteReportHead(ReportContext& context)
{
    Print(context, "$K(2)");
    Print(context, "%s", context.settingTabStops.c_str());
    Print(context, "$n$n%s%r%s", context.pageHeadingStart.c_str(), int(ReportTitle()), context.pageHeadingEnd.c_str());
    Print(context, "%s", context.settingTabStops.c_str());
    Print(context, "%s", context.detailTabStops.c_str());
}

void CDomeDisplay2Dlg::WriteReportLines(ReportContext& context)
{
    const DOME_SETTINGS_STRUCT* b = block();
    if (!b)
        return;
    // Every scene and sector, whatever the model's entries; a title's "$" is text, not markup.
    Print(context, "%r$n", int(kSceneHeadingText));
    Print(context, "$T(125,327,330,630,830)");
    Print(context, "$K(3)");
    Print(context, "$U%r$t%r$t%r%s", int(kSceneLabelText), int(kSceneTitleText), int(kInTourText),
          context.pageHeadingEnd.c_str());
    for (int i = 0; i < dome::kScenes; ++i)
        Print(context, "%d$t%s$t%r$n", i + 1, EscapeMarkup(devicetext::Show(b->SceneTitle[i])).c_str(),
              int(b->SceneInTour[i] != 0 ? kYesText : kNoText));
    Print(context, "$k");
    Print(context, "$K(2)");
    Print(context, "%s", context.detailTabStops.c_str());
    Print(context, "%r$n", int(kSectorHeadingText));
    Print(context, "$T(125,327,330,630,830)");
    Print(context, "$K(3)");
    Print(context, "$U%r$t%r$t%r%s", int(kSectorLabelText), int(kSectorTitleText), int(kBlankingText),
          context.pageHeadingEnd.c_str());
    for (int i = 0; i < dome::kSectors; ++i)
        Print(context, "%d$t%s$t%r$n", i + 1, EscapeMarkup(devicetext::Show(b->SectorTitle[i])).c_str(),
              int(b->SectorBlanking[i] != 0 ? kBlankedText : kNotBlankedText));
}

void CDomeDisplay2Dlg::WriteReportTail(ReportContext& context)
{
    Print(context, "$k");
}

REGISTER_PAGE_CLASS(CDomeDisplay2Dlg);
