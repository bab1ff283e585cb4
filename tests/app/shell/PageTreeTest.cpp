// The settings trees per device family: (type, model, view, register groups) -> the entries the
// builder adds, in order, as "level name #caption class" for pages and "level [#caption]" for
// folders. Mode groups are written once with "%" for the mode number.
#include "app/shell/PageTrees.h"
#include "pages/PageFactory.h"
#include "session/ConfigImage.h"
#include "session/DeviceSession.h"

#include <gtest/gtest.h>

#include <algorithm>

#include <string>
#include <vector>

namespace {

using Lines = std::vector<std::string>;

// Takes the place of the tree control: BuildPageTree reports each entry here in order, and the
// tests compare the text. Folders and pages share one list of lines, while templates and classes
// grow with pages only.
class Recorder : public IPageTreeSink
{
public:
    void AddFolder(UINT captionId, int level) override
    {
        // A caption of 101 at level 0 gives "0 [#101]". The bracket is what the later tests go by
        // to tell a folder line from a page line, so no page name may contain one.
        lines.push_back(std::to_string(level) + " [#" + std::to_string(captionId) + "]");
        ++folders;
    }
    void AddPage(const char* className, int templateId, const std::string& pageName, UINT captionId,
                 int level) override
    {
        // Class CDomeMiscDlg with name "Misc", caption 119 and level 0 gives "0 Misc #119
        // CDomeMiscDlg". The template is not part of the text; it is kept beside it for the checks
        // against the page factory.
        lines.push_back(std::to_string(level) + " " + pageName + " #" + std::to_string(captionId) + " " + className);
        templates.push_back(templateId);
        classes.push_back(className);
        ++pages;
    }
    Lines lines;
    // Indexed by page, not by line: after one folder line, lines[1] belongs to templates[0]. A
    // test that goes from a line to its template has to count the pages itself.
    std::vector<int> templates;
    std::vector<std::string> classes;
    int pages = 0, folders = 0;
};

// The group lines once per mode, each after its folder line.
Lines modes(const Lines& folders, const Lines& group, int first)
{
    Lines out;
    for (std::size_t i = 0; i < folders.size(); ++i) {
        out.push_back(folders[i]);
        // Copied on purpose, since the number is written into the line and the group is used again
        // for the next folder. With first = 1 the second folder turns "Mode % (ALC)" into "Mode 2
        // (ALC)"; a line without "%" goes in as it is.
        for (std::string line : group) {
            const auto at = line.find('%');
            if (at != std::string::npos)
                line.replace(at, 1, std::to_string(first + int(i)));
            out.push_back(line);
        }
    }
    return out;
}

// Appends in order and keeps duplicates, as the comparison is by position. The left side is taken
// by value, so the named constants used in the sums below stay unchanged.
Lines operator+(Lines a, const Lines& b)
{
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

// The online view has a single mode folder, and its pages are numbered 0: the online cases pass
// this with first = 0, the offline ones pass the lists below with first = 1.
const Lines kOnlineMode = {"0 [#131]"};
const Lines kThreeModes = {"0 [#132]", "0 [#133]", "0 [#134]"};
// The captions jump from 134 to 2524, so they are written out rather than counted up.
const Lines kSixModes = {"0 [#132]", "0 [#133]", "0 [#134]", "0 [#2524]", "0 [#2525]", "0 [#2526]"};

// The view changes one entry: Status is a page of its own online and a mere folder offline, with
// the inputs and the output below it at level 1 either way. Hence 15 pages and 4 folders online
// against 14 and 5 offline.
Lines zephra(bool online)
{
    Lines l = {"0 [#101]",
               "1 Camera Setting Group 1 #102 CDomeCamera1Dlg",
               "1 Camera Setting Group 2 #103 CDomeCamera2Dlg",
               "0 [#104]",
               "1 Lens Setting Group 1 #105 CDomeLens1Dlg",
               "1 Lens Setting Group 2 #106 CDomeLens2Dlg",
               "0 [#107]",
               "1 PTZ Setting Group 1 #108 CDomePTZ1Dlg",
               "1 PTZ Setting Group 2 #109 CDomePTZ2Dlg",
               "0 [#110]",
               "1 Display Setting Group 1 #111 CDomeDisplay1Dlg",
               "1 Display Setting Group 2 #112 CDomeDisplay2Dlg",
               online ? "0 Status #113 CDomeAlarmDlg" : "0 [#113]",
               "1 Input 1 #114 CDomeAlarmInputDlg",
               "1 Input 2 #115 CDomeAlarmInputDlg",
               "1 Input 3 #116 CDomeAlarmInputDlg",
               "1 Input 4 #117 CDomeAlarmInputDlg",
               "1 Output #118 CDomeAlarmOutputDlg",
               "0 Misc #119 CDomeMiscDlg"};
    return l;
}

// This model has one mode folder in both views, so its names carry no mode number and it does not
// go through modes(). VMD stands before Color here, the reverse of cameraGroup, and the order is
// compared.
Lines krm0465(bool online)
{
    return {online ? "0 [#131]" : "0 [#132]",
            "1 (ALC) #136 CCameraDNVantorALCDlg",
            "1 (DayNight) #142 CCameraDNVantorDayNightDlg",
            "1 (Enhance) #138 CCameraDNVantorEnhanceDlg",
            "1 (VMD) #141 CCameraDNVantorVMDDlg",
            "1 (Color) #139 CCameraDNVantorColorDlg",
            "0 [#143]",
            "1 (Misc) #149 CCameraVantorDNMiscDlg",
            "1 (Locking) #145 CCameraDNVantorLockingDlg",
            "1 (Alarm In) #147 CCameraVantorDNAlarmInDlg",
            "1 (Alarm Out) #146 CCameraDNVantorAlarmOutDlg"};
}

// The Vantor and Trav mode group of a model that is not first-series.
Lines cameraGroup(bool online, bool dayNight, bool color)
{
    // The view decides only the class of the Mode page; name and caption stay the same. Without
    // day/night and colour the group has six pages, with both it has eight.
    Lines l = {online ? "1 Mode % (Mode) #135 CCameraCurrentModeDlg" : "1 Mode % (Mode) #135 CCameraModeDlg",
               "1 Mode % (ALC) #136 CCameraALCDlg", "1 Mode % (AGC) #137 CCameraAGCDlg"};
    if (dayNight)
        l.push_back("1 Mode % (DayNight) #142 CCameraDayNightDlg");
    l.push_back("1 Mode % (Enhance) #138 CCameraEnhanceDlg");
    if (color)
        l.push_back("1 Mode % (Color) #139 CCameraColorDlg");
    l.push_back("1 Mode % (BLC) #140 CCameraBLCDlg");
    l.push_back("1 Mode % (VMD) #141 CCameraVMDDlg");
    return l;
}

// Shared by the online and offline cases, since nothing here depends on the view. The first-series
// cases and KRM0465 spell out shorter installer lists with other classes.
const Lines kVantorInstaller = {"0 [#143]",
                                "1 Camera ID #144 CCameraCameraIDDlg",
                                "1 Locking #145 CCameraLockingDlg",
                                "1 Alarm Out #146 CCameraAlarmOutDlg",
                                "1 Alarm In #147 CCameraAlarmInDlg",
                                "1 Cable Compensation #148 CCameraCableCompDlg",
                                "1 Misc #149 CCameraMiscDlg"};
// The Vantor list without Locking and Cable Compensation.
const Lines kTravInstaller = {"0 [#143]", "1 Camera ID #144 CCameraCameraIDDlg", "1 Alarm Out #146 CCameraAlarmOutDlg",
                              "1 Alarm In #147 CCameraAlarmInDlg", "1 Misc #149 CCameraMiscDlg"};

// Three folders of twelve pages each, 36 in all, under an entry that is a page online and a folder
// offline. That gives 37 pages and 3 folders online, 36 and 4 offline, before the multi alarm
// page.
Lines tarnAlarm(bool online, bool multi)
{
    Lines l = {online ? "0 Alarm Status #2052 CTarnAlarmDlg" : "0 [#2052]"};
    if (multi)
        l.push_back("1 Multi Alarm Settings #2634 CHolmCameraMultiAlarmSettings");
    l.push_back("1 [#2053]");
    // Captions 2056 to 2067. The count starts at 1 because 2055 itself is the caption of the rules
    // folder further down.
    for (int i = 1; i <= 12; ++i)
        l.push_back("2 InputOption " + std::to_string(i) + " #" + std::to_string(2055 + i) + " CTarnAlarmInputOptionDlg");
    l.push_back("1 [#2054]");
    // Captions 2083 to 2094; the rules below take 2104 to 2115. The three ranges do not touch, so
    // a page under the wrong folder shows in its caption as well as in its class.
    for (int i = 1; i <= 12; ++i)
        l.push_back("2 OutputOption " + std::to_string(i) + " #" + std::to_string(2082 + i) + " CTarnAlarmOutputOptionDlg");
    l.push_back("1 [#2055]");
    for (int i = 1; i <= 12; ++i)
        l.push_back("2 AlarmRule " + std::to_string(i) + " #" + std::to_string(2103 + i) + " CTarnAlarmAlarmRuleDlg");
    return l;
}

// The type t picks the variants, the three flags say which register groups the device offers. For
// t = 3 online with all flags: 4 camera, 2 lens, 2 PTZ, 3 display, 37 alarm, 2 advanced and 1 Misc
// page make the 51 of the table.
Lines tarnDome(int t, bool online, bool ptz, bool alarm, bool advanced)
{
    Lines l = {"0 [#120]", "1 Camera Setting Group 1 #121 CTarnCamera1Dlg", "1 Camera Setting Group 2 #122 CTarnCamera2Dlg"};
    // Group 4 comes before group 3 in this branch, and caption 150 belongs to group 4 here but to
    // group 3 for type 13. Sorting the lines by number would break the comparison.
    if (t != 13)
        l = l + Lines{"1 Camera Setting Group 4 #150 CTarnCamera4Dlg", "1 Camera Setting Group 3 #2380 CTarnCamera3Dlg"};
    else
        l.push_back("1 Camera Setting Group 3 #150 CTarnCamera3Dlg");
    l = l + Lines{"0 [#123]", "1 Lens Setting Group 1 #124 CTarnLens1Dlg", "1 Lens Setting Group 2 #125 CTarnLens2Dlg"};
    if (ptz)
        l = l + Lines{"0 [#126]", "1 PTZ Setting Group 1 #127 CTarnPTZ1Dlg", "1 PTZ Setting Group 2 #128 CTarnPTZ2Dlg"};
    l = l + Lines{"0 [#2004]", "1 Display Setting Group 1 #2005 CTarnDisplay1Dlg",
                  "1 Display Setting Group 2 #2010 CTarnDisplay2Dlg"};
    if (t != 13)
        l.push_back("1 Display Setting Group 3 #2011 CTarnDisplay3Dlg");
    // The thermal folder depends on the type alone, not on a register group, and stands between
    // display and alarm.
    if (t == 23)
        l = l + Lines{"0 [#2667]", "1 Thermal Setting Group 1 #2647 CHolmZ17Camera5Dlg",
                      "1 Thermal Setting Group 2 #2681 CHolmZ17Thermal2Dlg"};
    // Types 17, 23 and 27 also get the multi alarm page, ahead of the three folders of options and
    // rules.
    if (alarm)
        l = l + tarnAlarm(online, t == 17 || t == 23 || t == 27);
    if (advanced)
        l = l + Lines{"0 [#2398]", "1 Advanced Setting Group 1 #2399 CTarnAdvanced1Dlg",
                      "1 Advanced Setting Group 2 #2441 CTarnAdvanced2Dlg"};
    l.push_back("0 Misc #129 CTarnMiscDlg");
    return l;
}

// Two entries to a row, in tree order from left to right. Online they appear once, offline once
// for each of the six modes, which makes 42 pages.
const Lines kCalyxPlatformGroup = {
    "1 Mode % (Mode) #135 CCameraQuarnMode",          "1 Mode % (ALC) #136 CCameraALCDlg",
    "1 Mode % (AGC) #137 CCameraQuarnShutter",        "1 Mode % (DayNight) #142 CCameraDayNightDlg",
    "1 Mode % (Enhance) #2549 CCameraQuarnEnhance",   "1 Mode % (Color) #139 CCameraQuarnWhiteBalance",
    "1 Mode % (VMD) #141 CCameraQuarnVMD"};
// The two blanks after "Connections" are meant: the page name itself ends in a blank and the
// recorder adds another before the "#". With one of them dropped the line no longer matches.
const Lines kCalyxPlatformInstaller = {"0 [#143]",
                                       "1 Language #878 CQuarnBraskLanguage",
                                       "1 PrivacyMask #2538 CQuarnBraskPrivacyMask",
                                       "1 Synchronization #145 CCameraMidLockingDlg",
                                       "1 Connections  #2494 CMelosBraskConnection",
                                       "1 Test Signals #2495 CCameraBraskTestPatterns",
                                       "1 Camera ID #2497 CCameraQuarnCameraID",
                                       "1 Defaults #2564 CCalyxPlexaMiscDlg"};

// The variants of one platform tree. The first five build different groups or installers; Overview
// takes the group of Plain and differs from it in the installer, where Synchronization is left
// out.
enum class Kind { Plain, Rux, Khs, Encoder, Recorder, Overview };
Lines vantorPlatformGroup(Kind k)
{
    const bool r = k == Kind::Rux || k == Kind::Khs;
    Lines l = {"1 Mode % (Mode) #135 CCameraQuarnMode"};
    // Rux and Khs have one Exposure page in place of ALC and AGC, and gain Image Adjustment at the
    // end, so their group has seven pages just like that of Plain.
    if (r)
        l.push_back("1 Mode % (Exposure) #2728 CCameraRuxExposure");
    else
        l = l + Lines{"1 Mode % (ALC) #136 CCameraALCDlg", "1 Mode % (AGC) #137 CCameraQuarnShutter"};
    // Three outcomes: the encoder has a day/night class of its own and an Illuminator page, the
    // recorder has neither, and the remaining kinds, Rux and Khs included, take the common
    // day/night page.
    if (k == Kind::Encoder)
        l = l + Lines{"1 Mode % (DayNight) #142 CCameraDayNightRT55", "1 Mode % (Illuminator) #2593 CCameraIlluminator"};
    else if (k != Kind::Recorder)
        l.push_back("1 Mode % (DayNight) #142 CCameraDayNightDlg");
    l.push_back("1 Mode % (Enhance) #2549 CCameraQuarnEnhance");
    // Together with the missing day/night page this leaves the recorder five pages: Mode, ALC,
    // AGC, Enhance and VMD.
    if (k != Kind::Recorder)
        l.push_back("1 Mode % (Color) #139 CCameraQuarnWhiteBalance");
    l.push_back("1 Mode % (VMD) #141 CCameraQuarnVMD");
    if (r)
        l.push_back("1 Mode % (Image Adjustment) #2723 CDigitalZoomDlg");
    return l;
}
Lines vantorPlatformInstaller(Kind k)
{
    // These two return early because the order differs too, not only the set: PrivacyMask follows
    // Camera ID here, while the other kinds have it right after Language. Only this branch has
    // Image Flip.
    if (k == Kind::Rux || k == Kind::Khs) {
        Lines l = {"0 [#143]", "1 Language #878 CQuarnBraskLanguage", "1 Synchronization #145 CCameraLockingDlg"};
        // Khs goes without the alarm page, the one difference between the two installers.
        if (k != Kind::Khs)
            l.push_back("1 Alarm I/O #884 CCameraRuxAlarmIO");
        return l + Lines{"1 Connections  #2494 CCameraQuarnConnections", "1 Test Signals #2495 CCameraBraskTestPatterns",
                         "1 Camera ID #2497 CCameraQuarnCameraID", "1 PrivacyMask #2538 CQuarnBraskPrivacyMask",
                         "1 Image Flip #2711 CImageFlipDlg", "1 Defaults #2564 CCalyxPlexaMiscDlg"};
    }
    Lines l = {"0 [#143]", "1 Language #878 CQuarnBraskLanguage", "1 PrivacyMask #2538 CQuarnBraskPrivacyMask"};
    if (k != Kind::Recorder && k != Kind::Overview)
        l.push_back("1 Synchronization #145 CCameraLockingDlg");
    // Same name and caption for both; only the class tells the encoder's page apart.
    l.push_back(k == Kind::Encoder ? "1 Alarm I/O #884 CQuarnAlarmRT55" : "1 Alarm I/O #884 CCameraQuarnAlarmIO");
    return l + Lines{"1 Connections  #2494 CCameraQuarnConnections", "1 Test Signals #2495 CCameraBraskTestPatterns",
                     "1 Camera ID #2497 CCameraQuarnCameraID", "1 Defaults #2564 CCalyxPlexaMiscDlg"};
}

// One row of the table: the identity put into the session for the view under test, and the
// complete tree it must give. The text in what goes into each failure message, as the rows share
// one loop.
struct Case
{
    const char* what;
    int type;
    const char* model;
    bool online;
    std::vector<int> groups;
    Lines expected;
    // With pages at -1 neither count is compared. Zero is a real expectation, used by the case
    // whose tree is empty.
    int pages = -1, folders = -1; // counts the Parts name, where they name one
};

} // namespace

TEST(PageTrees, EveryFamilyBuildsItsTreeForTheIdentityOfTheView)
{
    const CPageFactory pages = ProgramPageClasses();
    // With just one mode folder the names hold "Mode 1" in full and need no modes(). The older
    // generation below differs by the missing Color page.
    const Lines vantorFirst = {"0 [#132]",
                               "1 Mode 1 (ALC) #136 CCameraMidALCDlg",
                               "1 Mode 1 (Enhance) #138 CCameraMidEnhanceDlg",
                               "1 Mode 1 (Color) #139 CCameraMidColorDlg",
                               "1 Mode 1 (VMD) #141 CCameraMidVMDDlg",
                               "0 [#143]",
                               "1 Locking #145 CCameraMidLockingDlg",
                               "1 Misc #149 CCameraMidMiscDlg"};
    const Lines vantorFirstOld = {"0 [#132]",
                                  "1 Mode 1 (ALC) #136 CCameraMidALCDlg",
                                  "1 Mode 1 (Enhance) #138 CCameraMidEnhanceDlg",
                                  "1 Mode 1 (VMD) #141 CCameraMidVMDDlg",
                                  "0 [#143]",
                                  "1 Locking #145 CCameraMidLockingDlg",
                                  "1 Misc #149 CCameraMidMiscDlg"};
    // No mode folders in this family: the setting pages stand at level 0, and only the last two
    // are under a folder. The older models again lack Color.
    const Lines plexa = {"0 ALC #2341 CCalyxPlexaALCDlg", "0 Enhance #2344 CCalyxPlexaEnhanceDlg",
                         "0 Color #2345 CCalyxPlexaColorDlg", "0 [#2348]", "1 Locking #2350 CCalyxPlexaLockingDlg",
                         "1 Miscellaneous #2351 CCalyxPlexaMiscDlg"};
    const Lines plexaOld = {"0 ALC #2341 CCalyxPlexaALCDlg", "0 Enhance #2344 CCalyxPlexaEnhanceDlg", "0 [#2348]",
                            "1 Locking #2350 CCalyxPlexaLockingDlg", "1 Miscellaneous #2351 CCalyxPlexaMiscDlg"};
    // wdr adds the day/night page and second the VMD page. The table uses both ends, KRM148X with
    // the two and KRM146X with neither.
    const auto calyx = [](bool wdr, bool second) {
        Lines l = {"0 ALC #2341 CCalyxALCDlg", "0 AGC #2342 CCalyxAGCDlg"};
        if (wdr)
            l.push_back("0 DayNight #2343 CCalyxDayNightDlg");
        l = l + Lines{"0 Enhance #2344 CCalyxEnhanceDlg", "0 Color #2345 CCalyxColorDlg", "0 BLC #2346 CCalyxBLCDlg"};
        if (second)
            l.push_back("0 VMD #2347 CCalyxVMDDlg");
        return l + Lines{"0 [#2348]", "1 Camera ID #2349 CCalyxCameraIDDlg", "1 Locking #2350 CCalyxLockingDlg",
                         "1 Miscellaneous #2351 CCalyxMiscDlg"};
    };
    // A fixed camera gets neither lens nor PTZ pages, although its case passes the same groups as
    // the dome. Groups 3 and 4 also have their captions the other way round from the dome: 150 for
    // 3 and 2380 for 4.
    const Lines tarnFixedAll = Lines{"0 [#120]",
                                     "1 Camera Setting Group 1 #121 CTarnCamera1Dlg",
                                     "1 Camera Setting Group 2 #122 CTarnFixedCamera2Dlg",
                                     "1 Camera Setting Group 3 #150 CTarnFixedCamera3Dlg",
                                     "1 Camera Setting Group 4 #2380 CTarnCamera3Dlg",
                                     "0 [#2004]",
                                     "1 Display Setting Group 1 #2005 CTarnDisplay1Dlg"} +
                               tarnAlarm(false, false) +
                               Lines{"0 [#2398]", "1 Advanced Setting Group 1 #2399 CTarnAdvanced1Dlg",
                                     "0 Misc #129 CTarnMiscDlg"};
    // The groups that open the optional parts of a Tarn tree. 0xA0 stands for the alarm pages, as
    // the rows that carry it alone show; 0x60 alone gives the fixed camera no more than its basic
    // pages.
    const std::vector<int> all = {0x60, 0xA0, 0x80};

    // Columns: text, type, model, online, groups, expected tree and, where known, the numbers of
    // pages and folders. The numbers check the helpers as well, since a slip made in both a helper
    // and the builder would still have to match the count.
    const Case cases[] = {
        {"zephra online", 1, "KRM071X", true, {}, zephra(true), 15, 4},
        {"zephra offline", 1, "KRM071X", false, {}, zephra(false), 14, 5},
        {"vantor 0465 online", 2, "KRM0465", true, {}, krm0465(true), 9, 2},
        {"vantor 0465 offline", 2, "KRM0465", false, {}, krm0465(false), 9, 2},
        {"vantor platform offline", 2, "KRM0495", false, {},
         modes(kThreeModes, cameraGroup(false, true, true), 1) + kVantorInstaller},
        {"vantor online", 2, "KRM0510", true, {}, modes(kOnlineMode, cameraGroup(true, false, false), 0) + kVantorInstaller},
        {"vantor first series, new generation", 2, "KRM0455", false, {}, vantorFirst},
        {"vantor first series, older", 2, "KRM0335", false, {}, vantorFirstOld},
        {"tarn dome online, all groups", 3, "Tn_Color_18X", true, all, tarnDome(3, true, true, true, true), 51, 8},
        {"tarn dome offline, all groups", 3, "Tn_Color_18X", false, all, tarnDome(3, false, true, true, true), 50, 9},
        {"tarn dome without groups", 3, "Tn_Color_18X", false, {}, tarnDome(3, false, false, false, false)},
        {"tarn lumo", 13, "Tn_Lumo_IP_H8", true, {0xA0}, tarnDome(13, true, false, true, false)},
        {"holm z41", 17, "Holm_Z41_28X_EP", false, {0xA0}, tarnDome(17, false, false, true, false)},
        {"holm z17 thermal", 23, "Holm_Z17_28X_E", true, all, tarnDome(23, true, true, true, true)},
        {"tarn fixed camera", 3, "Tn_200_FIXED_DN", false, all, tarnFixedAll},
        {"tarn fixed camera without groups", 3, "TnORVIN_COLOR", true, {0x60},
         Lines{"0 [#120]", "1 Camera Setting Group 1 #121 CTarnCamera1Dlg",
               "1 Camera Setting Group 2 #122 CTarnFixedCamera2Dlg", "1 Camera Setting Group 3 #150 CTarnFixedCamera3Dlg",
               "1 Camera Setting Group 4 #2380 CTarnCamera3Dlg", "0 [#2004]",
               "1 Display Setting Group 1 #2005 CTarnDisplay1Dlg", "0 Misc #129 CTarnMiscDlg"}},
        {"plexa", 4, "KRM145X", false, {}, plexa},
        {"plexa older", 4, "KRM134X", true, {}, plexaOld},
        {"calyx second series wdr", 4, "KRM148X", false, {}, calyx(true, true)},
        {"calyx plain", 4, "KRM146X", false, {}, calyx(false, false)},
        {"trav r26 online: empty", 5, "KPX-R26H", true, {}, {}, 0, 0},
        {"trav r26 offline", 5, "KPX-R26H", false, {}, modes(kThreeModes, cameraGroup(false, false, true), 1) + kTravInstaller},
        {"trav 3d10 online", 5, "KPX-3D10W", true, {}, modes(kOnlineMode, cameraGroup(true, true, true), 0) + kTravInstaller},
        {"calyx platform online", 8, "Calyx WDR KHS 498", true, {}, modes(kOnlineMode, kCalyxPlatformGroup, 0) + kCalyxPlatformInstaller},
        {"calyx platform offline", 8, "Calyx WDR KHS 498", false, {}, modes(kSixModes, kCalyxPlatformGroup, 1) + kCalyxPlatformInstaller},
        {"vantor platform plain", 10, "KRM0620", false, {},
         modes(kSixModes, vantorPlatformGroup(Kind::Plain), 1) + vantorPlatformInstaller(Kind::Plain)},
        {"rux online", 9, "KJN-9095", true, {},
         modes(kOnlineMode, vantorPlatformGroup(Kind::Rux), 0) + vantorPlatformInstaller(Kind::Rux)},
        {"khs offline", 9, "KHS-5085", false, {},
         modes(kSixModes, vantorPlatformGroup(Kind::Khs), 1) + vantorPlatformInstaller(Kind::Khs)},
        {"encoder", 9, "KWE-30 gen2", true, {},
         modes(kOnlineMode, vantorPlatformGroup(Kind::Encoder), 0) + vantorPlatformInstaller(Kind::Encoder)},
        {"recorder", 9, "KWR-L2/D2", true, {},
         modes(kOnlineMode, vantorPlatformGroup(Kind::Recorder), 0) + vantorPlatformInstaller(Kind::Recorder)},
        {"recorder overview", 9, "KWR-D2 - Overview", false, {},
         modes(kSixModes, vantorPlatformGroup(Kind::Overview), 1) + vantorPlatformInstaller(Kind::Overview)},
    };

    for (const Case& c : cases) {
        // A fresh session for each row, so no model or group list carries over. Only the side of
        // the view under test is filled, which means a builder reading the other side finds no
        // identity there and fails the row.
        CDeviceSession session;
        session.SetCurrentViewOnline(c.online);
        if (c.online) {
            session.SetOnlineDeviceType(c.type);
            session.SetOnlineModel(c.model);
        } else {
            session.SetOfflineDeviceType(c.type);
            session.SetOfflineModel(c.model);
        }
        // Has to precede BuildPageTree, which reads the groups while it builds. A row without
        // groups passes a count of 0.
        session.SetServerList(c.online, c.groups.data(), int(c.groups.size()));
        Recorder tree;
        // True means that the type has a tree, not that entries were added: "trav r26 online"
        // returns true with no lines at all.
        EXPECT_TRUE(BuildPageTree(session, tree, pages)) << c.what;
        EXPECT_EQ(tree.lines, c.expected) << c.what;
        // Every page the tree places is a built class, shown on the template it registered.
        for (std::size_t p = 0; p < tree.classes.size(); ++p) {
            const PageClassEntry* entry = pages.Find(tree.classes[p]);
            // Fatal, because the next line reads through the pointer. It ends the whole test, so
            // the rows after the failing one are not run.
            ASSERT_NE(entry, nullptr) << c.what << ": " << tree.classes[p] << " is not built";
            EXPECT_EQ(entry->templateId, tree.templates[p]) << c.what << ": " << tree.classes[p];
        }
        if (c.pages >= 0) {
            EXPECT_EQ(tree.pages, c.pages) << c.what;
            EXPECT_EQ(tree.folders, c.folders) << c.what;
        }
    }
}

TEST(PageTrees, AHolmZ41TesselConfigurationHasThePagesOfItsModelsGroups)
{
    const CPageFactory pages = ProgramPageClasses();
    // What a .qv load does with the model code identification writes: the model's groups (PTZ and
    // alarm; the Tessel has no analytics group, so no advanced pages, as on the dome itself).
    for (const char* model : {"Holm_Z41_Tessel_36X_E", "Holm_Z41_Vezodod_28X_E"}) {
        SCOPED_TRACE(model);
        CDeviceSession session;
        session.SetCurrentViewOnline(false);
        session.SetOfflineDeviceType(27);
        session.SetOfflineModel(model);
        // Fills the group list from the model name, where the table test sets it by hand. Without
        // it the tree would lack its optional pages and the first three checks would fail.
        session.Image().SetTarnGroupsForModel(model);
        Recorder tree;
        ASSERT_TRUE(BuildPageTree(session, tree, pages));
        // Compares whole class names, unlike the searches within lines further down, so a name
        // that merely contains another does not count.
        auto has = [&](const char* cls) {
            return std::find(tree.classes.begin(), tree.classes.end(), cls) != tree.classes.end();
        };
        EXPECT_TRUE(has("CTarnPTZ1Dlg"));
        EXPECT_TRUE(has("CTarnAlarmInputOptionDlg"));
        EXPECT_TRUE(has("CTarnAlarmAlarmRuleDlg"));
        EXPECT_FALSE(has("CTarnAdvanced1Dlg"));
    }
}

TEST(PageTrees, TypesWithoutATreeAddNothing)
{
    const CPageFactory pages = ProgramPageClasses();
    // Numbers between and beyond the types in use. Both ways of asking must agree: the builder
    // returns false and leaves the sink untouched, and HasPageTree says no without building.
    for (int type : {0, 6, 7, 11, 99}) {
        CDeviceSession session;
        session.SetOfflineDeviceType(type);
        Recorder tree;
        EXPECT_FALSE(BuildPageTree(session, tree, pages)) << type;
        EXPECT_TRUE(tree.lines.empty()) << type;
        EXPECT_FALSE(HasPageTree(type));
    }
}

TEST(PageTrees, OneClassKeepsItsOwnTemplateWhateverItsCaption)
{
    const CPageFactory pages = ProgramPageClasses();
    CDeviceSession session;
    // Only the offline side is set and no view is chosen: a new session stands in the offline
    // view.
    session.SetOfflineDeviceType(9);
    session.SetOfflineModel("KJN-9095");
    Recorder tree;
    BuildPageTree(session, tree, pages);
    for (std::size_t i = 0, p = 0; i < tree.lines.size(); ++i) {
        if (tree.lines[i].find('[') != std::string::npos)
            continue;
        // The same class sits under caption 2564 here and under 2351 in the plexa tree. The
        // template belongs to the class, so it must not follow the caption.
        if (tree.lines[i].find("CCalyxPlexaMiscDlg") != std::string::npos)
            EXPECT_EQ(tree.templates[p], 389);
        // Offline this page comes once in each of the six modes, and each occurrence is checked.
        if (tree.lines[i].find("CDigitalZoomDlg") != std::string::npos)
            EXPECT_EQ(tree.templates[p], 2812);
        ++p;
    }
}

TEST(PageTrees, ZephraPagesOnTheEngineTakeTheirClassesTemplates)
{
    const CPageFactory pages = ProgramPageClasses();
    CDeviceSession session;
    session.SetOfflineDeviceType(1);
    Recorder tree;
    BuildPageTree(session, tree, pages);
    // Written out because the numbers follow no rule one could compute: PTZ page 1 has 262 and
    // page 2 has 274. The input class is left out, as it occurs four times and the count below
    // expects one.
    const std::pair<const char*, int> expected[] = {
        {"CDomeCamera1Dlg", 152}, {"CDomeCamera2Dlg", 261}, {"CDomeLens2Dlg", 264},
        {"CDomeLens1Dlg", 263},   {"CDomePTZ1Dlg", 262},    {"CDomePTZ2Dlg", 274},  {"CDomeDisplay1Dlg", 265},
        {"CDomeAlarmOutputDlg", 260}, {"CDomeMiscDlg", 266}};
    for (const auto& [cls, tpl] : expected) {
        int found = 0;
        // Both indices start again for each class, since the whole tree is searched every time.
        for (std::size_t i = 0, p = 0; i < tree.lines.size(); ++i) {
            if (tree.lines[i].find('[') != std::string::npos)
                continue;
            if (tree.lines[i].find(cls) != std::string::npos) {
                EXPECT_EQ(tree.templates[p], tpl) << cls;
                ++found;
            }
            ++p;
        }
        // Catches a class that is missing, which the template check inside the loop would pass
        // over in silence, and one placed twice.
        EXPECT_EQ(found, 1) << cls;
    }
    // One alarm input page per input, all on the one template.
    int inputs = 0;
    for (std::size_t i = 0, p = 0; i < tree.lines.size(); ++i) {
        if (tree.lines[i].find('[') != std::string::npos)
            continue;
        if (tree.lines[i].find("CDomeAlarmInputDlg") != std::string::npos) {
            EXPECT_EQ(tree.templates[p], 259);
            ++inputs;
        }
        ++p;
    }
    // The four inputs differ in name and caption, 114 to 117, but share class and template, so the
    // count is what shows that none was dropped.
    EXPECT_EQ(inputs, 4);
}
