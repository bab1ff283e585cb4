#include "app/shell/PageTrees.h"

#include "pages/PageFactory.h"
#include "resources/ResourceIds.h"
#include "session/DeviceSession.h"

namespace {

constexpr int kGroupPtz = 0x60, kGroupAlarm = 0xA0, kGroupAdvanced = 0x80;

// Captions of the mode folders: "Current Mode" for mode 0, then "Mode 1" to "Mode 6".
UINT modeFolderCaption(int mode)
{
    static constexpr UINT kCaptions[] = {131, 132, 133, 134, 2524, 2525, 2526};
    return kCaptions[mode];
}

std::string modePageName(int mode, const char* suffix) { return "Mode " + std::to_string(mode) + " " + suffix; }

class Builder
{
public:
    Builder(CDeviceSession& s, IPageTreeSink& sink) : s(s), sink(sink), online(s.IsCurrentViewOnline()) {}

    bool Build()
    {
        const int type = online ? s.GetOnlineDeviceType() : s.GetOfflineDeviceType();
        switch (type) {
        case 1: Zephra(); return true;
        case 2: Vantor(); return true;
        case 3: case 13: case 17: case 22: case 23: case 27:
            if (s.IsTarnFixedCamera(online))
                TarnFixed();
            else
                TarnDome(type);
            return true;
        case 4: Calyx(); return true;
        case 5: Trav(); return true;
        case 8: CalyxPlatform(); return true;
        case 9: case 10: VantorPlatform(); return true;
        default: return false;
        }
    }

private:
    void folder(UINT caption, int level) { sink.AddFolder(caption, level); }
    void page(const char* cls, int tpl, const std::string& name, UINT caption, int level)
    {
        sink.AddPage(cls, tpl, name, caption, level);
    }
    // A built page: its template is the one its class registered (named once, in the class).
    void page(const char* cls, const std::string& name, UINT caption, int level)
    {
        const PageClassEntry* entry = FindPageClass(cls);
        sink.AddPage(cls, entry ? entry->templateId : 0, name, caption, level);
    }
    // The offline views count modes 1..last; the online view edits mode 0 only.
    template <class Group>
    void modeFolders(int last, Group group)
    {
        if (online) {
            folder(modeFolderCaption(0), 0);
            group(0);
            return;
        }
        for (int mode = 1; mode <= last; ++mode) {
            folder(modeFolderCaption(mode), 0);
            group(mode);
        }
    }

    void Zephra()
    {
        folder(101, 0);
        page("CDomeCamera1Dlg", "Camera Setting Group 1", 102, 1);
        page("CDomeCamera2Dlg", "Camera Setting Group 2", 103, 1);
        folder(104, 0);
        page("CDomeLens1Dlg", "Lens Setting Group 1", 105, 1);
        page("CDomeLens2Dlg", "Lens Setting Group 2", 106, 1);
        folder(107, 0);
        page("CDomePTZ1Dlg", "PTZ Setting Group 1", 108, 1);
        page("CDomePTZ2Dlg", "PTZ Setting Group 2", 109, 1);
        folder(110, 0);
        page("CDomeDisplay1Dlg", "Display Setting Group 1", 111, 1);
        page("CDomeDisplay2Dlg", "Display Setting Group 2", 112, 1);
        if (online)
            page("CDomeAlarmDlg", "Status", 113, 0);
        else
            folder(113, 0);
        for (int i = 1; i <= 4; ++i)
            page("CDomeAlarmInputDlg", "Input " + std::to_string(i), UINT(113 + i), 1);
        page("CDomeAlarmOutputDlg", "Output", 118, 1);
        page("CDomeMiscDlg", "Misc", 119, 0);
    }

