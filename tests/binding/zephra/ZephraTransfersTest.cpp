// The Zephra bulk transfers against the simulated dome: all settings both ways, scenes and
// sectors, selection, combined results, the stop after unanswered reads.
#include "ZephraFixture.h"

#include "session/ConfigFile.h"
#include "tests/support/WireRecording.h"

#include <QTemporaryDir>

#include <cstring>
#include <map>
#include <string>

namespace {

using Field = std::int32_t DOME_SETTINGS_STRUCT::*;
// Pairs a field's name as text with its member pointer, so that a register's name finds the block
// field it belongs to.
#define F(Name) {#Name, &DOME_SETTINGS_STRUCT::Name}
// The block field of every plain setting of the adapter's register map.
const std::map<std::string, Field> kFields = {
    F(WhiteBalance), F(GainControl), F(MaxGainLevel), F(Sharpness), F(SyncMode), F(LineLockDelay),
    F(NightMode), F(NightModeThreshold), F(NightModeColor), F(Stabilization), F(BackLightComp),
    F(AutoFocus), F(AutoIris), F(AutoIrisLevel), F(IrisSpeed), F(FocusSpeed), F(MaxZoomSpeed),
    F(DigitalZoom), F(ZoomPolarity), F(FocusPolarity), F(IrisPolarity), F(AutoPanSpeed), F(TourPeriod),
    F(PTZFixedSpeed), F(Inactivity), F(InactivityPeriod), F(Swivex), F(Tracker), F(TrackerCommunication),
    F(CameraHeight), F(TitleOSD), F(CameraOSD), F(Language), F(DisplayPosition), F(OSDBrightness),
    F(AlarmPeriod), F(AlarmTrackerPeriod), F(Password), F(Address), F(BaudRate),
};
#undef F
using AlarmArray = std::int32_t (DOME_SETTINGS_STRUCT::*)[dome::kAlarmInputs];
const std::map<std::string, AlarmArray> kAlarmArrays = {
    {"AlarmInput", &DOME_SETTINGS_STRUCT::AlarmInput},       {"AlarmGoto", &DOME_SETTINGS_STRUCT::AlarmGoto},
    {"AlarmOSD", &DOME_SETTINGS_STRUCT::AlarmOSD},           {"AlarmTransmit", &DOME_SETTINGS_STRUCT::AlarmTransmit},
    {"AlarmTrack", &DOME_SETTINGS_STRUCT::AlarmTrack},
};

class ZephraTransfersTest : public ZephraFixture
{
protected:
    ZephraTransfersTest() { startPump(); }

    // Distinct values in every setting of the offline block.
    void fillOffline()
    {
        // Values are handed out in the order of the map's keys, not of the table above: Address,
        // the first key, gets 200. The 40 plain settings take 200 to 239 and the 20 alarm entries
        // 240 to 259, so the last ones need the high value byte as well.
        DOME_SETTINGS_STRUCT& b = offline();
        int v = 200;
        for (const auto& [name, field] : kFields)
            b.*field = v++;
        b.Shutter = 250;
        for (const auto& [name, array] : kAlarmArrays)
            for (int i = 0; i < dome::kAlarmInputs; ++i)
                (b.*array)[i] = v++;
        b.AlarmTrigger = 0xA;
    }

    // Every setting register of the dome against a block.
    void expectDomeMatches(const DOME_SETTINGS_STRUCT& b, const char* what)
    {
        // Goes by the adapter's own register table. at() throws for a name kFields lacks, so a
        // plain setting added to the adapter has to be added above as well before these cases
        // pass.
        for (int i = 0; i < kDomeRegisterCount; ++i) {
            const RegisterInfo& r = kDomeRegisters[i];
            EXPECT_EQ(dome.Value(r.group, r.reg), b.*kFields.at(r.name)) << what << " " << r.name;
        }
        // The registers of one alarm input lie 16 apart from those of the next. AlarmGoto has
        // offset 3, so for input 2 it is 0x100 + 32 + 3 = 0x123.
        for (int k = 0; k < kDomeAlarmRegisterCount; ++k) {
            const DomeAlarmRegisterInfo& r = kDomeAlarmRegisters[k];
            for (int i = 0; i < dome::kAlarmInputs; ++i)
                EXPECT_EQ(dome.Value(0xA0, 0x100 + 16 * i + r.offset), (b.*kAlarmArrays.at(r.name))[i])
                    << what << " " << r.name << i;
        }
        // The block holds the triggers as one bit mask, the dome as one register per input. For
        // 0xA the registers 0x107, 0x117, 0x127 and 0x137 must hold 0, 1, 0 and 1.
        for (int i = 0; i < dome::kAlarmInputs; ++i)
            EXPECT_EQ(dome.Value(0xA0, 0x107 + 16 * i), (b.AlarmTrigger >> i) & 1) << what << " trigger " << i;
        // The shutter takes two registers: a 3 in 0x110 stands for the setting 0, whatever 0x111
        // holds; otherwise the value is in 0x111, such as the 250 of the filled block.
        const int shutter = dome.Value(0x40, 0x110) == 3 ? 0 : dome.Value(0x40, 0x111);
        EXPECT_EQ(shutter, b.Shutter) << what;
    }

