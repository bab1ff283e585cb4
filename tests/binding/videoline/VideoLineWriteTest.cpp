// Writes over a slow video line: with one line each way a register message and its reply take
// about six PAL fields (120 ms) or six NTSC ones (100 ms), and in the first seconds after
// "connected", while the arbiter adds lines, far longer. A write waits for its own reply as long as
// the link may take, so every write the camera takes is written. Time runs by the fields.
#include "tests/binding/videoline/VideoLineRig.h"

#include <algorithm>

using videoline::VideoLine;

namespace {

// The camera register the writes go to (the ALC level of the active mode) and its values.
constexpr int kGroup = 0x40;
constexpr int kRegister = 0x0100;

struct WriteRun
{
    int written = 0;
    int failed = 0;
    std::vector<DWORD> replyMs;  // field time from the request to its reply, per write
    int lastValue = -1;
};

class VideoLineWrites : public VideoLine
{
protected:
    // Writes count values (1..7 in turn) and checks the camera took each.
    WriteRun WriteValues(int count)
    {
        WriteRun run;
        for (int i = 0; i < count; ++i) {
            const int value = 1 + i % 7;
            const DWORD before = GetTickCount();
            if (adapter->WriteRegister(kRegister, kGroup, value)) {
                ++run.written;
                run.replyMs.push_back(GetTickCount() - before);
            } else {
                ++run.failed;
            }
            EXPECT_EQ(Word(kGroup, kRegister), value) << "write " << i;
            run.lastValue = value;
        }
        return run;
    }

    // The replies' times as the test's properties (in the XML output).
    void Record(const char* what, const WriteRun& run)
    {
        if (run.replyMs.empty())
            return;
        RecordProperty(std::string(what) + "_median_ms", int(Median(run.replyMs)));
        RecordProperty(std::string(what) + "_max_ms", int(*std::max_element(run.replyMs.begin(), run.replyMs.end())));
    }

    static DWORD Median(std::vector<DWORD> v)
    {
        if (v.empty())
            return 0;
        std::sort(v.begin(), v.end());
        return v[v.size() / 2];
    }

    void StartOnOneLineEachWay()
    {
        camera.permittedLines = 0x00C0;  // two lines: one to the camera, one back
        Start();
        ASSERT_TRUE(WaitPosted([&] { return side->Connection().IsServerOpen(kGroup); }));
    }
};

} // namespace

TEST_F(VideoLineWrites, SixtyWritesOnOneLineEachWayInPalAreAllWritten)
{
    StartOnOneLineEachWay();
    const WriteRun run = WriteValues(60);
    Record("pal", run);
    EXPECT_EQ(run.written, 60);
    EXPECT_EQ(run.failed, 0);
    // Slower than a tenth of a second each: a fixed 100 ms wait would have missed them.
    EXPECT_GT(Median(run.replyMs), 100u);
    EXPECT_LT(*std::max_element(run.replyMs.begin(), run.replyMs.end()), CAppAdapter::kReplyLimitMs);
}

TEST_F(VideoLineWrites, SixtyWritesOnOneLineEachWayInNtscAreAllWritten)
{
    UseNtsc();
    StartOnOneLineEachWay();
    const WriteRun run = WriteValues(60);
    Record("ntsc", run);
    EXPECT_EQ(run.written, 60);
    EXPECT_EQ(run.failed, 0);
    EXPECT_GE(Median(run.replyMs), 95u);  // six NTSC fields
}

TEST_F(VideoLineWrites, WritesInTheFirstTwelveSecondsAfterConnectedAreAllWritten)
{
    for (const bool pal : {true, false}) {
        SCOPED_TRACE(pal ? "PAL" : "NTSC");
        if (!pal) {
            // A second connection: the camera and the transport start again in NTSC.
            side->Connection().Stop();
            camera.Stop();
            side.reset();
            UseNtsc();
        }
        Start();
        const DWORD connectedAt = GetTickCount();
        ASSERT_TRUE(WaitPosted([&] { return side->Connection().IsServerOpen(kGroup); }));
        WriteRun run;
        while (GetTickCount() - connectedAt < 12000) {
            const WriteRun one = WriteValues(1);
            run.written += one.written;
            run.failed += one.failed;
            run.replyMs.insert(run.replyMs.end(), one.replyMs.begin(), one.replyMs.end());
        }
        Record(pal ? "first12s_pal" : "first12s_ntsc", run);
        EXPECT_GE(run.written, 8);
        EXPECT_EQ(run.failed, 0);
    }
}

