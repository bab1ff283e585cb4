// The cable compensation page: the type of the video cable and the compensation level, and the
// camera's own measurement of the cable ("Auto Setup"), which finds and writes the level itself.
#pragma once

#include "pages/fixed/FixedCameraPage.h"
#include "resources/ResourceIds.h"

class CCameraCableCompDlg : public CFixedCameraPage
{
public:
    static constexpr int kTemplate = IDD_CAMERA_PAGES_COMMON_242;
    CCameraCableCompDlg(CWnd* parent, const std::string& name, int resourceId = kTemplate);

    // The auto set-up button is a command: with a connected camera it asks before it measures (the
    // answer's tag).
    static constexpr int kAutoSetupTag = 100;
    // The answer Yes: the camera measures the cable of the list's current type and sets the level.
    void MeasureCable();

protected:
    void AfterChange(const PageRow& row, int value) override;
};

// The camera identification page: the text the camera lays over its picture and where.
class CCameraCameraIDDlg : public CFixedCameraPage
{
public:
    static constexpr int kTemplate = IDD_CAMERA_PAGES_COMMON_245;

    CCameraCameraIDDlg(CWnd* parent, const std::string& name, int resourceId = kTemplate);
};