    void Vantor()
    {
        s.FindModel(online);
        if (s.IsModelKrm0465(online)) {
            folder(online ? 131 : 132, 0);
            page("CCameraDNVantorALCDlg", "(ALC)", 136, 1);
            page("CCameraDNVantorDayNightDlg", "(DayNight)", 142, 1);
            page("CCameraDNVantorEnhanceDlg", "(Enhance)", 138, 1);
            page("CCameraDNVantorVMDDlg", "(VMD)", 141, 1);
            page("CCameraDNVantorColorDlg", "(Color)", 139, 1);
            folder(143, 0);
            page("CCameraVantorDNMiscDlg", "(Misc)", 149, 1);
            page("CCameraDNVantorLockingDlg", "(Locking)", 145, 1);
            page("CCameraVantorDNAlarmInDlg", "(Alarm In)", 147, 1);
            page("CCameraDNVantorAlarmOutDlg", "(Alarm Out)", 146, 1);
            return;
        }
        const bool first = s.IsVantorFirstSeries(online);
        const bool platform = s.IsPlatformCamera(online);
        const bool newGeneration = s.IsNewGenerationModel(online);
        modeFolders(first ? 1 : 3, [&](int n) {
            if (!first) {
                if (n == 0)
                    page("CCameraCurrentModeDlg", modePageName(n, "(Mode)"), 135, 1);
                else
                    page("CCameraModeDlg", modePageName(n, "(Mode)"), 135, 1);
            }
            if (first)
                page("CCameraMidALCDlg", modePageName(n, "(ALC)"), 136, 1);
            else
                page("CCameraALCDlg", modePageName(n, "(ALC)"), 136, 1);
            if (!first)
                page("CCameraAGCDlg", modePageName(n, "(AGC)"), 137, 1);
            if (!first && platform)
                page("CCameraDayNightDlg", modePageName(n, "(DayNight)"), 142, 1);
            if (first)
                page("CCameraMidEnhanceDlg", modePageName(n, "(Enhance)"), 138, 1);
            else
                page("CCameraEnhanceDlg", modePageName(n, "(Enhance)"), 138, 1);
            if (newGeneration) {
                if (first)
                    page("CCameraMidColorDlg", modePageName(n, "(Color)"), 139, 1);
                else
                    page("CCameraColorDlg", modePageName(n, "(Color)"), 139, 1);
            }
            if (!first)
                page("CCameraBLCDlg", modePageName(n, "(BLC)"), 140, 1);
            if (first)
                page("CCameraMidVMDDlg", modePageName(n, "(VMD)"), 141, 1);
            else
                page("CCameraVMDDlg", modePageName(n, "(VMD)"), 141, 1);
        });
        folder(143, 0);
        if (first) {
            page("CCameraMidLockingDlg", "Locking", 145, 1);
            page("CCameraMidMiscDlg", "Misc", 149, 1);
            return;
        }
        page("CCameraCameraIDDlg", "Camera ID", 144, 1);
        page("CCameraLockingDlg", "Locking", 145, 1);
        page("CCameraAlarmOutDlg", "Alarm Out", 146, 1);
        page("CCameraAlarmInDlg", "Alarm In", 147, 1);
        page("CCameraCableCompDlg", "Cable Compensation", 148, 1);
        page("CCameraMiscDlg", "Misc", 149, 1);
    }

    void TarnAlarmBlock(bool withMultiAlarm)
    {
        if (online)
            page("CTarnAlarmDlg", "Alarm Status", 2052, 0);
        else
            folder(2052, 0);
        if (withMultiAlarm)
            page("CHolmCameraMultiAlarmSettings", "Multi Alarm Settings", 2634, 1);
        folder(2053, 1);
        for (int i = 1; i <= 12; ++i)
            page("CTarnAlarmInputOptionDlg", "InputOption " + std::to_string(i), UINT(2055 + i), 2);
        folder(2054, 1);
        for (int i = 1; i <= 12; ++i)
            page("CTarnAlarmOutputOptionDlg", "OutputOption " + std::to_string(i), UINT(2082 + i), 2);
        folder(2055, 1);
        for (int i = 1; i <= 12; ++i)
            page("CTarnAlarmAlarmRuleDlg", "AlarmRule " + std::to_string(i), UINT(2103 + i), 2);
    }

