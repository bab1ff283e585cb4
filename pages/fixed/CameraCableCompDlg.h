// The cable compensation page: the type of the video cable and the compensation level, and the
// camera's own measurement of the cable ("Auto Setup"), which finds and writes the level itself.
#pragma once

#include "pages/fixed/FixedCameraPage.h"
#include "resources/ResourceIds.h"

class CCameraCableCompDlg : public CFixedCameraPage
{
public:
    static constexpr int kTemplate = IDD_CAMERA_PAGES_COMMON_242;
    enum : UINT {
        kTypeCaption = 1239, kType = 1283, kTypeSelect = 1242, kLevelCaption = 1243, kLevel = 1244,
        kLevelSelect = 1245, kAutoSetup = 1246,
    };
    static constexpr int kAutoSetupTag = 100;

    CCameraCableCompDlg(CWnd* parent, const std::string& name, int resourceId = kTemplate);

    LRESULT OnSettingChanged(UINT controlId, LPARAM value) override;
    void OnAutoSetup();

protected:
    void BindOtherControls() override;
    void AfterChange(const PageRow& row, int value) override;
    void OnQuestionAnswer(int tag, int button) override;
};

// The camera identification page: the text the camera lays over its picture and where.
class CCameraCameraIDDlg : public CFixedCameraPage
{
public:
    static constexpr int kTemplate = IDD_CAMERA_PAGES_COMMON_245;
    enum : UINT { kIdCaption = 1199, kId = 1198, kIdSelect = 1200, kPositionCaption = 1201, kPosition = 1289, kPositionSelect = 1204 };

    CCameraCameraIDDlg(CWnd* parent, const std::string& name, int resourceId = kTemplate);

protected:
    void BindOtherControls() override;
    void ArrangeGroups() override;
    bool OnOtherControl(UINT controlId, LPARAM value, bool& failed) override;
    void ReadFromDevice() override;
    void WriteReportLines(ReportContext& context) override;
};
