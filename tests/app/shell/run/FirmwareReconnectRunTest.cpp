// Firmware and service-pack uploads across the reconnection they cause, through the main dialog,
// the real RS-232 transport and a simulated device behind a pseudo-terminal that restarts as a real
// one does: after the boot request its link goes silent and it comes back in its boot loader; after
// the upload it leaves the loader with another restart. A Tarn dome's service pack (fresh, and cut
// mid-image, by a hung loader or a pulled cable, then resumed at the next start with a new device
// side) and a camera's image (fresh, and cut by a pulled cable then resumed).
//
// Time is virtual and paced by the line: it moves on only once the device has handled all the
// host sent and the transport waits on the line for its next due time, having looked at the time
// now, so the seconds of a restart or of a link giving up pass at once.
#include "adapters/DeviceControl.h"
#include "adapters/FirmwareUploader.h"
#include "adapters/TarnServicePack.h"
#include "app/AppServicesAccess.h"
#include "app/ZentaQVApp.h"
#include "app/shell/FirmwareDialogs.h"
#include "app/shell/QVDlg.h"
#include "app/shell/ServicePackDialogs.h"
#include "app/shell/ShellFileDialogs.h"
#include "device-link/AppMessages.h"
#include "device-link/Connection.h"
#include "device-link/Crc8.h"
#include "device-link/MessageQueue.h"
#include "device-link/SerialTransportThread.h"
#include "device-link/VexolLink.h"
#include "device-link/VimcoCommThread.h"
#include "device-link/ZentaThreadRS232.h"
#include "platform/Profile.h"
#include "platform/SerialDevice.h"
#include "session/DeviceSession.h"
#include "session/DeviceSide.h"
#include "tests/app/shell/MainDialogWindow.h"
#include "tests/app/shell/run/DialogDriver.h"
#include "tests/sim/RebootingDevice.h"
#include "tests/support/DeviceSideRig.h"
#include "tests/support/ModelDatabase.h"
#include "tests/support/PacedClock.h"
#include "tests/support/PumpMessages.h"
#include "tests/support/PumpUntil.h"
#include "tests/support/WatchedLine.h"
#include "tests/support/FirmwareImage.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <chrono>
#include <cstring>
#include <fstream>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace {

using sim::Bytes;

void pump() { testsupport::PumpMessages(); }

using testsupport::WatchedLine;

// Virtual time paced by the device and the line (the pacing of testsupport::PacedClock, with the
// transport watched): a sleep of any thread but the transport's first waits (in real time) until
// the device has settled and the transport waits on the line having looked at the time now; then
// the time moves on and the transport is woken, so it looks at the new time (a repetition, a
// time-out of the link, a reconnection asked for meanwhile) before the line counts as settled
// again. The transport's own pauses (before it opens the line again) are part of what the line
// does and move the time on at once. Each check of a wait looks at the pacing anew: a wait begun
// before the pacing ended does not wait on for a transport that has stopped.
class LinePacedClock : public platform::TestClock
{
public:
    LinePacedClock() : platform::TestClock(1000, 200) {}

    // The condition every sleep waits for, and the line the transport waits on; none: plain
    // virtual time.
    void PaceBy(std::function<bool()> settled, WatchedLine* line)
    {
        std::lock_guard lock(m_mutex);
        m_settled = settled ? std::make_shared<std::function<bool()>>(std::move(settled)) : nullptr;
        m_line = line;
    }

    void SleepFor(DWORD ms) override
    {
        WatchedLine* line = nullptr;
        {
            std::lock_guard lock(m_mutex);
            line = m_line;
        }
        bool paced = false;
        if (!line || !line->IsTransportThread()) {
            testsupport::WaitFor([this, &paced] {
                std::shared_ptr<std::function<bool()>> settled;
                {
                    std::lock_guard lock(m_mutex);
                    settled = m_settled;
                }
                paced = settled != nullptr;
                return !settled || (*settled)();
            });
        }
        // Once settled, nothing is left for another thread to do before the time moves on, so it
        // moves on at once: a real moment there (even a yield) would, on a loaded machine, wait
        // behind every busy process for each of the thousands of polls of an upload.
        if (paced)
            Advance(ms);
        else
            platform::TestClock::SleepFor(ms);
        if (line)
            platform::NotifyListeners();
    }

private:
    std::mutex m_mutex;
    std::shared_ptr<std::function<bool()>> m_settled;
    WatchedLine* m_line = nullptr;
};

