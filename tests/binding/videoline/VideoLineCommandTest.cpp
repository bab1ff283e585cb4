// Commands sent without waiting over the video line: the camera answers a command at once, late
// (what its group is asked after it waits behind it), or never, and its success replies echo the
// request's type or carry the status 1. Whatever it does, the request after the command takes its
// own reply: the mode commit's answer is no read of the current mode and no write's success, the
// erase's answer is no loader status.
#include "tests/binding/videoline/VideoLineRig.h"

#include <tuple>

namespace {

using namespace videoline;

enum class Commands { Answered, AnsweredLate, Unanswered };
enum class Success { EchoedType, StatusOne };

constexpr int kCamera = 0x40;
constexpr int kActiveMode = 0x200;
constexpr int kSystem = 0x20;
constexpr int kLoader = 0x180;
constexpr int kRefusal = 0x21;

class VideoLineCommands : public VideoLine, public ::testing::WithParamInterface<std::tuple<Commands, Success>>
{
protected:
    void StartCamera()
    {
        camera.statusOne = std::get<1>(GetParam()) == Success::StatusOne;
        // Returning true with bytes in reply sends them as the answer, true with an empty reply
        // leaves the request unanswered, and false passes it to the camera's register table.
        camera.responder = [this](int group, const BYTE* m, int length, std::vector<BYTE>& reply) {
            if (length < 3)
                return false;
            const int reg = (m[0] << 8) | m[1];
            const int type = m[2];
            // The exchange stands last in the condition, so only a write of the mode register uses
            // up the flag. One refusal is given per arming, and the refused value never reaches
            // the table.
            if (group == kCamera && reg == kActiveMode && type == 0x02 && refuseNextWrite.exchange(false)) {
                reply = {m[0], m[1], 0x6F, 0x00, BYTE(kRefusal)};
                return true;
            }
            // Answered before the command branch below, so the loader still tells its status when
            // commands go unanswered.
            if (group == kSystem && reg == kLoader && type == 0x82) {
                // The signed difference keeps the comparison right when the tick count wraps. Busy
                // until 7040, a read at 5000 gives -2040 and status 1, a read at 7040 gives 0 and
                // status 0.
                const bool busy = LONG(GetTickCount() - loaderBusyUntil.load()) < 0;
                reply = {m[0], m[1], BYTE(type), 0x00, BYTE(busy ? 1 : 0)};
                return true;
            }
            if (type < 0x80 || type == 0x82)
                return false;
            // Set ahead of the unanswered case: the erase takes its time whether or not it is
            // acknowledged.
            if (group == kSystem && reg == kLoader && type == 0x81)
                loaderBusyUntil = GetTickCount() + kErasingMs;
            if (std::get<0>(GetParam()) == Commands::Unanswered) {
                reply.clear();
                return true;
            }
            reply = {m[0], m[1], BYTE(type), 0x00, 0x00};
            return true;
        };
        Start();
        ASSERT_TRUE(WaitPosted([&] { return side->Connection().IsServerOpen(kCamera); }));
    }
    // Arms the delay for one command, so the tests call it again before each command they send.
    void CommandFaults()
    {
        if (std::get<0>(GetParam()) == Commands::AnsweredLate)
            camera.delayNextCommandMs = 1500;
    }

    static constexpr DWORD kErasingMs = 6000;
    // Atomic because the test body sets it while the camera's responder reads and clears it.
    std::atomic<bool> refuseNextWrite{false};
    std::atomic<DWORD> loaderBusyUntil{0};
};

std::string commandName(const ::testing::TestParamInfo<std::tuple<Commands, Success>>& info)
{
    // Indexed by the value of Commands, so the order here must follow the enum: Unanswered is 2
    // and gives CommandsUnanswered.
    static const char* const commands[] = {"CommandsAnswered", "CommandsAnsweredLate", "CommandsUnanswered"};
    return std::string(commands[int(std::get<0>(info.param))]) +
           (std::get<1>(info.param) == Success::EchoedType ? "_EchoedType" : "_StatusOne");
}

} // namespace

TEST_P(VideoLineCommands, TheModeCommitThenTheCurrentModeShowsWhatTheCameraRunsAndARefusedWriteIsRefused)
{
    StartCamera();
    camera.WithRegisters([](sim::RegisterTable& t) { t.Set(kCamera, kActiveMode, sim::RegisterValue::FromWord(1)); });
    // A setting of the camera's group read first, as the pages do: its answer orders the group's
    // connection.
    int level = -1;
    ASSERT_TRUE(adapter->ReadRegister(0x240, kCamera, &level));

    CommandFaults();
    ASSERT_TRUE(adapter->SendCommand(kActiveMode, kCamera, RequestType::Command2));
    // Starts at a value the camera never holds here, so a read that stores nothing cannot pass for
    // the expected 1.
    int shown = -1;
    ASSERT_TRUE(adapter->ReadRegister(kActiveMode, kCamera, &shown));
    EXPECT_EQ(shown, 1) << "the commit's answer is no read of the current mode";

    CommandFaults();
    ASSERT_TRUE(adapter->SendCommand(kActiveMode, kCamera, RequestType::Command2));
    refuseNextWrite = true;
    EXPECT_FALSE(adapter->WriteRegister(kActiveMode, kCamera, 2));
    EXPECT_EQ(CAppAdapter::LastOutcome(), RequestOutcome::DeviceError) << "the commit's success is not the write's";
    EXPECT_EQ(app.LastDeviceErrorCode(), kRefusal);
    EXPECT_EQ(Word(kCamera, kActiveMode), 1);

    CommandFaults();
    ASSERT_TRUE(adapter->SendCommand(kActiveMode, kCamera, RequestType::Command2));
    // The refusal was used up by the write of 2, so this one reaches the register table.
    EXPECT_TRUE(adapter->WriteRegister(kActiveMode, kCamera, 3));
    EXPECT_EQ(Word(kCamera, kActiveMode), 3);
    ASSERT_TRUE(adapter->ReadRegister(kActiveMode, kCamera, &shown));
    EXPECT_EQ(shown, 3);
}

TEST_P(VideoLineCommands, TheLoaderStatusAfterTheEraseIsTheLoadersOwnAndTheUploadWaitsForTheErase)
{
    StartCamera();
    CommandFaults();
    // Taken before the erase is sent, so the elapsed time cannot fall short of the busy time:
    // start 1000, erase taken at 1040, ready from 7040, at least 6040 elapsed.
    const DWORD start = GetTickCount();
    ASSERT_TRUE(adapter->SendEraseCommand());
    bool failed = false;
    // The erase's success ends in 0, which as a status would mean ready, while the loader's own
    // status is 1 for six seconds. Even an answer 1500 ms late comes within that time.
    EXPECT_FALSE(adapter->IsLoaderReady(&failed)) << "the erase's answer is no loader status";
    EXPECT_FALSE(failed);
    EXPECT_TRUE(adapter->WaitLoaderReady(0));
    EXPECT_GE(GetTickCount() - start, kErasingMs) << "ready only once the erase is done";
}

INSTANTIATE_TEST_SUITE_P(Camera, VideoLineCommands,
                         ::testing::Combine(::testing::Values(Commands::Answered, Commands::AnsweredLate,
                                                              Commands::Unanswered),
                                            ::testing::Values(Success::EchoedType, Success::StatusOne)),
                         commandName);