    void TarnDome(int t)
    {
        folder(120, 0);
        page("CTarnCamera1Dlg", "Camera Setting Group 1", 121, 1);
        page("CTarnCamera2Dlg", "Camera Setting Group 2", 122, 1);
        if (t != 13) {
            page("CTarnCamera4Dlg", IDD_TARN_PAGES_399, "Camera Setting Group 4", 150, 1);
            page("CTarnCamera3Dlg", IDD_TARN_PAGES_356, "Camera Setting Group 3", 2380, 1);
        } else {
            page("CTarnCamera3Dlg", IDD_TARN_PAGES_356, "Camera Setting Group 3", 150, 1);
        }
        folder(123, 0);
        page("CTarnLens1Dlg", "Lens Setting Group 1", 124, 1);
        page("CTarnLens2Dlg", "Lens Setting Group 2", 125, 1);
        if (s.IsServerAvailable(kGroupPtz, online)) {
            folder(126, 0);
            page("CTarnPTZ1Dlg", "PTZ Setting Group 1", 127, 1);
            page("CTarnPTZ2Dlg", "PTZ Setting Group 2", 128, 1);
        }
        folder(2004, 0);
        page("CTarnDisplay1Dlg", "Display Setting Group 1", 2005, 1);
        page("CTarnDisplay2Dlg", IDD_TARN_SCENE_PAGES_303, "Display Setting Group 2", 2010, 1);
        if (t != 13)
            page("CTarnDisplay3Dlg", IDD_TARN_TOUR_PAGES_304, "Display Setting Group 3", 2011, 1);
        if (t == 23) {
            folder(2667, 0);
            page("CHolmZ17Camera5Dlg", "Thermal Setting Group 1", 2647, 1);
            page("CHolmZ17Thermal2Dlg", "Thermal Setting Group 2", 2681, 1);
        }
        if (s.IsServerAvailable(kGroupAlarm, online))
            TarnAlarmBlock(t == 17 || t == 23 || t == 27);
        if (s.IsServerAvailable(kGroupAdvanced, online)) {
            folder(2398, 0);
            page("CTarnAdvanced1Dlg", "Advanced Setting Group 1", 2399, 1);
            page("CTarnAdvanced2Dlg", "Advanced Setting Group 2", 2441, 1);
        }
        page("CTarnMiscDlg", IDD_TARN_PAGES_300, "Misc", 129, 0);
    }

    void TarnFixed()
    {
        folder(120, 0);
        page("CTarnCamera1Dlg", "Camera Setting Group 1", 121, 1);
        page("CTarnFixedCamera2Dlg", IDD_TARN_PAGES_393, "Camera Setting Group 2", 122, 1);
        page("CTarnFixedCamera3Dlg", IDD_TARN_PAGES_394, "Camera Setting Group 3", 150, 1);
        page("CTarnCamera3Dlg", IDD_TARN_PAGES_356, "Camera Setting Group 4", 2380, 1);
        folder(2004, 0);
        page("CTarnDisplay1Dlg", "Display Setting Group 1", 2005, 1);
        if (s.IsServerAvailable(kGroupAlarm, online))
            TarnAlarmBlock(false);
        if (s.IsServerAvailable(kGroupAdvanced, online)) {
            folder(2398, 0);
            page("CTarnAdvanced1Dlg", "Advanced Setting Group 1", 2399, 1);
        }
        page("CTarnMiscDlg", IDD_TARN_PAGES_300, "Misc", 129, 0);
    }