const char* const kModels = R"(
CREATE TABLE Model (Name TEXT, Product TEXT, Model TEXT, Firmware TEXT, TableName TEXT, Type INTEGER, Visible INTEGER);
CREATE TABLE TNone (ConfigName TEXT, DefaultValue INTEGER, State INTEGER, MaximumValue INTEGER, MinimumValue INTEGER);
)";

Bytes pattern(int size, int seed)
{
    Bytes bytes(static_cast<std::size_t>(size));
    for (int i = 0; i < size; ++i)
        bytes[std::size_t(i)] = std::uint8_t((i * 11 + seed) % 249);
    return bytes;
}

// A sub-component image of a service pack: hardware code, version (bytes 76-79), load address,
// the sectors to erase (0 and 0: all), the payload and the 16-bit checksum at offset 50.
Bytes componentImage(int code, std::array<std::uint8_t, 4> version, int firstSector, int lastSector, const Bytes& payload)
{
    Bytes image(128, 0);
    std::memcpy(image.data(), "KORVO FIRMWARE", 14);
    image[53] = 0x80;  // load address 0x8000
    image[60] = 128;   // header size
    image[70] = std::uint8_t(firstSector);
    image[71] = std::uint8_t(lastSector);
    image[74] = std::uint8_t(code >> 8);
    image[75] = std::uint8_t(code);
    for (int i = 0; i < 4; ++i)
        image[std::size_t(76 + i)] = version[std::size_t(i)];
    image.insert(image.end(), payload.begin(), payload.end());
    testsupport::SealFirmwareChecksum(image);
    return image;
}

sim::TarnDevice::SubComponent component(int code, const char* name)
{
    sim::TarnDevice::SubComponent c;
    c.hardwareCode = code;
    c.firmware = 0x01000000;
    c.name = name;
    return c;
}