TEST_F(VideoLineWrites, AWriteTheCameraNeverAnswersFailsAfterTheReplyLimitAndTheNextIsItsOwn)
{
    std::atomic<bool> swallow{false};
    camera.responder = [&](int group, const BYTE* m, int length, std::vector<BYTE>& reply) {
        if (!swallow || group != kGroup || length < 3 || ((m[0] << 8) | m[1]) != kRegister || m[2] != 0x02)
            return false;
        reply.clear();  // taken and never answered
        return true;
    };
    StartOnOneLineEachWay();
    // The page has read its settings: a read of another register of the group, answered, orders
    // the group's connection, so the read-back's answer can be told from the write's late one.
    int other = 0;
    ASSERT_TRUE(adapter->ReadRegister(kRegister + 2, kGroup, &other));
    swallow = true;
    const DWORD before = GetTickCount();
    // The fields run far faster than real ones, so they stop just short of the bound until the
    // test has read the time: a test thread the machine is slow to run on after the write has
    // returned would see fields no real line would have run by then. A write that waits past the
    // bound still shows: its own wait moves the time on once the fields stand still.
    std::atomic<bool> looked{false};
    // The write's limit, then the read-back that finds the value not taken.
    clock.PaceBy([&] { return looked || clock.TickCount() - before < 2 * CAppAdapter::kReplyLimitMs + 80; });
    EXPECT_FALSE(adapter->WriteRegister(kRegister, kGroup, 5));
    const DWORD waited = GetTickCount() - before;
    looked = true;
    clock.PaceBy(nullptr);
    EXPECT_EQ(CAppAdapter::LastOutcome(), RequestOutcome::NoReply);
    EXPECT_GE(waited, CAppAdapter::kReplyLimitMs);
    EXPECT_LT(waited, 2 * CAppAdapter::kReplyLimitMs + 100);  // and not a field longer than it had to

    swallow = false;
    EXPECT_TRUE(adapter->WriteRegister(kRegister, kGroup, 6));
    EXPECT_EQ(Word(kGroup, kRegister), 6);
}

TEST_F(VideoLineWrites, ACameraSwitchedOffInAnUploadEndsItsWritesNoLaterThanTheLinkNoticesIt)
{
    StartOnOneLineEachWay();
    ASSERT_EQ(WriteValues(3).written, 3);
    camera.silent = true;  // unplugged: it sends and answers nothing
    const DWORD before = GetTickCount();
    int failed = 0;
    for (int i = 0; i < 20; ++i)
        failed += adapter->WriteRegister(kRegister, kGroup, 1 + i % 7) ? 0 : 1;
    EXPECT_EQ(failed, 20);
    // Once the link has given the camera up, the writes fail at once: the upload ends within the
    // first write's reply limit and the link's own time to notice, not twenty of them.
    EXPECT_LT(GetTickCount() - before, 2 * CAppAdapter::kReplyLimitMs);
}

TEST_F(VideoLineWrites, SixtyWritesOnOneLineEachWayInRealTimeAreAllWritten)
{
    // The box waits for each field in real time, as the real one blocks until it comes.
    platform::SetClock(nullptr);
    pcBox.fieldClock = nullptr;
    for (const bool pal : {true, false}) {
        SCOPED_TRACE(pal ? "PAL" : "NTSC");
        if (!pal) {
            side->Connection().Stop();
            camera.Stop();
            side.reset();
            cable.SetPal(false);
        }
        pcBox.fieldPeriodMs = pal ? 20 : 17;
        StartOnOneLineEachWay();
        const WriteRun run = WriteValues(60);
        Record(pal ? "realtime_pal" : "realtime_ntsc", run);
        EXPECT_EQ(run.written, 60);
        EXPECT_EQ(run.failed, 0);
    }
}
