// The Zephra dome's second display page: the 99 scene titles with their in-tour flags and the 16
// sector titles with their blanking, one scene and one sector at a time, and the worker's transfers
// of all scene or sector items: a record-list page (pages/engine/RecordListPage.h) whose
// descriptor is the dome's.
#pragma once

#include "pages/engine/RecordListPage.h"
#include "resources/ResourceIds.h"

class CDomeDisplay2Dlg : public CRecordListPage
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
    // The refresh timers of the two downloads.
    static constexpr UINT_PTR kSceneRefreshTimer = 200;
    static constexpr UINT_PTR kSectorRefreshTimer = 201;

    CDomeDisplay2Dlg(CWnd* parent, const std::string& name, int resourceId = kTemplate);

    // The refresh timer a download left pending (-1: none).
    int PendingRefresh() const { return PendingTimer() ? int(PendingTimer()) : -1; }
};