void write(const CString& path, const Bytes& bytes)
{
    std::ofstream(path.c_str(), std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
}

// How the user answers the service-pack dialogs: the folder, the components as proposed (and Yes
// to the upload question), Yes to the resume's confirmation.
struct Answers
{
    CString folder;
    std::vector<int> shown;  // templates of the dialogs run
};

INT_PTR answer(CDialog& dialog, Answers& a)
{
    a.shown.push_back(int(dialog.m_nIDTemplate));
    if (!dialog.Create(dialog.m_nIDTemplate, nullptr))
        return -1;
    pump();
    INT_PTR result = IDCANCEL;
    if (auto* select = dynamic_cast<CServicePackSelectDlg*>(&dialog)) {
        select->Tree().SetSelectedPath(a.folder.c_str());
        pump();
        select->OnButtonClicked(1887, 0);
        result = select->ModalResult();
    } else if (auto* choose = dynamic_cast<CTarnSelectFirmwareUploadDlg*>(&dialog)) {
        choose->OnButtonClicked(1286, 0);
        choose->OnMessageAnswer(100, IDYES);
        result = choose->ModalResult();
    } else if (auto* confirm = dynamic_cast<CFirmUpConfirmDlg*>(&dialog)) {
        confirm->OnButtonClicked(6, 0);
        result = confirm->ModalResult();
    }
    dialog.DestroyWindow();
    return result;
}

// Every status line the device side posts, on its way to the program's status log. The log shows
// only its last fifty lines, so it cannot say how often a line was posted: here nothing is dropped.
class StatusLines : public IStatusLog
{
public:
    explicit StatusLines(IStatusLog& next) : m_next(next) {}

    BOOL PostStatusText(CString* text, WPARAM freeFlag) override
    {
        const std::string line = text ? text->c_str() : "";
        const DWORD tick = GetTickCount();
        const BOOL posted = m_next.PostStatusText(text, freeFlag);
        if (posted) {
            std::lock_guard lock(m_mutex);
            m_lines.emplace_back(line, tick);
        }
        return posted;
    }
    bool PostLoggingLine(CString* text, int direction) override { return m_next.PostLoggingLine(text, direction); }

    // How many posted lines hold the text.
    int Count(const char* text) const
    {
        std::lock_guard lock(m_mutex);
        return int(std::count_if(m_lines.begin(), m_lines.end(),
                                 [&](const auto& line) { return line.first.find(text) != std::string::npos; }));
    }
    // The program's time when the first line with the text was posted; false when none was.
    bool FirstPosted(const char* text, DWORD& tick) const
    {
        std::lock_guard lock(m_mutex);
        for (const auto& [line, at] : m_lines) {
            if (line.find(text) != std::string::npos) {
                tick = at;
                return true;
            }
        }
        return false;
    }

private:
    IStatusLog& m_next;
    mutable std::mutex m_mutex;
    std::vector<std::pair<std::string, DWORD>> m_lines;  // with the program's time of each
};

class FirmwareAcrossReconnection : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ClearRecordedMessageDialogs();
        platform::WriteProfileInt("Init", "Logging", 0);
        platform::WriteProfileInt("Init", "FirmwareBlock", 32);
        platform::WriteProfileInt("Init", "CheckFirmware", 1);
        platform::WriteProfileInt("Init", "Bootloader", 0);
        platform::WriteProfileInt("Init", "FirmwareType", 0);
        platform::WriteProfileString("Init", "ServicePack", "");
        platform::WriteProfileString("Init", "FirmwareImage", "");
        platform::WriteProfileInt("Init", "MelosDlg", 1);
        app.OnThreadMessage(WM_APP_MESSAGE_BY_ID,
                            [this](WPARAM w, LPARAM l) { app.PostMainDialogMessage(WM_APP_MESSAGE_BY_ID, w, l); });
        // The boot-loader report of every identification goes where the program sends it.
        app.OnThreadMessage(WM_APP_BOOTLOADER, [this](WPARAM w, LPARAM) { app.OnBootState(w); });
        // The progress bar's requests go to the main dialog, as the program's start-up sends them;
        // the steps since the bar was last given a range are counted on the way.
        app.OnThreadMessage(WM_APP_PROGRESS, [this](WPARAM code, LPARAM value) {
            if (code == ProgressSetRange) {
                progressRange = int(value);
                progressSteps = 0;
            } else if (code == ProgressStep) {
                ++progressSteps;
            }
            app.PostMainDialogMessage(WM_APP_PROGRESS, code, value);
        });
        SetShellDialogRunner([this](CDialog& d) { return answer(d, answers); });
        folder = CString(dir.path().toUtf8().constData()) + "/";
        answers.folder = folder;
        models = testsupport::WriteModelDatabase(dir, kModels);
    }
    void TearDown() override
    {
        SetShellDialogRunner(nullptr);
        SetShellFileChooser(nullptr);
        EndProgram();
        device.Stop();
        for (const char* key : {"Bootloader", "FirmwareType", "CheckFirmware"})
            platform::WriteProfileInt("Init", key, 0);
        platform::WriteProfileString("Init", "ServicePack", "");
        platform::WriteProfileString("Init", "FirmwareImage", "");
        pump();
    }

    // A start of the program with an upload recorded: the start-up asks whether to restart it,
    // and the user says Yes. How often it asked.
    int StartProgramResumingTheUpload()
    {
        int asked = 0;
        rundriver::Unanswered<CFirmUpContinueDlg> resumeQuestion;
        StartProgram([&] {
            rundriver::Driver driver([&] {
                if (auto* question = resumeQuestion()) {
                    ++asked;
                    question->OnButtonClicked(6, 0);  // Yes
                }
            });
            app.AskResumeFirmwareUpload();
        });
        return asked;
    }

    // The program's device side, its transport to the simulated device and the main dialog, as a
    // start of the program makes them. beforeTransport runs first (the start-up's questions).
    void StartProgram(const std::function<void()>& beforeTransport = {})
    {
        app.m_bShuttingDown = false;
        CDeviceSide::Options options = testsupport::RigOptions(app, true);
        options.services.m_status = &statusLines;
        services = options.services;
        side = std::make_unique<CDeviceSide>(std::move(options));
        app.m_pDeviceSession = &Session();
        Session().SetDatabasePath(models);
        questions = std::make_unique<CShellServicePackQuestions>(Session());
        side->Control().SetServicePackQuestions(questions.get());
        if (beforeTransport)
            beforeTransport();
        app.SetConnectionMode(CZentaQVApp::kModeSerial);
        app.SetComPort(device.PortName());
        side->Connection().SetBaudRate(9600);
        // The program's RS-232 transport, over a link on the watched line (the connection's own
        // link is the same, on the line unwatched).
        auto watched = std::make_unique<WatchedLine>(platform::CreateSerialDevice(), &lineOpens);
        line = watched.get();
        link = std::make_unique<CVexolLink>(std::move(watched));
        // The device counts every byte since it started, the link only its own: what the device
        // read before this link is taken off.
        const long long hostBytes = link->BytesWritten() - device.BytesReceived();
        line->DeliveredBy([this, hostBytes] { return device.BytesReceived() >= link->BytesWritten() - hostBytes; });
        ASSERT_TRUE(side->Connection().Start(std::make_unique<CZentaThreadRS232>(services, Session().GetMessageQueue(), *link),
                                             app.GetConnectionMode()));
        // Settled as testsupport::SerialLinkSettled has it, over this link, with the transport
        // waiting on the line.
        clock.PaceBy([this, &connection = side->Connection(), queue = Session().GetMessageQueue(), hostBytes] {
            return device.BytesReceived() >= link->BytesWritten() - hostBytes && device.Idle() &&
                   (!queue || queue->IsEmpty(CMessageQueue::KindRequest) || !device.AcceptedLastFrame()) &&
                   LinkKeptUp(connection) && line->WaitingSince(GetTickCount());
        }, line);
        // The device may still hold the frame number the last program used: the link's second
        // attempt, on the program's clock, gets through.
        ASSERT_TRUE(RunUntil([&] { return side->Connection().IsConnected(); }));
        testsupport::OpenMainDialog(dlg, 0);
    }
    // The program ends: the main dialog closes, the worker comes to rest, the transport stops.
    void EndProgram()
    {
        if (!side)
            return;
        EXPECT_TRUE(testsupport::PumpUntil(pump, [&] { return !Session().IsWorkerBusy(); })) << "the worker did not come to rest";
        testsupport::CloseMainDialog(dlg);
        clock.PaceBy(nullptr, nullptr);
        app.m_bShuttingDown = true;
        side->Connection().Stop();
        side->Control().SetServicePackQuestions(nullptr);
        side.reset();
        link.reset();
        line = nullptr;
        app.m_pDeviceSession = nullptr;
        questions.reset();
        pump();
    }

    CDeviceSession& Session() { return side->Session(); }
    // Runs the program until pred holds (or the generous deadline of a wait for another thread
    // has passed). While the device restarts nothing of the program may be waiting on the clock
    // (the link waits on the line): the test moves the program's time on itself, a tick at a time,
    // each tick once the device and the transport have settled, with the main dialog's messages
    // pumped between the ticks as its own loop would. The ticks alone pace it: no real wait between
    // them.
    bool RunUntil(const std::function<bool()>& pred)
    {
        return testsupport::PumpUntil(pump, pred, [] { Sleep(20); });
    }
    // While the cable is pulled, the program's link repeats its unacknowledged frame every
    // repetition period of the program's time until it gives up. The link waits for that on the
    // line, not on the clock: the program's time goes no further than a period past the last frame
    // while the link still holds its connection, so no other wait of the program outruns it.
    bool LinkKeptUp(const CConnection& connection)
    {
        return !device.LineCut() || !connection.IsConnected() ||
               GetTickCount() - device.LastFrameTick() <= CVexolLink::kRetransmitMs;
    }
    int Bootloader() { return int(platform::GetProfileInt("Init", "Bootloader", -1)); }
    // Puts the restarting device in front of the line, noting the program's time when the device
    // met its cut (the loader's or the cable's), and the loader's steps.
    void AttachNotingTheCut(sim::RebootingDevice& restarting)
    {
        device.SetResponder([this, &restarting](int group, const BYTE* message, int length, std::vector<BYTE>& reply) {
            const bool answered = restarting.Answer(group, message, length, reply);
            if (!cut && restarting.loader.IsCut()) {
                cutTick = GetTickCount();
                cut = true;
            }
            NoteLoaderStep(group, message, length, reply);
            return answered;
        });
    }
    // A loader address that sends the device into its loader (it restarts once it has answered),
    // and an erase command (all, or a sector), each with how often the program had opened its end
    // of the line by then.
    struct LoaderStep
    {
        bool erase;
        int lineOpens;
    };
    void NoteLoaderStep(int group, const BYTE* message, int length, const std::vector<BYTE>& reply)
    {
        if (group != 0x20 || length < 3)
            return;
        const int reg = (message[0] << 8) | message[1];
        const int word = length >= 5 ? (message[3] << 8) | message[4] : 0;
        const bool intoLoader = reg == 0x184 && message[2] == 0x02 && word != 0 && !reply.empty();
        const bool erase = reg == 0x180 && (message[2] == 0x81 || message[2] == 0x80);
        if (!intoLoader && !erase)
            return;
        std::lock_guard lock(stepsMutex);
        loaderSteps.push_back({erase, lineOpens.load()});
    }
    // Since the loader's steps were last cleared, the device was sent into its loader and the
    // first erase came only once the program had opened the line again after that: the transfer
    // waited for the reconnection that follows the device's restart.
    ::testing::AssertionResult ErasedAfterReopening()
    {
        std::lock_guard lock(stepsMutex);
        int bootOpens = -1;
        for (const LoaderStep& step : loaderSteps) {
            if (!step.erase) {
                bootOpens = step.lineOpens;
                continue;
            }
            if (bootOpens < 0)
                return ::testing::AssertionFailure() << "an erase came before the device was sent into its loader";
            if (step.lineOpens <= bootOpens)
                return ::testing::AssertionFailure() << "the erase came before the line was opened again";
            return ::testing::AssertionSuccess();
        }
        return ::testing::AssertionFailure() << "no erase after the device was sent into its loader";
    }
    void ClearLoaderSteps()
    {
        std::lock_guard lock(stepsMutex);
        loaderSteps.clear();
    }
    std::string Log()
    {
        std::string where = "restarts " + std::to_string(device.Restarts()) + (device.Restarting() ? " (restarting)" : "") +
                            ", tick " + std::to_string(GetTickCount()) + ", connected " +
                            std::to_string(side && side->Connection().IsConnected()) + "\n";
        return where + (dlg ? testsupport::StatusLogText(*dlg) : std::string());
    }
    // How often the device side posted a status line with the text, since the application began.
    int Logged(const char* text) { return statusLines.Count(text); }
    // The device is up again in its firmware, identified, and the program at rest.
    bool BackInFirmware()
    {
        return !device.Restarting() && side->Connection().IsConnected() && Session().GetConnectionState() == 1 &&
               Session().GetOnlineDeviceType() != 0 && !Session().IsBootloaderMode() && !Session().IsWorkerBusy();
    }

    LinePacedClock clock;
    platform::ScopedClock scope{clock};
    QTemporaryDir dir;
    CString folder;
    CString models;
    CZentaQVApp app;
    StatusLines statusLines{app};
    sim::VexolDevice device;
    CServices services;
    std::unique_ptr<CDeviceSide> side;
    // The serial link of the running transport and its watched line (the link owns it).
    std::unique_ptr<CVexolLink> link;
    WatchedLine* line = nullptr;
    std::unique_ptr<CShellServicePackQuestions> questions;
    CQVDlg* dlg = nullptr;
    Answers answers;
    // The progress bar: its last range and the steps made since.
    int progressRange = 0;
    int progressSteps = 0;
    // Whether the device met its cut, and when.
    std::atomic<bool> cut{false};
    std::atomic<DWORD> cutTick{0};
    // How often the program has opened its end of the line, and the loader's steps.
    std::atomic<int> lineOpens{0};
    std::mutex stepsMutex;
    std::vector<LoaderStep> loaderSteps;
};

