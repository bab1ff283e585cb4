/*
 * Decides which settings folders and pages a device gets and reports them to a sink as a flat
 * sequence, in which the level gives the nesting. BuildPageTree makes a Builder for a single call;
 * Build picks the family's method from the device type of the current view, and that method asks
 * the session about the model while it calls folder and page. Whether the view is online or
 * offline is read once at the start and steers both the model questions and the mode folders. The
 * order of the calls is the order of the tree, so moving a line moves an entry.
 */
#include "app/shell/PageTrees.h"

#include "pages/PageFactory.h"
#include "resources/ResourceIds.h"
#include "session/DeviceSession.h"

namespace {

// Group codes for IsServerAvailable: the Tarn trees leave out a whole section when the session
// says its group is not available.
constexpr int kGroupPtz = 0x60, kGroupAlarm = 0xA0, kGroupAdvanced = 0x80;

// Captions of the mode folders: "Current Mode" for mode 0, then "Mode 1" to "Mode 6".
UINT modeFolderCaption(int mode)
{
    static constexpr UINT kCaptions[] = {IDS_CURRENT_MODE, IDS_MODE_1_2, IDS_MODE_2_2, IDS_MODE_3_2, IDS_MODE_4,
        IDS_MODE_5, IDS_MODE_6};
    // There is no range check: mode must be 0 to 6. modeFolders passes 0 or a number up to its
    // last argument, which is at most 6 in the calls below.
    return kCaptions[mode];
}

// Keeps the names of the same page in different modes apart: mode 2 with "(ALC)" gives "Mode 2
// (ALC)". The online view's page is named "Mode 0 (ALC)", although its folder is captioned as the
// current mode.
std::string modePageName(int mode, const char* suffix) { return "Mode " + std::to_string(mode) + " " + suffix; }

// Lives for one build and holds references only, so the session, the sink and the factory must
// exist until Build returns.
class Builder
{
public:
    // The parameters hide the members of the same name, so the initialisers read the parameters.
    Builder(CDeviceSession& s, IPageTreeSink& sink, const CPageFactory& classes)
        : s(s), sink(sink), classes(classes), online(s.IsCurrentViewOnline())
    {
    }