    void Calyx()
    {
        if (s.IsCalyxFirstSeries(online)) {
            page("CCalyxPlexaALCDlg", IDD_CALYX_EXPOSURE_PAGES_386, "ALC", 2341, 0);
            page("CCalyxPlexaEnhanceDlg", IDD_CALYX_ENHANCE_LOCKING_PAGES_387, "Enhance", 2344, 0);
            if (s.IsNewGenerationModel(online))
                page("CCalyxPlexaColorDlg", IDD_CALYX_COLOR_PAGES_388, "Color", 2345, 0);
            folder(2348, 0);
            page("CCalyxPlexaLockingDlg", IDD_CALYX_ENHANCE_LOCKING_PAGES_390, "Locking", 2350, 1);
            page("CCalyxPlexaMiscDlg", IDD_CALYX_MISC_PAGES_389, "Miscellaneous", 2351, 1);
            return;
        }
        page("CCalyxALCDlg", IDD_CALYX_EXPOSURE_PAGES_376, "ALC", 2341, 0);
        page("CCalyxAGCDlg", IDD_CALYX_EXPOSURE_PAGES_377, "AGC", 2342, 0);
        if (s.IsCalyxWdrModel(online))
            page("CCalyxDayNightDlg", IDD_CALYX_ID_DAY_NIGHT_PAGES_384, "DayNight", 2343, 0);
        page("CCalyxEnhanceDlg", IDD_CALYX_ENHANCE_LOCKING_PAGES_378, "Enhance", 2344, 0);
        page("CCalyxColorDlg", IDD_CALYX_COLOR_PAGES_379, "Color", 2345, 0);
        page("CCalyxBLCDlg", "BLC", 2346, 0);
        if (s.IsCalyxSecondSeries(online))
            page("CCalyxVMDDlg", "VMD", 2347, 0);
        folder(2348, 0);
        page("CCalyxCameraIDDlg", IDD_CALYX_ID_DAY_NIGHT_PAGES_382, "Camera ID", 2349, 1);
        page("CCalyxLockingDlg", IDD_CALYX_ENHANCE_LOCKING_PAGES_385, "Locking", 2350, 1);
        page("CCalyxMiscDlg", IDD_CALYX_MISC_PAGES_383, "Miscellaneous", 2351, 1);
    }

    void Trav()
    {
        s.FindModel(online);
        // A connected positioning unit has no settings pages.
        if (online && s.IsKpxR26(online))
            return;
        const bool dayNight = s.IsKpx2D10Family(online);
        const bool newGeneration = s.IsNewGenerationModel(online);
        modeFolders(3, [&](int n) {
            if (n == 0)
                page("CCameraCurrentModeDlg", modePageName(n, "(Mode)"), 135, 1);
            else
                page("CCameraModeDlg", modePageName(n, "(Mode)"), 135, 1);
            page("CCameraALCDlg", modePageName(n, "(ALC)"), 136, 1);
            page("CCameraAGCDlg", modePageName(n, "(AGC)"), 137, 1);
            if (dayNight)
                page("CCameraDayNightDlg", modePageName(n, "(DayNight)"), 142, 1);
            page("CCameraEnhanceDlg", modePageName(n, "(Enhance)"), 138, 1);
            if (newGeneration)
                page("CCameraColorDlg", modePageName(n, "(Color)"), 139, 1);
            page("CCameraBLCDlg", modePageName(n, "(BLC)"), 140, 1);
            page("CCameraVMDDlg", modePageName(n, "(VMD)"), 141, 1);
        });
        folder(143, 0);
        page("CCameraCameraIDDlg", "Camera ID", 144, 1);
        page("CCameraAlarmOutDlg", "Alarm Out", 146, 1);
        page("CCameraAlarmInDlg", "Alarm In", 147, 1);
        page("CCameraMiscDlg", "Misc", 149, 1);
    }

    void CalyxPlatform()
    {
        s.FindModel(online);
        modeFolders(6, [&](int n) {
            page("CCameraQuarnMode", modePageName(n, "(Mode)"), 135, 1);
            page("CCameraALCDlg", modePageName(n, "(ALC)"), 136, 1);
            page("CCameraQuarnShutter", modePageName(n, "(AGC)"), 137, 1);
            page("CCameraDayNightDlg", modePageName(n, "(DayNight)"), 142, 1);
            page("CCameraQuarnEnhance", modePageName(n, "(Enhance)"), 2549, 1);
            page("CCameraQuarnWhiteBalance", modePageName(n, "(Color)"), 139, 1);
            page("CCameraQuarnVMD", modePageName(n, "(VMD)"), 141, 1);
        });
        folder(143, 0);
        page("CQuarnBraskLanguage", "Language", 878, 1);
        page("CQuarnBraskPrivacyMask", "PrivacyMask", 2538, 1);
        page("CCameraMidLockingDlg", "Synchronization", 145, 1);
        page("CMelosBraskConnection", "Connections ", 2494, 1);
        page("CCameraBraskTestPatterns", "Test Signals", 2495, 1);
        page("CCameraQuarnCameraID", "Camera ID", 2497, 1);
        page("CCalyxPlexaMiscDlg", IDD_CALYX_MISC_PAGES_389, "Defaults", 2564, 1);
    }