// A Tarn dome of two sub-components with a service pack newer for both: the main board erased by
// sectors, the camera board erased whole.
class ServicePackAcrossReconnection : public FirmwareAcrossReconnection
{
protected:
    void SetUp() override
    {
        FirmwareAcrossReconnection::SetUp();
        subComponents.AddSubComponent(1, component(0x0320, "Board"));
        subComponents.AddSubComponent(2, component(0x0340, "Camera"));
        write(folder + "board.Dez", componentImage(0x0320, {2, 0, 0, 0}, 2, 3, boardPayload));
        write(folder + "camera.Dez", componentImage(0x0340, {2, 0, 0, 0}, 0, 0, cameraPayload));
        AttachNotingTheCut(dome);
        std::string error;
        ASSERT_TRUE(device.Start("vantor", &error)) << error;
    }

    // The service pack chosen with the firmware command of a connected dome.
    void RunFirmwareCommand()
    {
        ASSERT_TRUE(testsupport::WaitForConnectionSettled(*dlg, Session())) << Log();
        ASSERT_EQ(Session().GetOnlineDeviceType(), 3);
        ASSERT_TRUE(dlg->RunCommand(1016));
    }

    // What the dome's loaders hold and how the program left the upload.
    void ExpectInstalled(int succeededBefore = 0)
    {
        const sim::BootLoaderDevice::State state = dome.loader.Snapshot();
        ASSERT_EQ(state.verified.count(1), 1u) << "the board's image was not sent whole and checked";
        ASSERT_EQ(state.verified.count(2), 1u) << "the camera's image was not sent whole and checked";
        EXPECT_EQ(state.verified.at(1), boardPayload);
        EXPECT_EQ(state.verified.at(2), cameraPayload);
        EXPECT_GE(state.eraseAll, 1);
        EXPECT_GE(state.erasedSectors.size(), 2u);
        EXPECT_EQ(state.blockSize, 32);
        EXPECT_EQ(state.refusedBlocks, 0);
        EXPECT_TRUE(state.leftLoader) << "the dome stayed in its boot loader";
        EXPECT_FALSE(state.inLoader);
        EXPECT_EQ(Bootloader(), 0) << "the profile still asks for a resume";
        EXPECT_FALSE(Session().IsFirmwareTransferActive());
        EXPECT_FALSE(side->Control().GetFirmwareUploader()->IsArmed());
        EXPECT_FALSE(Session().IsFirmwareSelectionConfirmed());
        EXPECT_GE(Logged("Firmware is successfully uploaded!") - succeededBefore, 3) << Log();  // each board, then the pack
    }

