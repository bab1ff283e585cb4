// The special video page of the camera platform (Quarn, Melos and Brask cameras): the ticker bar
// and the on-screen display of the AGC, shutter, gamma and white-balance pixel values, each On or
// Off, plus the analogue-system (DVR/IP encoder) row, which only its model entry governs: it shows
// no value, writes nothing and has no Select flag.
//
// The settings are not per camera mode: fields of the camera block's common part (types 9 and 10)
// or of the Plexa block's common part (type 8), with their common steps. A field holding 1 shows
// On and 0 Off.
//
// No page tree places this page; it is registered so that a tree can.
#pragma once

#include "pages/camplatform/PlatformPage.h"
#include "resources/ResourceIds.h"

class CCameraQuarnSpecialVideo : public CPlatformPage
{
public:
    static constexpr int kTemplate = IDD_PLATFORM_SPECIAL_VIDEO_PAGE_429;

    CCameraQuarnSpecialVideo(CWnd* parent, const std::string& name, int resourceId = kTemplate);

protected:
};
