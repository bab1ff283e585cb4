// The synchronization pages of the fixed cameras: the source the camera locks its video timing to
// and the phases that apply to some sources. CCameraLockingDlg is the full page (vertical,
// horizontal and sub-carrier phase; online on device types 9 and 10 also the source the camera has
// detected, polled); CCameraDNVantorLockingDlg the day/night model's page (two sources, vertical
// phase); CCameraMidLockingDlg the first-series and device-type-8 page (two sources, vertical
// phase; on device type 8 through the Calyx steps, with the detected source polled).
#pragma once

#include "pages/fixed/CameraValueTables.h"
#include "pages/fixed/FixedCameraPage.h"
#include "resources/ResourceIds.h"

// What the three pages share: the phase rows over a value list and the detected source (a Reading
// row, polled online where the camera reports one; its read also follows an online change of the
// source).
class CCameraLockingBase : public CFixedCameraPage
{
public:
    using CFixedCameraPage::CFixedCameraPage;

protected:
    // The phase rows step through value lists (their valueOfPosition).
    void BindOtherControls() override;
    void AfterChange(const PageRow& row, int value) override;
};

class CCameraLockingDlg : public CCameraLockingBase
{
public:
    static constexpr int kTemplate = IDD_CAMERA_PAGES_COMMON_248;
    CCameraLockingDlg(CWnd* parent, const std::string& name, int resourceId = kTemplate);
};

// The day/night model's page, CCameraDNVantorLockingDlg, has no class of its own (REGISTER_TABLE_PAGE).

class CCameraMidLockingDlg : public CCameraLockingBase
{
public:
    static constexpr int kTemplate = IDD_CAMERA_PAGES_COMMON_294;
    CCameraMidLockingDlg(CWnd* parent, const std::string& name, int resourceId = kTemplate);

protected:
    void ArrangeGroups() override;

private:
    // The type-8 block keeps no detected source: the page keeps the last one the camera reported.
    int m_nDetectedSync = 0;
};