    sim::TarnDevice subComponents;
    sim::RebootingDevice dome{device, sim::ProfileOf("tarn-dez"), &subComponents};
    const Bytes boardPayload = pattern(300, 5);    // 10 blocks of 32
    const Bytes cameraPayload = pattern(1250, 9);  // 40 blocks
};

} // namespace

TEST_F(ServicePackAcrossReconnection, TheUploadRunsWhenTheDomeComesBackInItsBootLoader)
{
    StartProgram();
    RunFirmwareCommand();
    // The dome restarts into its loader, the program finds it there and uploads; the dome
    // restarts into its firmware and is found there.
    ASSERT_TRUE(RunUntil([&] {
        return (Logged("Firmware upload failed!") > 0 || dome.loader.Snapshot().leftLoader) && device.Restarts() >= 2 &&
               BackInFirmware();
    })) << Log();
    // (The start choice may follow: the program has no offline configuration while the dome is away.)
    ASSERT_GE(answers.shown.size(), 2u);
    EXPECT_EQ(answers.shown[0], int(IDD_SERVICE_PACK_SELECT));
    EXPECT_EQ(answers.shown[1], int(IDD_TARN_SELECT_FIRMWARE_UPLOAD));
    EXPECT_EQ(dome.loader.Snapshot().bootRequests, 1);
    EXPECT_EQ(Logged("Firmware upload failed!"), 0) << Log();
    ExpectInstalled();
}

