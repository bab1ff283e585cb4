// The Zephra dome's second display page: the 99 scene titles with their in-tour flags and the 16
// sector titles with their blanking, one scene and one sector at a time (chosen by a slider), and
// the four buttons that start the worker's transfers of all scene or all sector items.
//
// What this page does beyond the engine:
// - every item has its own model entry ("SceneTitle5", "SectorBlanking16"); a State-0 item is
//   disabled and its Select box shows a greyed tick;
// - online, a group stays disabled (only its Download usable) until a download of its items from
//   the connected dome has succeeded (the online block's read flags);
// - the page and the worker share the titles, in-tour flags, blankings and Select flags: while the
//   worker transfers, the page neither changes nor reads them (its value controls and Select boxes
//   are disabled in both views, a change that slips through is dropped) and shows them again once
//   the worker is idle;
// - a download remembers its refresh timer in the page object, so that a page left during the
//   download and shown again refreshes once when the worker is done; each refresh timer is killed
//   by its own tick;
// - an online write the dome refuses puts the previous value back (the dome's write rule);
// - offline edits mark the configuration modified;
// - the report lists every scene and sector; the titles go into the markup escaped.
#pragma once

#include "pages/zephra/DomePage.h"
#include "resources/ResourceIds.h"
#include "ui-klt/wrappers/LabelWrappers.h"

class CDomeDisplay2Dlg : public CDomePage
{
public:
    static constexpr int kTemplate = IDD_DOME_DISPLAY2_PAGE_267;
    enum : UINT {
        kSceneHeading = 1159, kSceneLabel = 1165, kSceneSlider = 1158, kSceneTitleLabel = 1155, kSceneTitle = 1157,
        kSceneTitleSelect = 1271, kInTourLabel = 1156, kInTourYes = 1302, kInTourNo = 1303, kInTourSelect = 1261,
        kSceneDownload = 1286, kSceneUpload = 1284,
        kSectorHeading = 1160, kSectorLabel = 1162, kSectorSlider = 1161, kSectorTitleLabel = 1164,
        kSectorTitle = 1163, kSectorTitleSelect = 1263, kBlankingLabel = 1171, kBlanking = 1262,
        kBlankingSelect = 1264, kSectorDownload = 1288, kSectorUpload = 1287,
    };
    // The busy poll is the engine's worker timer (0); the refresh timers of the two downloads.
    static constexpr UINT_PTR kSceneRefreshTimer = 200;
    static constexpr UINT_PTR kSectorRefreshTimer = 201;
    static constexpr UINT kRefreshMs = 100;
    static constexpr int kTitleLength = dome::kTitleSize - 1;
    // Worker operations of the transfers and their arguments.
    static constexpr int kOpUploadScenes = 4, kOpDownloadScenes = 5, kOpUploadSectors = 6, kOpDownloadSectors = 7;
    static constexpr int kSelectedItems = 0, kAllItems = 1;

    CDomeDisplay2Dlg(CWnd* parent, const std::string& name, int resourceId = kTemplate);
    ~CDomeDisplay2Dlg() override;

    BOOL OnInitDialog() override;
    LRESULT OnSettingChanged(UINT controlId, LPARAM value) override;
    void ReloadTimer(UINT_PTR timerId) override;

    // The scene (1 to 99) and sector (1 to 16) the sliders show.
    int SceneShown();
    int SectorShown();
    // The refresh timer a download left pending (-1: none).
    int PendingRefresh() const { return m_nPendingRefresh; }

protected:
    UINT ReportTitle() const override { return 112; }
    void BindOtherControls() override;
    void WriteReportHead(ReportContext& context) override;
    void WriteReportLines(ReportContext& context) override;
    void WriteReportTail(ReportContext& context) override;

private:
    DOME_SETTINGS_STRUCT* block() const;
    bool busy() const;
    void refreshScenes();
    void refreshSectors();
    // An item's entry: enables its controls and shows its Select box.
    void applyEntry(const char* setting, int n, std::initializer_list<UINT> controls, UINT box, int flag);
    void showBusy(bool busyNow);
    void upload(bool scenes);
    void download(bool scenes);
    void message(UINT textId, int iconKind);
    void finishTitle(bool scene);
    void chooseInTour(int value);
    void chooseBlanking(int value);
    void tickSelect(UINT box, int flag);

    CLabelWhiteBold m_labels[6];
    bool m_bBusyMark = false;
    bool m_bRefreshWhenIdle = false;
    // Lives with the page object: a window made again while the download runs restarts it.
    int m_nPendingRefresh = -1;
};
