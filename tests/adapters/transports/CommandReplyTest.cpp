// Commands sent without waiting, end to end over the real RS-232 and RS-485 transports: the device
// may answer a command at once, late (holding back what it answers after it) or never, and its
// success replies may echo the request's type or carry the status 1. Whatever it does, the request
// after the command takes its own reply: the mode commit's answer is no read of the current mode and
// no write's success, the erase's answer is no loader status. And on a device whose success replies
// all carry the status 1, a write answered late never lends its success to a refused one.
#include "tests/adapters/transports/LinkRig.h"

#include <tuple>

namespace {

using namespace linkrig;

// What the device does with commands.
enum class Commands { Answered, AnsweredLate, Unanswered };
// What its success replies carry in byte 2.
enum class Success { EchoedType, StatusOne };

class CommandReplies : public LinkRig, public ::testing::WithParamInterface<std::tuple<Link, Commands, Success>>
{
protected:
    Link WhichLink() const override { return std::get<0>(GetParam()); }

    void SetUp() override
    {
        LinkRig::SetUp();
        if (std::get<2>(GetParam()) == Success::StatusOne)
            ASSERT_TRUE(Inject("status-one"));
        if (std::get<1>(GetParam()) == Commands::Unanswered)
            ASSERT_TRUE(Inject("silent-commands"));
    }
    // Before each command.
    void CommandFaults()
    {
        if (std::get<1>(GetParam()) == Commands::AnsweredLate)
            ASSERT_TRUE(Inject("delay-next-command", 1500));
    }
    int Held(int group, int reg) { return Multipoint() ? bus.RegisterWord(group, reg) : point.RegisterWord(group, reg); }
};

std::string commandName(const ::testing::TestParamInfo<std::tuple<Link, Commands, Success>>& info)
{
    static const char* const commands[] = {"CommandsAnswered", "CommandsAnsweredLate", "CommandsUnanswered"};
    return std::string(std::get<0>(info.param) == Link::Rs232 ? "Rs232" : "Rs485Multipoint") + "_" +
           commands[int(std::get<1>(info.param))] +
           (std::get<2>(info.param) == Success::EchoedType ? "_EchoedType" : "_StatusOne");
}

constexpr int kCamera = 0x40;
constexpr int kActiveMode = 0x200;

class StatusOneDevice : public LinkRig, public ::testing::WithParamInterface<Link>
{
protected:
    Link WhichLink() const override { return GetParam(); }
    void SetUp() override
    {
        LinkRig::SetUp();
        ASSERT_TRUE(Inject("status-one"));
    }
};

} // namespace

TEST_P(CommandReplies, TheModeCommitThenTheCurrentModeShowsWhatTheCameraRunsAndARefusedWriteIsRefused)
{
    const int running = Held(kCamera, kActiveMode);
    CommandFaults();
    ASSERT_TRUE(adapter.SendCommand(kActiveMode, kCamera, RequestType::Command2));
    int shown = -1;
    ASSERT_TRUE(adapter.ReadRegister(kActiveMode, kCamera, &shown));
    EXPECT_EQ(shown, running) << "the commit's answer is no read of the current mode";

    CommandFaults();
    ASSERT_TRUE(adapter.SendCommand(kActiveMode, kCamera, RequestType::Command2));
    ASSERT_TRUE(Inject("refuse-next-write", kRefusal));
    EXPECT_FALSE(adapter.WriteRegister(kActiveMode, kCamera, running + 1));
    EXPECT_EQ(CAppAdapter::LastOutcome(), RequestOutcome::DeviceError) << "the commit's success is not the write's";
    EXPECT_EQ(app.LastDeviceErrorCode(), kRefusal);
    EXPECT_EQ(Held(kCamera, kActiveMode), running);

    CommandFaults();
    ASSERT_TRUE(adapter.SendCommand(kActiveMode, kCamera, RequestType::Command2));
    EXPECT_TRUE(adapter.WriteRegister(kActiveMode, kCamera, running + 2));
    EXPECT_EQ(Held(kCamera, kActiveMode), running + 2);
    ASSERT_TRUE(adapter.ReadRegister(kActiveMode, kCamera, &shown));
    EXPECT_EQ(shown, running + 2);
}

TEST_P(CommandReplies, TheLoaderStatusAfterTheEraseIsTheLoadersOwnAndTheUploadWaitsForTheErase)
{
    constexpr DWORD kErasing = 6000;
    ASSERT_TRUE(Inject("busy-loader-after-erase", int(kErasing)));
    CommandFaults();
    const DWORD start = GetTickCount();
    ASSERT_TRUE(adapter.SendEraseCommand());
    bool failed = false;
    EXPECT_FALSE(adapter.IsLoaderReady(&failed)) << "the erase's answer is no loader status (asked "
                                                 << GetTickCount() - start << " ms after the erase)";
    EXPECT_FALSE(failed);
    EXPECT_TRUE(adapter.WaitLoaderReady(0));
    EXPECT_GE(GetTickCount() - start, kErasing) << "ready only once the erase is done";
}

INSTANTIATE_TEST_SUITE_P(Links, CommandReplies,
                         ::testing::Combine(::testing::Values(Link::Rs232, Link::Rs485),
                                            ::testing::Values(Commands::Answered, Commands::AnsweredLate,
                                                              Commands::Unanswered),
                                            ::testing::Values(Success::EchoedType, Success::StatusOne)),
                         commandName);

TEST_P(StatusOneDevice, AWriteAnsweredLateNeverLendsItsSuccessToARefusedOne)
{
    // Every success of this device carries the status 1, the type of a read: no proof that the
    // device echoes the type, so nothing steers a write's success to a read.
    struct Step
    {
        const char* what;
        int lateMs;             // the first write's answer: this late
        bool otherWriterSets;   // another program sets 80 before the user's write
    };
    const Step steps[] = {
        {"a write answered 7 s late, then a refusal 7 s late", 7000, false},
        {"a write given up on, another writer, then a refusal", 24000 + 7000, true},
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(s.what);
        ASSERT_TRUE(adapter.WriteRegister(kWordReg, kWordGroup, 40));
        ASSERT_TRUE(Inject("delay-next-write", s.lateMs));
        adapter.WriteRegister(kWordReg, kWordGroup, 41);
        if (s.otherWriterSets) {
            Idle(DWORD(s.lateMs) + 1000);
            withRegisters([](sim::RegisterTable& t) { t.Set(kWordGroup, kWordReg, sim::RegisterValue::FromWord(80)); });
        }
        const int before = HeldWord();
        ASSERT_TRUE(Inject("refuse-next-write", kRefusal));
        ASSERT_TRUE(Inject("delay-next-write", 7000));
        EXPECT_FALSE(adapter.WriteRegister(kWordReg, kWordGroup, 42));
        EXPECT_EQ(CAppAdapter::LastOutcome(), RequestOutcome::DeviceError);
        EXPECT_EQ(HeldWord(), before);
        int shown = -1;
        ASSERT_TRUE(adapter.ReadRegister(kWordReg, kWordGroup, &shown));
        EXPECT_EQ(shown, HeldWord()) << "a read shows what the device holds";
        Idle(20000);
    }
}

INSTANTIATE_TEST_SUITE_P(Links, StatusOneDevice, ::testing::Values(Link::Rs232, Link::Rs485), linkName);