namespace {

// How the upload is cut inside the camera's image.
struct Cut
{
    const char* name;
    bool cablePulled;  // else the loader hangs behind a line that still acknowledges every frame
};

class ServicePackCutMidImage : public ServicePackAcrossReconnection, public ::testing::WithParamInterface<Cut>
{
};

// How long, on the program's clock, the link tries a frame the device no longer takes before its
// transport drops the link and flushes what was queued: the first sending and every repetition, a
// repetition period apart (the pacing lets the program's time pass a period by a tick of the waits
// that run meanwhile: the test's 20 ms, the upload's 10 ms polls; room is left), and the period
// after the last; then the transport's pause before it opens the line
// again, which the program's time may pass in one step before the upload sees its block flushed,
// and a period more for the ticks of the waits that see it. It ends well before a single wait of
// the upload for room in the queue could have run out.
constexpr DWORD kWaitTickMs = 50;
constexpr DWORD kLinkGiveUpMs = DWORD(CVexolLink::kMaxRetransmissions + 2) * (CVexolLink::kRetransmitMs + kWaitTickMs) +
                                CSerialTransportThread::kReconnectPauseMs + CVexolLink::kRetransmitMs;
static_assert(kLinkGiveUpMs < DWORD(CMessageQueue::kSendPolls) * CMessageQueue::kPollMs);

} // namespace

