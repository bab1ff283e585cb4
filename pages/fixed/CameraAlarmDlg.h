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
    enum : UINT { kActiveCaption = IDC_FIXED_ALARM_IN_ACTIVE_CAPTION, kActive = IDC_FIXED_ALARM_IN_ACTIVE,
        kActiveSelect = IDC_FIXED_ALARM_IN_ACTIVE_SELECT, };
    CCameraAlarmInDlg(CWnd* parent, const std::string& name, int resourceId = kTemplate);

protected:
    const std::vector<PageChoice>& ChoicesOf(const PageRow& row) const override;
};

class CCameraVantorDNAlarmInDlg : public CAlarmPageBase
{
public:
    static constexpr int kTemplate = IDD_CAMERA_PAGES_COMMON_894;
    enum : UINT { kActiveCaption = IDC_FIXED_VANTOR_DN_ALARM_IN_ACTIVE_CAPTION,
        kActive = IDC_FIXED_VANTOR_DN_ALARM_IN_ACTIVE, kActiveSelect = IDC_FIXED_VANTOR_DN_ALARM_IN_ACTIVE_SELECT, };
    CCameraVantorDNAlarmInDlg(CWnd* parent, const std::string& name, int resourceId = kTemplate);

protected:
    const std::vector<PageChoice>& ChoicesOf(const PageRow& row) const override;
};

class CCameraAlarmOutDlg : public CAlarmPageBase
{
public:
    static constexpr int kTemplate = IDD_CAMERA_PAGES_COMMON_208;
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
    CCameraDNVantorAlarmOutDlg(CWnd* parent, const std::string& name, int resourceId = kTemplate);
};

// The Rux cameras' alarm input and output on one page.
class CCameraRuxAlarmIO : public CFixedCameraPage
{
public:
    static constexpr int kTemplate = IDD_CAMERA_NAV_RUX_PAGES_2835;
    enum : UINT {
        kActiveCaption = IDC_FIXED_RUX_ALARM_IO_ACTIVE_CAPTION, kActive = IDC_FIXED_RUX_ALARM_IO_ACTIVE,
            kActiveSelect = IDC_FIXED_RUX_ALARM_IO_ACTIVE_SELECT, 
    };
    CCameraRuxAlarmIO(CWnd* parent, const std::string& name, int resourceId = kTemplate);

protected:
    const std::vector<PageChoice>& ChoicesOf(const PageRow& row) const override;
    void ReadFromDevice() override;
};
