// The alarm pages of the fixed cameras: the alarm input (polarity and the action it starts) and
// the alarm output (what drives it, the remote relay, the contact type). The generic pages serve
// device types 2 and 5; the day/night model has pages of its own; the Rux cameras have one page
// for both. The settings belong to the whole camera.
#pragma once

#include "pages/fixed/FixedCameraPage.h"
#include "resources/ResourceIds.h"

// The alarm pages whose lists grow on the model's cameras (the monochrome action, more sources).
class CAlarmPageBase : public CFixedCameraPage
{
public:
    CAlarmPageBase(CWnd* parent, const std::string& name, int resourceId);
    bool MonoOffered() const { return m_bMono; }

private:
    bool m_bMono = false;
};

class CCameraAlarmInDlg : public CAlarmPageBase
{
public:
    static constexpr int kTemplate = IDD_CAMERA_PAGES_COMMON_246;
    enum : UINT { kActiveCaption = 1236, kActive = 1237, kActiveSelect = 1238, kActionCaption = 1176, kAction = 1177, kActionSelect = 1113 };
    CCameraAlarmInDlg(CWnd* parent, const std::string& name, int resourceId = kTemplate);

protected:
    const std::vector<PageChoice>& ChoicesOf(const PageRow& row) const override;
};

class CCameraVantorDNAlarmInDlg : public CAlarmPageBase
{
public:
    static constexpr int kTemplate = IDD_CAMERA_PAGES_COMMON_894;
    enum : UINT { kActiveCaption = 2524, kActive = 2525, kActiveSelect = 2526, kActionCaption = 2527, kAction = 2528, kActionSelect = 2529 };
    CCameraVantorDNAlarmInDlg(CWnd* parent, const std::string& name, int resourceId = kTemplate);

protected:
    const std::vector<PageChoice>& ChoicesOf(const PageRow& row) const override;
};

class CCameraAlarmOutDlg : public CAlarmPageBase
{
public:
    static constexpr int kTemplate = IDD_CAMERA_PAGES_COMMON_208;
    enum : UINT {
        kSourceCaption = 1232, kSource = 1313, kSourceSelect = 1235, kRelayCaption = 1253, kRelayOn = 1180,
        kRelayOff = 1181, kRelaySelect = 1122, kContactCaption = 2538, kContact = 2539, kContactSelect = 2334,
    };
    CCameraAlarmOutDlg(CWnd* parent, const std::string& name, int resourceId = kTemplate);
    // Whether the camera answered the contact register (the contact group shows, the relay texts follow it).
    bool ContactAnswered() const;

protected:
    const std::vector<PageChoice>& ChoicesOf(const PageRow& row) const override;
    void ReadFromDevice() override;

private:
    // The relay texts chosen when the page was made: the camera answered the contact register.
    bool m_bContactTexts = false;
};

class CCameraDNVantorAlarmOutDlg : public CFixedCameraPage
{
public:
    static constexpr int kTemplate = IDD_CAMERA_PAGES_COMMON_895;
    enum : UINT {
        kSourceCaption = 2534, kSource = 1005, kSourceSelect = 2536, kContactCaption = 2535, kContact = 1006,
        kContactSelect = 2537, kRelayCaption = 2528, kRelayOff = 1288, kRelayOn = 2533, kRelaySelect = 2532,
    };
    CCameraDNVantorAlarmOutDlg(CWnd* parent, const std::string& name, int resourceId = kTemplate);
};

// The Rux cameras' alarm input and output on one page.
class CCameraRuxAlarmIO : public CFixedCameraPage
{
public:
    static constexpr int kTemplate = IDD_CAMERA_NAV_RUX_PAGES_2835;
    enum : UINT {
        kActiveCaption = 2252, kActive = 2250, kActiveSelect = 2251, kActionCaption = 2249, kAction = 2247,
        kActionSelect = 2248, kContactCaption = 2256, kContact = 2335, kContactSelect = 2334, kOutputCaption = 2330,
        kOutput = 2331, kOutputSelect = 2332, kRelayCaption = 2255, kRelayOff = 2253, kRelayOn = 2254, kRelaySelect = 2333,
    };
    CCameraRuxAlarmIO(CWnd* parent, const std::string& name, int resourceId = kTemplate);

protected:
    const std::vector<PageChoice>& ChoicesOf(const PageRow& row) const override;
    void ReadFromDevice() override;
};