TEST_P(ServicePackCutMidImage, IsResumedAtTheNextStart)
{
    constexpr int kBlocksBeforeCut = 14;  // inside the camera's image, after the board's 10 blocks
    StartProgram();
    if (GetParam().cablePulled)
        dome.PullCableAfterBlocks(kBlocksBeforeCut);
    else
        dome.loader.CutAfterBlocks(kBlocksBeforeCut);
    RunFirmwareCommand();
    ASSERT_TRUE(RunUntil([&] {
        return Logged("Firmware upload failed!") > 0 && !Session().IsWorkerBusy();
    })) << Log();
    pump();  // the progress requests posted before the failure
    {
        const sim::BootLoaderDevice::State state = dome.loader.Snapshot();
        EXPECT_EQ(state.verified.count(1), 1u);
        EXPECT_EQ(state.verified.count(2), 0u);
        EXPECT_FALSE(state.leftLoader);
        ASSERT_TRUE(cut);
        if (GetParam().cablePulled) {
            // The bar stops where the device stopped receiving, but for the blocks already on their
            // way when the cable went: the one on the line and those queued behind it.
            const int taken = int(state.data.size()) / state.blockSize;
            EXPECT_EQ(progressRange, 40);
            EXPECT_GE(progressSteps, taken);
            EXPECT_LE(progressSteps, taken + 1 + CMessageQueue::kThrottlePending) << "of " << progressRange;
            // The failure comes as the link gives up on the block the device did not take, not once
            // the rest of the image has been queued and a checksum waited for.
            DWORD failed = 0;
            ASSERT_TRUE(statusLines.FirstPosted("Firmware upload failed!", failed));
            EXPECT_LE(failed - cutTick, kLinkGiveUpMs) << Log();
        }
        // (A hung loader behind a working line takes every frame: nothing tells the program that
        // the blocks went nowhere until the checksum finds the image incomplete.)
    }
    EXPECT_EQ(Bootloader(), 1);
    EXPECT_EQ(platform::GetProfileInt("Init", "FirmwareType", 0), 3u);
    EXPECT_EQ(CString(platform::GetProfileString("Init", "ServicePack", "")), folder);
    // The lines are counted since the application began: what follows is counted anew.
    const int failedBefore = Logged("Firmware upload failed!");
    const int succeededBefore = Logged("Firmware is successfully uploaded!");
    EndProgram();

    // The next start: the dome is still in its loader; the user restarts the upload, confirms the
    // stored service pack and keeps the proposed components.
    dome.Restore();
    answers.shown.clear();
    EXPECT_EQ(StartProgramResumingTheUpload(), 1);
    ASSERT_TRUE(RunUntil([&] {
        return (Logged("Firmware upload failed!") > failedBefore || dome.loader.Snapshot().leftLoader) && BackInFirmware();
    })) << Log();
    ASSERT_GE(answers.shown.size(), 2u);
    EXPECT_EQ(answers.shown[0], int(IDD_FIRMWARE_CONFIRM));
    EXPECT_EQ(answers.shown[1], int(IDD_TARN_SELECT_FIRMWARE_UPLOAD));
    EXPECT_EQ(dome.loader.Snapshot().bootRequests, 2);
    EXPECT_EQ(Logged("Firmware upload failed!"), failedBefore) << Log();
    ExpectInstalled(succeededBefore);
}

INSTANTIATE_TEST_SUITE_P(Cuts, ServicePackCutMidImage,
                         ::testing::Values(Cut{"LoaderHangs", false}, Cut{"CablePulled", true}),
                         [](const ::testing::TestParamInfo<Cut>& info) { return std::string(info.param.name); });

namespace {

// A camera whose image goes block by block through its loader after the reconnection.
class CameraFirmwareAcrossReconnection : public FirmwareAcrossReconnection
{
protected:
    void SetUp() override
    {
        FirmwareAcrossReconnection::SetUp();
        // Without the image checks the whole file is the payload.
        platform::WriteProfileInt("Init", "CheckFirmware", 0);
        platform::WriteProfileInt("Init", "FirmwareBlock", 21);
        imagePath = folder + "camera.img";
        write(imagePath, payload);
        AttachNotingTheCut(camera);
        std::string error;
        ASSERT_TRUE(device.Start("vantor", &error)) << error;
    }

    // The image chosen with the firmware command of the connected camera, and the upload
    // question answered Yes.
    void RunFirmwareCommand()
    {
        ASSERT_TRUE(testsupport::WaitForConnectionSettled(*dlg, Session())) << Log();
        ASSERT_EQ(Session().GetOnlineDeviceType(), 2);
        SetShellFileChooser([this](const ShellFileRequest&, CString& path) {
            path = imagePath;
            return true;
        });
        ASSERT_TRUE(dlg->RunCommand(1016));
        int tag = -1;
        for (const MessageDialogRequest& r : RecordedMessageDialogs())
            if (r.captionId == 805)
                tag = r.callerTag;
        ASSERT_GE(tag, 0) << "the upload was not asked for";
        dlg->OnMessageAnswer(WPARAM(tag), IDYES);
    }

    sim::RebootingDevice camera{device, sim::ProfileOf("vantor")};
    const Bytes payload = pattern(400, 3);  // 20 blocks of 21
    CString imagePath;
};

} // namespace