    // False is returned before the sink is touched, which lets the caller keep its old tree. True
    // means that the type has a builder, not that something was added: Trav can return without
    // adding a page. The types handled here must match those in HasPageTree.
    bool Build()
    {
        const int type = online ? s.GetOnlineDeviceType() : s.GetOfflineDeviceType();
        switch (type) {
        case 1: Zephra(); return true;
        case 2: Vantor(); return true;
        case 3: case 13: case 17: case 22: case 23: case 27:
            // These types share a family, and the session's answer, not the type number, separates
            // fixed cameras from domes. Only the dome tree varies further by type.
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
    // Taken when the second argument is a template id. The factory is not asked, so the id given
    // in the call is what the sink gets.
    void page(const char* cls, int tpl, const std::string& name, UINT caption, int level)
    {
        sink.AddPage(cls, tpl, name, caption, level);
    }
    // A built page: its template is the one its class registered (named once, in the class).
    void page(const char* cls, const std::string& name, UINT caption, int level)
    {
        // A class that is not registered is still passed on, with template 0, so its entry keeps
        // its place in the tree.
        const PageClassEntry* entry = classes.Find(cls);
        sink.AddPage(cls, entry ? entry->templateId : 0, name, caption, level);
    }
    // The offline views count modes 1..last; the online view edits mode 0 only.
    template <class Group>
    void modeFolders(int last, Group group)
    {
        // The folder goes out before its group, since level 1 pages belong to the level 0 entry
        // before them. Offline with last 3, the group runs for modes 1, 2 and 3; online it runs
        // once with 0 and last has no effect.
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
        folder(IDS_CAMERA, 0);
        page("CDomeCamera1Dlg", "Camera Setting Group 1", IDS_SETTING_GROUP_1, 1);
        page("CDomeCamera2Dlg", "Camera Setting Group 2", IDS_SETTING_GROUP_2_2, 1);
        folder(IDS_LENS, 0);
        page("CDomeLens1Dlg", "Lens Setting Group 1", IDS_SETTING_GROUP_1_2, 1);
        page("CDomeLens2Dlg", "Lens Setting Group 2", IDS_SETTING_GROUP_2_3, 1);
        folder(IDS_PTZ, 0);
        page("CDomePTZ1Dlg", "PTZ Setting Group 1", IDS_SETTING_GROUP_1_3, 1);
        page("CDomePTZ2Dlg", "PTZ Setting Group 2", IDS_SETTING_GROUP_2_4, 1);
        folder(IDS_DISPLAY, 0);
        page("CDomeDisplay1Dlg", "Display Setting Group 1", IDS_SETTING_GROUP_1_4, 1);
        page("CDomeDisplay2Dlg", "Display Setting Group 2", IDS_SETTING_GROUP_2_5, 1);
        // Online the alarm entry is itself a page, offline a mere folder. It stays at level 0 in
        // both cases, so the inputs and the output below hang under it either way.
        if (online)
            page("CDomeAlarmDlg", "Status", IDS_ALARM, 0);
        else
            folder(IDS_ALARM, 0);
        // One class serves all four inputs and the page name tells them apart. The captions are
        // computed, so the four string ids must be consecutive: input 3 uses IDS_INPUT_1 + 2.
        for (int i = 1; i <= 4; ++i)
            page("CDomeAlarmInputDlg", "Input " + std::to_string(i), UINT(IDS_INPUT_1 + i - 1), 1);
        page("CDomeAlarmOutputDlg", "Output", IDS_OUTPUT_2, 1);
        page("CDomeMiscDlg", "Misc", IDS_MISCELLANEOUS_3, 0);
    }

    void Vantor()
    {
        // Nothing is taken from this call here, so it is made for its effect on the session; keep
        // it ahead of the model questions that follow.
        s.FindModel(online);
        // This model has a tree of its own and returns early. It shows one mode folder in both
        // views and does not use modeFolders, so its page names carry no mode number.
        if (s.IsModelKrm0465(online)) {
            folder(online ? IDS_CURRENT_MODE : IDS_MODE_1_2, 0);
            page("CCameraDNVantorALCDlg", "(ALC)", IDS_ALC, 1);
            page("CCameraDNVantorDayNightDlg", "(DayNight)", IDS_DAY_NIGHT, 1);
            page("CCameraDNVantorEnhanceDlg", "(Enhance)", IDS_ENHANCE_2, 1);
            page("CCameraDNVantorVMDDlg", "(VMD)", IDS_VMD_3, 1);
            page("CCameraDNVantorColorDlg", "(Color)", IDS_COLOR, 1);
            folder(IDS_INSTALLER_OPTIONS, 0);
            page("CCameraVantorDNMiscDlg", "(Misc)", IDS_MISCELLANEOUS, 1);
            page("CCameraDNVantorLockingDlg", "(Locking)", IDS_SYNCHRONIZATION_2, 1);
            page("CCameraVantorDNAlarmInDlg", "(Alarm In)", IDS_ALARM_IN, 1);
            page("CCameraDNVantorAlarmOutDlg", "(Alarm Out)", IDS_ALARM_OUT, 1);
            return;
        }
        const bool first = s.IsVantorFirstSeries(online);
        const bool platform = s.IsPlatformCamera(online);
        const bool newGeneration = s.IsNewGenerationModel(online);
        // First-series devices have one mode offline, the others three. The lambda captures the
        // local flags by reference, which is sound because modeFolders calls it before it returns.
        modeFolders(first ? 1 : 3, [&](int n) {
            if (!first) {
                // Mode 0 stands for the online view, which gets a different page class under the
                // same caption. First-series devices have no mode page at all.
                if (n == 0)
                    page("CCameraCurrentModeDlg", modePageName(n, "(Mode)"), IDS_MODE, 1);
                else
                    page("CCameraModeDlg", modePageName(n, "(Mode)"), IDS_MODE, 1);
            }
            // The first series swaps in its own classes under the same page names and captions,
            // here and for Enhance, Color and VMD. A page name alone therefore does not tell which
            // class is behind it.
            if (first)
                page("CCameraMidALCDlg", modePageName(n, "(ALC)"), IDS_ALC, 1);
            else
                page("CCameraALCDlg", modePageName(n, "(ALC)"), IDS_ALC, 1);
            if (!first)
                page("CCameraAGCDlg", modePageName(n, "(AGC)"), IDS_SHUTTER_AGC, 1);
            if (!first && platform)
                page("CCameraDayNightDlg", modePageName(n, "(DayNight)"), IDS_DAY_NIGHT, 1);
            if (first)
                page("CCameraMidEnhanceDlg", modePageName(n, "(Enhance)"), IDS_ENHANCE_2, 1);
            else
                page("CCameraEnhanceDlg", modePageName(n, "(Enhance)"), IDS_ENHANCE_2, 1);
            // Color depends on the generation in both series. An offline first-series device of
            // the new generation thus gets one folder, Mode 1, with ALC, Enhance, Color and VMD.
            if (newGeneration) {
                if (first)
                    page("CCameraMidColorDlg", modePageName(n, "(Color)"), IDS_COLOR, 1);
                else
                    page("CCameraColorDlg", modePageName(n, "(Color)"), IDS_COLOR, 1);
            }
            if (!first)
                page("CCameraBLCDlg", modePageName(n, "(BLC)"), IDS_BLC, 1);
            if (first)
                page("CCameraMidVMDDlg", modePageName(n, "(VMD)"), IDS_VMD_3, 1);
            else
                page("CCameraVMDDlg", modePageName(n, "(VMD)"), IDS_VMD_3, 1);
        });
        // These pages stand outside the modes, so they are added once and their names carry no
        // mode number.
        folder(IDS_INSTALLER_OPTIONS, 0);
        if (first) {
            page("CCameraMidLockingDlg", "Locking", IDS_SYNCHRONIZATION_2, 1);
            page("CCameraMidMiscDlg", "Misc", IDS_MISCELLANEOUS, 1);
            return;
        }
        page("CCameraCameraIDDlg", "Camera ID", IDS_CAMERA_ID, 1);
        page("CCameraLockingDlg", "Locking", IDS_SYNCHRONIZATION_2, 1);
        page("CCameraAlarmOutDlg", "Alarm Out", IDS_ALARM_OUT, 1);
        page("CCameraAlarmInDlg", "Alarm In", IDS_ALARM_IN, 1);
        page("CCameraCableCompDlg", "Cable Compensation", IDS_CABLE_COMPENSATION, 1);
        page("CCameraMiscDlg", "Misc", IDS_MISCELLANEOUS, 1);
    }

    // Shared by the dome and the fixed camera trees. The alarm entry is at level 0, its three
    // folders at level 1 and their pages at level 2; a change of one level would hang the pages
    // under the wrong entry.
    void TarnAlarmBlock(bool withMultiAlarm)
    {
        if (online)
            page("CTarnAlarmDlg", "Alarm Status", IDS_ALARM_3, 0);
        else
            folder(IDS_ALARM_3, 0);
        if (withMultiAlarm)
            page("CHolmCameraMultiAlarmSettings", "Multi Alarm Settings", IDS_MULTI_ALARM_SETTINGS, 1);
        folder(IDS_INPUT_OPTIONS_2, 1);
        // The caption is the first string id plus i - 1, so input 12 uses IDS_INPUT_OPTION_1 + 11.
        // The twelve ids must be consecutive, as must those of the outputs and the rules in the
        // loops below.
        for (int i = 1; i <= 12; ++i)
            page("CTarnAlarmInputOptionDlg", "InputOption " + std::to_string(i),
                 UINT(IDS_INPUT_OPTION_1 + i - 1), 2);
        folder(IDS_OUTPUT_OPTIONS_2, 1);
        for (int i = 1; i <= 12; ++i)
            page("CTarnAlarmOutputOptionDlg", "OutputOption " + std::to_string(i),
                 UINT(IDS_OUTPUT_OPTION_1 + i - 1), 2);
        folder(IDS_ALARM_RULES, 1);
        for (int i = 1; i <= 12; ++i)
            page("CTarnAlarmAlarmRuleDlg", "AlarmRule " + std::to_string(i),
                 UINT(IDS_ALARM_RULE_1 + i - 1), 2);
    }

    // The argument is the device type, one of 3, 13, 17, 22, 23 and 27, already found not to be a
    // fixed camera.
    void TarnDome(int t)
    {
        folder(IDS_CAMERA_2, 0);
        page("CTarnCamera1Dlg", "Camera Setting Group 1", IDS_SETTING_GROUP_1_5, 1);
        page("CTarnCamera2Dlg", "Camera Setting Group 2", IDS_SETTING_GROUP_2, 1);
        // Page names and captions number these pages differently. Outside type 13, the page named
        // group 4 comes first under IDS_SETTING_GROUP_3, and the one named group 3 follows under
        // IDS_SETTING_GROUP_4. Type 13 has only the latter page, which moves up to the caption
        // IDS_SETTING_GROUP_3 so that its captions have no gap.
        if (t != 13) {
            page("CTarnCamera4Dlg", IDD_TARN_PAGES_399, "Camera Setting Group 4", IDS_SETTING_GROUP_3, 1);
            page("CTarnCamera3Dlg", IDD_TARN_PAGES_356, "Camera Setting Group 3", IDS_SETTING_GROUP_4, 1);
        } else {
            page("CTarnCamera3Dlg", IDD_TARN_PAGES_356, "Camera Setting Group 3", IDS_SETTING_GROUP_3, 1);
        }
        folder(IDS_LENS_2, 0);
        page("CTarnLens1Dlg", "Lens Setting Group 1", IDS_SETTING_GROUP_1_6, 1);
        page("CTarnLens2Dlg", "Lens Setting Group 2", IDS_SETTING_GROUP_2_6, 1);
        // The folder is inside the condition together with its pages, so an unavailable group
        // leaves no empty folder behind.
        if (s.IsServerAvailable(kGroupPtz, online)) {
            folder(IDS_PTZ_2, 0);
            page("CTarnPTZ1Dlg", "PTZ Setting Group 1", IDS_SETTING_GROUP_1_7, 1);
            page("CTarnPTZ2Dlg", "PTZ Setting Group 2", IDS_SETTING_GROUP_2_7, 1);
        }
        folder(IDS_DISPLAY_2, 0);
        page("CTarnDisplay1Dlg", "Display Setting Group 1", IDS_SETTING_GROUP_1_8, 1);
        page("CTarnDisplay2Dlg", IDD_TARN_SCENE_PAGES_303, "Display Setting Group 2", IDS_SETTING_GROUP_2_8, 1);
        // Type 13 ends with the second display group, as it also has one camera group fewer.
        if (t != 13)
            page("CTarnDisplay3Dlg", IDD_TARN_TOUR_PAGES_304, "Display Setting Group 3", IDS_SETTING_GROUP_3_2, 1);
        if (t == 23) {
            folder(IDS_THERMAL_CAMERA, 0);
            page("CHolmZ17Camera5Dlg", "Thermal Setting Group 1", IDS_SETTING_GROUP_1_10, 1);
            page("CHolmZ17Thermal2Dlg", "Thermal Setting Group 2", IDS_SETTING_GROUP_2_10, 1);
        }
        // The multi-alarm page is for types 17, 23 and 27; types 3, 13 and 22 get the alarm
        // section without it.
        if (s.IsServerAvailable(kGroupAlarm, online))
            TarnAlarmBlock(t == 17 || t == 23 || t == 27);
        if (s.IsServerAvailable(kGroupAdvanced, online)) {
            folder(IDS_ADVANCED, 0);
            page("CTarnAdvanced1Dlg", "Advanced Setting Group 1", IDS_SETTING_GROUP_1_9, 1);
            page("CTarnAdvanced2Dlg", "Advanced Setting Group 2", IDS_SETTING_GROUP_2_9, 1);
        }
        page("CTarnMiscDlg", IDD_TARN_PAGES_300, "Misc", IDS_MISCELLANEOUS_4, 0);
    }

    // A reduced form of the dome tree: no lens or PTZ section, one display page and one advanced
    // page. The alarm section has no multi-alarm page.
    void TarnFixed()
    {
        folder(IDS_CAMERA_2, 0);
        page("CTarnCamera1Dlg", "Camera Setting Group 1", IDS_SETTING_GROUP_1_5, 1);
        page("CTarnFixedCamera2Dlg", IDD_TARN_PAGES_393, "Camera Setting Group 2", IDS_SETTING_GROUP_2, 1);
        page("CTarnFixedCamera3Dlg", IDD_TARN_PAGES_394, "Camera Setting Group 3", IDS_SETTING_GROUP_3, 1);
        // The same class and template as in the dome tree, but named group 4 here, because the
        // fixed camera has its own page for group 3.
        page("CTarnCamera3Dlg", IDD_TARN_PAGES_356, "Camera Setting Group 4", IDS_SETTING_GROUP_4, 1);
        folder(IDS_DISPLAY_2, 0);
        page("CTarnDisplay1Dlg", "Display Setting Group 1", IDS_SETTING_GROUP_1_8, 1);
        if (s.IsServerAvailable(kGroupAlarm, online))
            TarnAlarmBlock(false);
        if (s.IsServerAvailable(kGroupAdvanced, online)) {
            folder(IDS_ADVANCED, 0);
            page("CTarnAdvanced1Dlg", "Advanced Setting Group 1", IDS_SETTING_GROUP_1_9, 1);
        }
        page("CTarnMiscDlg", IDD_TARN_PAGES_300, "Misc", IDS_MISCELLANEOUS_4, 0);
    }

    // This family has no mode folders: its settings pages stand at level 0, and only the installer
    // options form a folder. Both views get the same entries for the same model answers.
    void Calyx()
    {
        // The first series has its own classes and a shorter tree, so it returns before the common
        // pages. Color depends on the generation here, while the other series have it
        // unconditionally.
        if (s.IsCalyxFirstSeries(online)) {
            page("CCalyxPlexaALCDlg", IDD_CALYX_EXPOSURE_PAGES_386, "ALC", IDS_ALC_2, 0);
            page("CCalyxPlexaEnhanceDlg", IDD_CALYX_ENHANCE_LOCKING_PAGES_387, "Enhance", IDS_ENHANCE, 0);
            if (s.IsNewGenerationModel(online))
                page("CCalyxPlexaColorDlg", IDD_CALYX_COLOR_PAGES_388, "Color", IDS_COLOR_6, 0);
            folder(IDS_INSTALLER_OPTIONS_2, 0);
            page("CCalyxPlexaLockingDlg", IDD_CALYX_ENHANCE_LOCKING_PAGES_390, "Locking", IDS_LOCKING, 1);
            page("CCalyxPlexaMiscDlg", IDD_CALYX_MISC_PAGES_389, "Miscellaneous", IDS_MISCELLANEOUS_2, 1);
            return;
        }
        page("CCalyxALCDlg", IDD_CALYX_EXPOSURE_PAGES_376, "ALC", IDS_ALC_2, 0);
        page("CCalyxAGCDlg", IDD_CALYX_EXPOSURE_PAGES_377, "AGC", IDS_SHUTTER_AGC_2, 0);
        if (s.IsCalyxWdrModel(online))
            page("CCalyxDayNightDlg", IDD_CALYX_ID_DAY_NIGHT_PAGES_384, "DayNight", IDS_DAY_NIGHT_5, 0);
        page("CCalyxEnhanceDlg", IDD_CALYX_ENHANCE_LOCKING_PAGES_378, "Enhance", IDS_ENHANCE, 0);
        page("CCalyxColorDlg", IDD_CALYX_COLOR_PAGES_379, "Color", IDS_COLOR_6, 0);
        page("CCalyxBLCDlg", "BLC", IDS_BLC_2, 0);
        // VMD is offered to the second series only; the rest of the tree does not depend on this
        // answer.
        if (s.IsCalyxSecondSeries(online))
            page("CCalyxVMDDlg", "VMD", IDS_VMD_2, 0);
        folder(IDS_INSTALLER_OPTIONS_2, 0);
        page("CCalyxCameraIDDlg", IDD_CALYX_ID_DAY_NIGHT_PAGES_382, "Camera ID", IDS_CAMERA_ID_4, 1);
        page("CCalyxLockingDlg", IDD_CALYX_ENHANCE_LOCKING_PAGES_385, "Locking", IDS_LOCKING, 1);
        page("CCalyxMiscDlg", IDD_CALYX_MISC_PAGES_383, "Miscellaneous", IDS_MISCELLANEOUS_2, 1);
    }

    // For a connected positioning unit this returns with the sink untouched while Build still
    // reports true: the caller gets an empty tree, not a refusal. The same model offline is given
    // the full tree.
    void Trav()
    {
        s.FindModel(online);
        // A connected positioning unit has no settings pages.
        if (online && s.IsKpxR26(online))
            return;
        const bool dayNight = s.IsKpx2D10Family(online);
        const bool newGeneration = s.IsNewGenerationModel(online);
        // Offline this gives three folders, online one. Each holds six pages, plus Day/Night and
        // Color when the two flags above are set, so a model with both has 24 mode pages offline.
        modeFolders(3, [&](int n) {
            if (n == 0)
                page("CCameraCurrentModeDlg", modePageName(n, "(Mode)"), IDS_MODE, 1);
            else
                page("CCameraModeDlg", modePageName(n, "(Mode)"), IDS_MODE, 1);
            page("CCameraALCDlg", modePageName(n, "(ALC)"), IDS_ALC, 1);
            page("CCameraAGCDlg", modePageName(n, "(AGC)"), IDS_SHUTTER_AGC, 1);
            if (dayNight)
                page("CCameraDayNightDlg", modePageName(n, "(DayNight)"), IDS_DAY_NIGHT, 1);
            page("CCameraEnhanceDlg", modePageName(n, "(Enhance)"), IDS_ENHANCE_2, 1);
            if (newGeneration)
                page("CCameraColorDlg", modePageName(n, "(Color)"), IDS_COLOR, 1);
            page("CCameraBLCDlg", modePageName(n, "(BLC)"), IDS_BLC, 1);
            page("CCameraVMDDlg", modePageName(n, "(VMD)"), IDS_VMD_3, 1);
        });
        // Shorter than the Vantor list: no synchronization and no cable compensation page.
        folder(IDS_INSTALLER_OPTIONS, 0);
        page("CCameraCameraIDDlg", "Camera ID", IDS_CAMERA_ID, 1);
        page("CCameraAlarmOutDlg", "Alarm Out", IDS_ALARM_OUT, 1);
        page("CCameraAlarmInDlg", "Alarm In", IDS_ALARM_IN, 1);
        page("CCameraMiscDlg", "Misc", IDS_MISCELLANEOUS, 1);
    }

    // Six modes offline with seven pages each, and no model conditions: devices of this type get
    // the same tree apart from the online or offline mode folders.
    void CalyxPlatform()
    {
        s.FindModel(online);
        modeFolders(6, [&](int n) {
            page("CCameraQuarnMode", modePageName(n, "(Mode)"), IDS_MODE, 1);
            page("CCameraALCDlg", modePageName(n, "(ALC)"), IDS_ALC, 1);
            // The page name keeps the "(AGC)" of the other families although the class differs;
            // the white balance page likewise goes by "(Color)".
            page("CCameraQuarnShutter", modePageName(n, "(AGC)"), IDS_SHUTTER_AGC, 1);
            page("CCameraDayNightDlg", modePageName(n, "(DayNight)"), IDS_DAY_NIGHT, 1);
            page("CCameraQuarnEnhance", modePageName(n, "(Enhance)"), IDS_ENHANCE_3, 1);
            page("CCameraQuarnWhiteBalance", modePageName(n, "(Color)"), IDS_COLOR, 1);
            page("CCameraQuarnVMD", modePageName(n, "(VMD)"), IDS_VMD_3, 1);
        });
        folder(IDS_INSTALLER_OPTIONS, 0);
        page("CQuarnBraskLanguage", "Language", IDS_LANGUAGE_3, 1);
        page("CQuarnBraskPrivacyMask", "PrivacyMask", IDS_PRIVACY_MASK, 1);
        page("CCameraMidLockingDlg", "Synchronization", IDS_SYNCHRONIZATION_2, 1);
        page("CMelosBraskConnection", "Connections ", IDS_CONNECTIONS, 1);
        page("CCameraBraskTestPatterns", "Test Signals", IDS_TEST_SIGNALS, 1);
        page("CCameraQuarnCameraID", "Camera ID", IDS_CAMERA_ID_5, 1);
        // The class that Calyx shows as "Miscellaneous" serves here as the defaults page, so the
        // name and the caption come from the tree and not from the class.
        page("CCalyxPlexaMiscDlg", IDD_CALYX_MISC_PAGES_389, "Defaults", IDS_DEFAULTS, 1);
    }

    void VantorPlatform()
    {
        s.FindModel(online);
        // Three independent answers shape the whole tree. With none of them true, a mode folder
        // holds Mode, ALC, AGC, Day/Night, Enhance, Color and VMD, which makes 42 mode pages over
        // the six offline modes.
        const bool r = s.IsRux5085Family(online);
        const bool e = s.IsKweEncoder(online);
        const bool v = s.IsKwrRecorder(online);
        modeFolders(6, [&](int n) {
            page("CCameraQuarnMode", modePageName(n, "(Mode)"), IDS_MODE, 1);
            // In this family one exposure page takes the place of the separate ALC and shutter
            // pages.
            if (r) {
                page("CCameraRuxExposure", modePageName(n, "(Exposure)"), IDS_EXPOSURE, 1);
            } else {
                page("CCameraALCDlg", modePageName(n, "(ALC)"), IDS_ALC, 1);
                page("CCameraQuarnShutter", modePageName(n, "(AGC)"), IDS_SHUTTER_AGC, 1);
            }
            // The order of the tests matters if both answers are true: the encoder's day/night and
            // illuminator pages win. A recorder that is not an encoder gets no day/night page.
            if (e) {
                page("CCameraDayNightRT55", modePageName(n, "(DayNight)"), IDS_DAY_NIGHT, 1);
                page("CCameraIlluminator", modePageName(n, "(Illuminator)"), IDS_ILLUMINATOR, 1);
            } else if (!v) {
                page("CCameraDayNightDlg", modePageName(n, "(DayNight)"), IDS_DAY_NIGHT, 1);
            }
            page("CCameraQuarnEnhance", modePageName(n, "(Enhance)"), IDS_ENHANCE_3, 1);
            // Recorders have no color page either, so a plain recorder's mode folder is down to
            // Mode, ALC, AGC, Enhance and VMD.
            if (!v)
                page("CCameraQuarnWhiteBalance", modePageName(n, "(Color)"), IDS_COLOR, 1);
            page("CCameraQuarnVMD", modePageName(n, "(VMD)"), IDS_VMD_3, 1);
            if (r)
                page("CDigitalZoomDlg", modePageName(n, "(Image Adjustment)"), IDS_IMAGE_ADJUSTMENT, 1);
        });
        folder(IDS_INSTALLER_OPTIONS, 0);
        // This family has its own installer list in its own order, with the privacy mask near the
        // end and an image flip page, and returns before the common list.
        if (r) {
            page("CQuarnBraskLanguage", "Language", IDS_LANGUAGE_3, 1);
            page("CCameraLockingDlg", "Synchronization", IDS_SYNCHRONIZATION_2, 1);
            // One model of the family goes without the alarm page; the other entries are the same.
            if (!s.IsModelKhs5085(online))
                page("CCameraRuxAlarmIO", "Alarm I/O", IDS_ALARM_2, 1);
            page("CCameraQuarnConnections", "Connections ", IDS_CONNECTIONS, 1);
            page("CCameraBraskTestPatterns", "Test Signals", IDS_TEST_SIGNALS, 1);
            page("CCameraQuarnCameraID", "Camera ID", IDS_CAMERA_ID_5, 1);
            page("CQuarnBraskPrivacyMask", "PrivacyMask", IDS_PRIVACY_MASK, 1);
            page("CImageFlipDlg", "Image Flip", IDS_IMAGE_FLIP, 1);
            page("CCalyxPlexaMiscDlg", IDD_CALYX_MISC_PAGES_389, "Defaults", IDS_DEFAULTS, 1);
            return;
        }
        page("CQuarnBraskLanguage", "Language", IDS_LANGUAGE_3, 1);
        page("CQuarnBraskPrivacyMask", "PrivacyMask", IDS_PRIVACY_MASK, 1);
        // Either recorder answer is enough to drop the synchronization page. The mode pages above
        // depend on the first answer alone.
        if (!v && !s.IsKwrRecorderOverview(online))
            page("CCameraLockingDlg", "Synchronization", IDS_SYNCHRONIZATION_2, 1);
        // The alarm entry is present in both cases under the same name and caption; only the class
        // differs.
        if (e)
            page("CQuarnAlarmRT55", "Alarm I/O", IDS_ALARM_2, 1);
        else
            page("CCameraQuarnAlarmIO", "Alarm I/O", IDS_ALARM_2, 1);
        page("CCameraQuarnConnections", "Connections ", IDS_CONNECTIONS, 1);
        page("CCameraBraskTestPatterns", "Test Signals", IDS_TEST_SIGNALS, 1);
        page("CCameraQuarnCameraID", "Camera ID", IDS_CAMERA_ID_5, 1);
        page("CCalyxPlexaMiscDlg", IDD_CALYX_MISC_PAGES_389, "Defaults", IDS_DEFAULTS, 1);
    }

    CDeviceSession& s;
    IPageTreeSink& sink;
    const CPageFactory& classes;
    // Fixed for the whole build, so that one tree cannot mix answers for the connected device with
    // answers for the offline configuration.
    const bool online;
};

} // namespace

// Repeats the types that Build handles, so that a caller can ask without a session or a sink. A
// new family must be added in both places, or this answer and the result of BuildPageTree
// disagree.
bool HasPageTree(int deviceType)
{
    switch (deviceType) {
    case 1: case 2: case 3: case 4: case 5: case 8: case 9: case 10: case 13: case 17: case 22: case 23: case 27:
        return true;
    default: return false;
    }
}

bool BuildPageTree(CDeviceSession& session, IPageTreeSink& sink, const CPageFactory& classes)
{
    return Builder(session, sink, classes).Build();
}