    void VantorPlatform()
    {
        s.FindModel(online);
        const bool r = s.IsRux5085Family(online);
        const bool e = s.IsKweEncoder(online);
        const bool v = s.IsKwrRecorder(online);
        modeFolders(6, [&](int n) {
            page("CCameraQuarnMode", modePageName(n, "(Mode)"), 135, 1);
            if (r) {
                page("CCameraRuxExposure", modePageName(n, "(Exposure)"), 2728, 1);
            } else {
                page("CCameraALCDlg", modePageName(n, "(ALC)"), 136, 1);
                page("CCameraQuarnShutter", modePageName(n, "(AGC)"), 137, 1);
            }
            if (e) {
                page("CCameraDayNightRT55", modePageName(n, "(DayNight)"), 142, 1);
                page("CCameraIlluminator", modePageName(n, "(Illuminator)"), 2593, 1);
            } else if (!v) {
                page("CCameraDayNightDlg", modePageName(n, "(DayNight)"), 142, 1);
            }
            page("CCameraQuarnEnhance", modePageName(n, "(Enhance)"), 2549, 1);
            if (!v)
                page("CCameraQuarnWhiteBalance", modePageName(n, "(Color)"), 139, 1);
            page("CCameraQuarnVMD", modePageName(n, "(VMD)"), 141, 1);
            if (r)
                page("CDigitalZoomDlg", modePageName(n, "(Image Adjustment)"), 2723, 1);
        });
        folder(143, 0);
        if (r) {
            page("CQuarnBraskLanguage", "Language", 878, 1);
            page("CCameraLockingDlg", "Synchronization", 145, 1);
            if (!s.IsModelKhs5085(online))
                page("CCameraRuxAlarmIO", "Alarm I/O", 884, 1);
            page("CCameraQuarnConnections", "Connections ", 2494, 1);
            page("CCameraBraskTestPatterns", "Test Signals", 2495, 1);
            page("CCameraQuarnCameraID", "Camera ID", 2497, 1);
            page("CQuarnBraskPrivacyMask", "PrivacyMask", 2538, 1);
            page("CImageFlipDlg", "Image Flip", 2711, 1);
            page("CCalyxPlexaMiscDlg", IDD_CALYX_MISC_PAGES_389, "Defaults", 2564, 1);
            return;
        }
        page("CQuarnBraskLanguage", "Language", 878, 1);
        page("CQuarnBraskPrivacyMask", "PrivacyMask", 2538, 1);
        if (!v && !s.IsKwrRecorderOverview(online))
            page("CCameraLockingDlg", "Synchronization", 145, 1);
        if (e)
            page("CQuarnAlarmRT55", "Alarm I/O", 884, 1);
        else
            page("CCameraQuarnAlarmIO", "Alarm I/O", 884, 1);
        page("CCameraQuarnConnections", "Connections ", 2494, 1);
        page("CCameraBraskTestPatterns", "Test Signals", 2495, 1);
        page("CCameraQuarnCameraID", "Camera ID", 2497, 1);
        page("CCalyxPlexaMiscDlg", IDD_CALYX_MISC_PAGES_389, "Defaults", 2564, 1);
    }

    CDeviceSession& s;
    IPageTreeSink& sink;
    const bool online;
};

} // namespace

bool HasPageTree(int deviceType)
{
    switch (deviceType) {
    case 1: case 2: case 3: case 4: case 5: case 8: case 9: case 10: case 13: case 17: case 22: case 23: case 27:
        return true;
    default: return false;
    }
}

bool BuildPageTree(CDeviceSession& session, IPageTreeSink& sink) { return Builder(session, sink).Build(); }