TEST_F(CameraFirmwareAcrossReconnection, TheImageIsSentWhenTheCameraComesBackInItsBootLoader)
{
    StartProgram();
    RunFirmwareCommand();
    ASSERT_TRUE(RunUntil([&] {
        return (Logged("Firmware upload failed!") > 0 || (camera.loader.Snapshot().leftLoader && Bootloader() == 0)) &&
               device.Restarts() >= 2 && !Session().IsWorkerBusy();
    })) << Log();
    const sim::BootLoaderDevice::State state = camera.loader.Snapshot();
    EXPECT_EQ(state.bootRequests, 1);
    EXPECT_TRUE(ErasedAfterReopening());
    EXPECT_EQ(state.data, payload) << "the camera did not receive the whole image";
    EXPECT_EQ(state.checksum, ComputeCrc8(payload.data(), int(payload.size())));
    EXPECT_EQ(state.refusedBlocks, 0);
    EXPECT_TRUE(state.leftLoader);
    EXPECT_EQ(Bootloader(), 0);
    EXPECT_FALSE(Session().IsFirmwareTransferActive());
    EXPECT_EQ(Logged("Firmware upload failed!"), 0) << Log();
    EXPECT_GE(Logged("Firmware is successfully uploaded!"), 1) << Log();
}

TEST_F(CameraFirmwareAcrossReconnection, ACablePulledMidImageStopsTheUploadThereAndTheNextStartResumes)
{
    constexpr int kBlocksBeforeCut = 5;
    StartProgram();
    camera.PullCableAfterBlocks(kBlocksBeforeCut);
    RunFirmwareCommand();
    ASSERT_TRUE(RunUntil([&] {
        return Logged("Firmware upload failed!") > 0 && !Session().IsWorkerBusy();
    })) << Log();
    pump();  // the progress requests posted before the failure
    ASSERT_TRUE(cut);
    const sim::BootLoaderDevice::State state = camera.loader.Snapshot();
    EXPECT_EQ(int(state.data.size()), kBlocksBeforeCut * state.blockSize);
    EXPECT_FALSE(state.leftLoader);
    // The bar stops where the camera stopped receiving, but for the blocks already on their way
    // when the cable went; the failure comes as the link gives up.
    EXPECT_EQ(progressRange, 20);
    EXPECT_GE(progressSteps, kBlocksBeforeCut);
    EXPECT_LE(progressSteps, kBlocksBeforeCut + 1 + CMessageQueue::kThrottlePending);
    DWORD failed = 0;
    ASSERT_TRUE(statusLines.FirstPosted("Firmware upload failed!", failed));
    EXPECT_LE(failed - cutTick, kLinkGiveUpMs) << Log();
    EXPECT_EQ(Logged("Firmware is successfully uploaded!"), 0) << Log();
    // The upload stays recorded for the next start.
    EXPECT_EQ(Bootloader(), 1);
    EXPECT_EQ(platform::GetProfileInt("Init", "FirmwareType", 0), 2u);
    EXPECT_EQ(CString(platform::GetProfileString("Init", "FirmwareImage", "")), imagePath);
    const int failedBefore = Logged("Firmware upload failed!");
    EndProgram();

    // The next start: the camera is still in its loader; the user restarts the upload. The
    // resume's boot request restarts the camera (RebootingDevice::kRestartMs, longer than the
    // link repeats a command before it gives up): the image goes only once the program has
    // reconnected and the camera has reported its boot loader again.
    camera.Restore();
    ClearLoaderSteps();
    EXPECT_EQ(StartProgramResumingTheUpload(), 1);
    ASSERT_TRUE(RunUntil([&] {
        return (Logged("Firmware upload failed!") > failedBefore || camera.loader.Snapshot().leftLoader) &&
               !device.Restarting() && side->Connection().IsConnected() && !Session().IsWorkerBusy();
    })) << Log();
    const sim::BootLoaderDevice::State resumed = camera.loader.Snapshot();
    EXPECT_EQ(resumed.bootRequests, 2);
    EXPECT_TRUE(ErasedAfterReopening());
    EXPECT_EQ(resumed.data, payload) << "the camera did not receive the whole image";
    EXPECT_EQ(resumed.refusedBlocks, 0);
    EXPECT_TRUE(resumed.leftLoader);
    EXPECT_EQ(Bootloader(), 0);
    EXPECT_EQ(Logged("Firmware upload failed!"), failedBefore) << Log();
}