    int writesInRange(int group, int first, int last)
    {
        // A request starts with the register, high byte first, then the operation, where 2 is a
        // write: 20 52 02 counts as a write of 0x2052. The comparison yields a bool, added as 0 or
        // 1.
        int n = 0;
        for (const auto& [g, bytes] : dome.Requests()) {
            const int reg = (bytes[0] << 8) | bytes[1];
            n += g == group && bytes[2] == 2 && reg >= first && reg <= last;
        }
        return n;
    }
};

TEST_F(ZephraTransfersTest, FullUploadMatchesTheDomeRegisterByRegister)
{
    fillOffline();
    ASSERT_TRUE(CDomeTransfers(*image).UploadDomeSettings(true));
    // The upload can return before the dome has its last write, so barrier() comes ahead of the
    // look at the registers, and drain() ahead of the count of log lines and bar steps.
    barrier();
    drain();
    expectDomeMatches(offline(), "upload");
    // Every value written is mirrored into the online block.
    DOME_SETTINGS_STRUCT expected = offline();
    // The settings upload sends no titles, so these two arrays are taken from the online block.
    // After that the whole blocks must be equal byte for byte, which also shows a value stored in
    // the wrong field.
    std::memcpy(expected.SceneTitle, online().SceneTitle, sizeof expected.SceneTitle);
    std::memcpy(expected.SectorTitle, online().SectorTitle, sizeof expected.SectorTitle);
    EXPECT_EQ(std::memcmp(&expected, &online(), sizeof expected), 0);
    // Scenes and sectors are not part of it.
    EXPECT_EQ(writesInRange(0x60, 0x2000, 0x3FFF), 0);
    EXPECT_EQ(progressSteps, 46);
    EXPECT_EQ(image->m_bBulkTransferRunning, 0);
    EXPECT_EQ(host.findModel, std::vector<bool>{false});
    EXPECT_EQ(linesWith("upload failed."), 0);
    // 62 lines: 40 plain settings, 5 * 4 alarm entries, Shutter and AlarmTrigger, each logged
    // once. The bar is coarser, with 46 steps.
    EXPECT_EQ(linesWith("is uploaded."), 36 + 20 + 6);
}

TEST_F(ZephraTransfersTest, FullDownloadMatchesTheDomeRegisterByRegister)
{
    ASSERT_TRUE(CDomeTransfers(*image).DownloadDomeSettings(true, false));
    drain();
    expectDomeMatches(offline(), "download");
    EXPECT_EQ(offline().Shutter, 100);
    EXPECT_EQ(offline().AlarmTrigger, 2);
    EXPECT_EQ(image->m_bLoaded, 1);
    EXPECT_EQ(progressSteps, 46);
    EXPECT_EQ(linesWith("is downloaded."), 36 + 20 + 6);

    // Into the online block: the dome in both images, the offline one untouched by the second run.
    const DOME_SETTINGS_STRUCT before = offline();
    // A 3 in 0x110 makes the online shutter 0 while the offline block must keep its 100, so a
    // value stored in the wrong block shows up.
    dome.SetValue(0x40, 0x110, 3);
    ASSERT_TRUE(CDomeTransfers(*image).DownloadDomeSettings(true, true));
    EXPECT_EQ(online().Shutter, 0);
    EXPECT_EQ(std::memcmp(&before, &offline(), sizeof before), 0);
}

TEST_F(ZephraTransfersTest, OnlySelectedSettingsTakePart)
{
    fillOffline();
    image->Offline().Select[dome::ElZoomPolarity] = 1;
    image->Offline().Select[dome::ElAlarmGoto + 2] = 1;
    ASSERT_TRUE(CDomeTransfers(*image).UploadDomeSettings(false));
    barrier();
    const auto requests = dome.Requests();
    ASSERT_EQ(requests.size(), 3u);  // the two settings and the barrier's read
    EXPECT_EQ(dome.Value(0x60, 0x122), offline().ZoomPolarity);
    EXPECT_EQ(dome.Value(0xA0, 0x123), offline().AlarmGoto[2]);
    drain();
    // Settings that are not selected move the bar as well, so it takes 46 steps for two writes.
    EXPECT_EQ(progressSteps, 46);
}

// Every transfer that runs to its end sets its bar's range once, before its first step, to the
// count of the steps it runs, whatever is selected: the bar fills at the last step, never before.
TEST_F(ZephraTransfersTest, EveryTransferEndsItsStepsAtItsRange)
{
    fillOffline();
    // Every third flag is set in both images, so a run by selection has both chosen and skipped
    // entries whichever block it takes its flags from.
    for (int i = 0; i < kConfigSelectFlagCount; i += 3)
        image->Offline().Select[i] = image->Online().Select[i] = 1;
    const struct
    {
        const char* what;
        std::function<bool(CDomeTransfers&)> run;
    } cases[] = {
        {"upload all", [](CDomeTransfers& t) { return t.UploadDomeSettings(true); }},
        {"upload selected", [](CDomeTransfers& t) { return t.UploadDomeSettings(false); }},
        {"download all", [](CDomeTransfers& t) { return t.DownloadDomeSettings(true, false); }},
        {"download selected", [](CDomeTransfers& t) { return t.DownloadDomeSettings(false, false); }},
        {"download online", [](CDomeTransfers& t) { return t.DownloadDomeSettings(true, true); }},
        {"upload scenes", [](CDomeTransfers& t) { return t.UploadDomeScenes(true); }},
        {"download scenes", [](CDomeTransfers& t) { return t.DownloadDomeScenes(false); }},
        {"upload sectors", [](CDomeTransfers& t) { return t.UploadDomeSectors(false); }},
        {"download sectors", [](CDomeTransfers& t) { return t.DownloadDomeSectors(true); }},
    };
    for (const auto& c : cases) {
        // The steps of the transfer before must have arrived when the record is emptied, or they
        // would count for this one.
        drain();
        progress.clear();
        CDomeTransfers transfers(*image);
        EXPECT_TRUE(c.run(transfers)) << c.what;
        barrier();
        drain();
        testsupport::ExpectProgressEndsAtRange(progress, c.what);
    }
}

TEST_F(ZephraTransfersTest, EveryFailedStepMakesTheUploadFail)
{
    // One step per case; the dome refuses its register. Polarity and alarm settings count too.
    const struct { int element; int group; int reg; } cases[] = {
        {dome::ElZoomPolarity, 0x60, 0x122},
        {dome::ElAlarmPeriod, 0xA0, 0x802},
        {dome::ElAlarmInput + 1, 0xA0, 0x111},
        {dome::ElAlarmTrigger, 0xA0, 0x127},
        {dome::ElBaudRate, 0x20, 0x1D1},
    };
    fillOffline();
    for (const auto& c : cases) {
        // Exactly one flag stays set, so the result can only come from the refused setting. For
        // AlarmTrigger only the register of input 2 is refused: one failed write of its four fails
        // the step.
        std::memset(image->Offline().Select, 0, kConfigSelectFlagCount);
        image->Offline().Select[c.element] = 1;
        dome.ClearFaults();
        dome.Refuse(c.group, c.reg);
        lines.clear();
        EXPECT_FALSE(CDomeTransfers(*image).UploadDomeSettings(false)) << c.element;
        drain();
        EXPECT_EQ(linesWith("upload failed."), 1) << c.element;
        // This line belongs to a transfer that is stopped early; a refused step does not stop one.
        EXPECT_EQ(linesWith("Failed to upload device settings!"), 0) << c.element;
    }
    // The same run without the refusal succeeds.
    dome.ClearFaults();
    EXPECT_TRUE(CDomeTransfers(*image).UploadDomeSettings(false));
}

TEST_F(ZephraTransfersTest, EveryFailedStepMakesTheDownloadFail)
{
    for (const auto& [group, reg] : {std::pair{0xA0, 0x117}, std::pair{0xA0, 0x802}}) {
        dome.ClearFaults();
        dome.Refuse(group, reg);
        EXPECT_FALSE(CDomeTransfers(*image).DownloadDomeSettings(true, false)) << std::hex << reg;
    }
}

TEST_F(ZephraTransfersTest, UploadWhoseWritesAllFailRunsToItsEnd)
{
    fillOffline();
    // A refusal is an answer, so the run goes through all 62 settings however many are refused.
    // Unanswered reads are different: they end the transfer early, as the stop cases show.
    dome.RefuseAll();
    EXPECT_FALSE(CDomeTransfers(*image).UploadDomeSettings(true));
    drain();
    EXPECT_EQ(linesWith("upload failed."), 36 + 20 + 6);
    EXPECT_EQ(progressSteps, 46);
    EXPECT_EQ(linesWith("Failed to upload device settings!"), 0);
}

using ZephraStopTest = ZephraTransfersTest;

TEST_F(ZephraStopTest, SixUnansweredReadsStopTheDownload)
{
    // WhiteBalance reads fine; the next six settings get no answer; the rest would.
    for (const auto& [group, reg] : {std::pair{0x40, 0x130}, {0x40, 0x132}, {0x40, 0x1E0}, {0x40, 0x1A0},
                                     {0x40, 0x1A1}, {0x40, 0x110}, {0x40, 0x111}})
        dome.Mute(group, reg);
    // Marks two fields that must survive: GainControl, whose read fails, and NightMode, which
    // comes after the stop.
    offline().NightMode = -7;
    offline().GainControl = -7;
    EXPECT_FALSE(CDomeTransfers(*image).DownloadDomeSettings(true, false));
    drain();
    EXPECT_EQ(offline().WhiteBalance, 1);
    EXPECT_EQ(offline().GainControl, -7);  // failed reads leave the old value
    EXPECT_EQ(offline().NightMode, -7);    // never read
    // Five failed reads leave the count at 5; Shutter's two reads take it past: six checkpoints.
    EXPECT_EQ(progressSteps, 6);
    EXPECT_EQ(linesWith("Failed to download device settings!"), 1);
    EXPECT_EQ(host.flushes, 1);
    EXPECT_EQ(image->m_bBulkTransferRunning, 0);
    EXPECT_EQ(image->m_bLoaded, 0);
    // Looks for register 0x140 of group 0x40, NightMode: the -7 left in the field would not tell a
    // read that failed from one that was never sent.
    int nightReads = 0;
    for (const auto& [g, bytes] : dome.Requests())
        nightReads += g == 0x40 && bytes[0] == 0x01 && bytes[1] == 0x40;
    EXPECT_EQ(nightReads, 0);
}

TEST_F(ZephraTransfersTest, SceneDownloadFillsTheCurrentViewsBlock)
{
    // The current view picks the block: with the online view on, the scenes go into the online
    // block and the offline titles stay empty.
    host.onlineView = true;
    // Index 98 is the last scene. Its registers are 0x2002 + 0x620 = 0x2622 for the title and
    // 0x262B for the tour flag.
    dome.SetText(0x60, 0x2002 + 16 * 98, "Parking");
    dome.SetValue(0x60, 0x200B + 16 * 98, 1);
    ASSERT_TRUE(CDomeTransfers(*image).DownloadDomeScenes(true));
    drain();
    for (int i = 0; i < dome::kScenes; ++i) {
        EXPECT_STREQ(online().SceneTitle[i], i == 98 ? "Parking" : ("Scene " + std::to_string(i + 1)).c_str());
        // By itself the dome has every third scene in the tour, from index 0. 98 is not one of
        // them (98 % 3 = 2), so its 1 comes from the value set above.
        EXPECT_EQ(online().SceneInTour[i], i == 98 ? 1 : (i % 3 == 0 ? 1 : 0)) << i;
    }
    EXPECT_STREQ(offline().SceneTitle[0], "");
    EXPECT_EQ(progressSteps, 99);

    // With the all argument false only the selected entries are read.
    dome.ClearRequests();
    std::memset(&online(), 0, sizeof online());
    image->Online().Select[dome::ElSceneTitle + 3] = 1;
    image->Online().Select[dome::ElSceneInTour + 7] = 1;
    ASSERT_TRUE(CDomeTransfers(*image).DownloadDomeScenes(false));
    EXPECT_EQ(dome.Requests().size(), 2u);
    EXPECT_STREQ(online().SceneTitle[3], "Scene 4");
    EXPECT_EQ(online().SceneInTour[7], 0);
    // The dome holds 1 here (6 % 3 = 0), so a 0 proves that the entry was not read.
    EXPECT_EQ(online().SceneInTour[6], 0);
    EXPECT_STREQ(online().SceneTitle[0], "");
}

TEST_F(ZephraTransfersTest, SectorUploadFromTheOfflineView)
{
    for (int i = 0; i < dome::kSectors; ++i) {
        std::snprintf(offline().SectorTitle[i], dome::kTitleSize, "Zone %d", i);
        offline().SectorBlanking[i] = i % 2 == 0;
    }
    ASSERT_TRUE(CDomeTransfers(*image).UploadDomeSectors(true));
    // 0x30F2 is 0x3002 + 16 * 15, the title of the last sector; once it is there, the titles sent
    // before it are too.
    ASSERT_TRUE(waitFor([&] { return dome.Text(0x60, 0x30F2) == "Zone 15"; }));
    for (int i = 0; i < dome::kSectors; ++i) {
        EXPECT_EQ(dome.Text(0x60, 0x3002 + 16 * i), "Zone " + std::to_string(i));
        EXPECT_EQ(dome.Value(0x60, 0x3001 + 16 * i), i % 2 == 0 ? 1 : 0);
    }
    EXPECT_EQ(RunDomeSceneOperation(*image, 6, true), true);
    EXPECT_FALSE(RunDomeSceneOperation(*image, 3, true));
}

TEST_F(ZephraStopTest, AbortedSceneDownloadSaysSo)
{
    dome.SetSilent(true);
    EXPECT_FALSE(CDomeTransfers(*image).DownloadDomeScenes(true));
    drain();
    EXPECT_EQ(linesWith("Failed to download device settings!"), 1);
    // Two reads per scene: the count passes 5 in the third scene.
    EXPECT_EQ(progressSteps, 2);
    EXPECT_EQ(host.flushes, 1);
    // Cleared after a stop as well: left at 1, it would keep the failure dialog of later single
    // steps from showing.
    EXPECT_EQ(image->m_bBulkTransferRunning, 0);
}

TEST_F(ZephraTransfersTest, SceneAndSectorSelectionChecksReadTheOfflineFlags)
{
    const struct { int element; bool scene; bool sector; } cases[] = {
        {dome::ElSceneInTour + 98, true, false},  // element 234: the in-tour flag of scene 99
        {dome::ElSceneTitle, true, false},
        {dome::ElOSDBrightness, false, false},
        {dome::ElSectorTitle, false, true},
        {dome::ElSectorBlanking + 15, false, true},
        {dome::ElAlarmInput, false, false},
    };
    for (const auto& c : cases) {
        std::memset(image->Offline().Select, 0, kConfigSelectFlagCount);
        image->Offline().Select[c.element] = 1;
        EXPECT_EQ(CDomeSteps(*image).AnyDomeSceneSelected(), c.scene) << c.element;
        EXPECT_EQ(CDomeSteps(*image).AnyDomeSectorSelected(), c.sector) << c.element;
    }
    // Online flags do not count.
    std::memset(image->Offline().Select, 0, kConfigSelectFlagCount);
    image->Online().Select[dome::ElSceneTitle] = 1;
    EXPECT_FALSE(CDomeSteps(*image).AnyDomeSceneSelected());
}

TEST_F(ZephraTransfersTest, ImageDispatchReachesTheDomeTransfers)
{
    fillOffline();
    ASSERT_TRUE(image->UploadAll(true));
    barrier();
    expectDomeMatches(offline(), "UploadAll");
    // The dome now holds the filled values. Wiping the block makes sure the second comparison sees
    // what the download brought back.
    std::memset(&offline(), 0, sizeof offline());
    ASSERT_TRUE(image->DownloadAll(true, false));
    expectDomeMatches(offline(), "DownloadAll");
}

// The dome's file layout holds every setting its upload sends: a file loaded and uploaded with
// everything selected onto a dome that holds other values writes all of them, and names nothing
// as missing from the file.
TEST_F(ZephraTransfersTest, AFileHoldsEverySettingTheUploadSends)
{
    fillOffline();
    std::strcpy(image->Offline().Header.Model, "KRM0720");
    // Kept apart, since the block is wiped before loading. Comparing the dome with this copy
    // covers saving, loading and uploading together.
    const DOME_SETTINGS_STRUCT saved = offline();
    QTemporaryDir dir;
    const CString path(dir.filePath("dome.qv"));
    CConfigFile file(*image);
    ASSERT_TRUE(file.Save(path, false)) << file.LastError().c_str();
    std::memset(&offline(), 0, sizeof offline());
    ASSERT_TRUE(file.Load(path)) << file.LastError().c_str();
    EXPECT_FALSE(image->HasFileGaps());

    image->SetAllSelectFlags(true);
    // Passing false with every flag set takes the way by selection, so the settings go out because
    // of their flags.
    ASSERT_TRUE(image->UploadAll(false));
    barrier();
    drain();
    expectDomeMatches(saved, "upload from the file");
    EXPECT_EQ(linesWith("not in the file"), 0);
    EXPECT_EQ(linesWith("upload failed."), 0);
}

} // namespace
