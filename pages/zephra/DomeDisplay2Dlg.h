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
    // The refresh timers of the two downloads.
    static constexpr UINT_PTR kSceneRefreshTimer = 200;
    static constexpr UINT_PTR kSectorRefreshTimer = 201;

    CDomeDisplay2Dlg(CWnd* parent, const std::string& name, int resourceId = kTemplate);

    // The refresh timer a download left pending (-1: none).
    int PendingRefresh() const { return PendingTimer() ? int(PendingTimer()) : -1; }
};
