// A restart after an interrupted firmware upload, through the application object's whole
// start-up (single instance, device side, splash, resume question, transports, device wait,
// interface choice, protocol dialog, main dialog, shut-down) in this process. A driver answers the
// dialogs as a user would; the camera behind the pseudo-terminal is still in its boot loader and
// holds the blocks of the run that was cut. Waits of the device side run on the test clock.
#include "app/ZentaQVApp.h"
#include "app/shell/FirmwareDialogs.h"
#include "app/shell/QVDlg.h"
#include "app/shell/SelectProtocolDlg.h"
#include "app/shell/StartupDialogs.h"
#include "platform/Clock.h"
#include "platform/Profile.h"
#include "session/DeviceSession.h"
#include "tests/app/shell/run/DialogDriver.h"
#include "tests/sim/BootLoaderDevice.h"
#include "tests/sim/IdentityRegisters.h"
#include "tests/sim/SimVexolDevice.h"
#include "tests/support/FirmwareImage.h"

#include <QElapsedTimer>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cstring>
#include <fstream>

namespace {

using sim::Bytes;

// A camera image: magic text, header size 128, hardware code 0x0810, the payload, the checksum.
Bytes CameraImage(const Bytes& payload)
{
    Bytes image(128, 0);
    std::memcpy(image.data(), "KORVO FIRMWARE", 14);
    image[60] = 128;
    image[74] = 0x08;
    image[75] = 0x10;
    image.insert(image.end(), payload.begin(), payload.end());
    testsupport::SealFirmwareChecksum(image);
    return image;
}

class ResumeRun : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // What the cut run left in the profile: the upload unfinished, its image and type.
        for (std::size_t i = 0; i < payload.size(); ++i)
            payload[i] = std::uint8_t((i * 7 + 3) % 251);
        imagePath = CString(dir.path().toUtf8().constData()) + "/camera.img";
        const Bytes image = CameraImage(payload);
        std::ofstream(imagePath.c_str(), std::ios::binary)
            .write(reinterpret_cast<const char*>(image.data()), std::streamsize(image.size()));
        platform::WriteProfileInt("Init", "Bootloader", 1);
        platform::WriteProfileInt("Init", "FirmwareType", 2);
        platform::WriteProfileString("Init", "FirmwareImage", imagePath);
        platform::WriteProfileInt("Init", "CheckFirmware", 1);
        platform::WriteProfileInt("Init", "FirmwareBlock", 21);
        platform::WriteProfileInt("Init", "WaitDelay", 1);
        platform::WriteProfileInt("Init", "Logging", 0);
        platform::WriteProfileInt("Init", "MelosDlg", 1);

        // The camera answers from its boot loader (hardware code with a low byte of 0) until the
        // upload leaves it; the loader's registers go to the boot-loader simulation.
        identity = sim::ProfileOf("vantor");
        device.SetResponder([this](int group, const BYTE* m, int length, std::vector<BYTE>& reply) {
            const int reg = length >= 2 ? (m[0] << 8) | m[1] : -1;
            if (group == 0x20 && reg >= 0x180 && reg <= 0x187) {
                if (!loader.Handle(group, m, length, reply))
                    reply.clear();
                return true;
            }
            sim::IdentityProfile now = identity;
            now.hardwareCode = loader.Snapshot().leftLoader ? 0x0212 : 0x0200;
            return sim::AnswerIdentity(now, group, m, length, reply);
        });
        std::string error;
        ASSERT_TRUE(device.Start("vantor", &error)) << error;
    }
    void TearDown() override
    {
        device.Stop();
        for (const char* key : {"Bootloader", "FirmwareType", "CheckFirmware", "MelosDlg"})
            platform::WriteProfileInt("Init", key, 0);
        platform::WriteProfileString("Init", "FirmwareImage", "");
        platform::WriteProfileInt("Init", "WaitDelay", 60);
    }

    // The question of the resume and what it showed.
    void AnswerResumeQuestion(bool yes)
    {
        if (auto* question = resumeQuestion()) {
            ++questions;
            questionText = GetWindowTextString(::GetDlgItem(question->m_hWnd, 1063));
            question->OnButtonClicked(yes ? 6 : 7, 0);
        }
    }

    QTemporaryDir dir;
    Bytes payload = Bytes(400);
    CString imagePath;
    sim::IdentityProfile identity;
    sim::BootLoaderDevice loader;
    sim::VexolDevice device;
    platform::TestClock clock{1000, 1000};
    platform::ScopedClock scope{clock};
    int questions = 0;
    rundriver::Unanswered<CFirmUpContinueDlg> resumeQuestion;
    CString questionText;
};

} // namespace

TEST_F(ResumeRun, YesResumesTheUploadWhenTheCameraReportsItsBootLoader)
{
    CZentaQVApp app;
    bool transferActiveBeforeTransport = false, confirmed = false, uploaded = false, gaveUp = false;
    bool transferActiveLast = true;
    int melosAfterQuestion = -1;
    QElapsedTimer elapsed;
    elapsed.start();
    rundriver::Driver driver([&] {
        if (elapsed.elapsed() > 60000 && !gaveUp) {
            // Something never came: end the run so the expectations below can say what.
            gaveUp = true;
            if (CQVDlg* main = CQVDlg::Current())
                main->EndDialog(IDCANCEL);
            return;
        }
        if (!questions) {
            AnswerResumeQuestion(true);
            return;
        }
        // The first device wait: the answer has been taken. Nothing answers on the video line:
        // the user cancels the wait.
        if (auto* wait = melosAfterQuestion < 0 ? rundriver::OpenDialog<CDeviceWaitDlg>() : nullptr) {
            transferActiveBeforeTransport = app.m_pDeviceSession->IsFirmwareTransferActive();
            melosAfterQuestion = int(platform::GetProfileInt("Init", "MelosDlg", -1));
            wait->OnCancel();
            return;
        }
        if (auto* choice = rundriver::OpenDialog<CAlternateInterfaceDialog>()) {
            EXPECT_EQ(choice->m_bSerialInterface, 1);
            choice->OnButtonClicked(1008, 0); // Continue
            return;
        }
        if (auto* protocol = rundriver::OpenDialog<CSelectProtocolDlg>()) {
            protocol->PortList()->setEditText(QString::fromUtf8(device.PortName().c_str()));
            protocol->OnContinue();
            return;
        }
        if (auto* confirm = rundriver::OpenDialog<CFirmUpConfirmDlg>()) {
            confirmed = true;
            confirm->OnButtonClicked(6, 0); // Yes: the stored image
            return;
        }
        CQVDlg* main = CQVDlg::Current();
        CDeviceSession* session = app.m_pDeviceSession;
        if (session)
            transferActiveLast = session->IsFirmwareTransferActive();
        if (main && session && !uploaded && platform::GetProfileInt("Init", "Bootloader", 1) == 0 &&
            loader.Snapshot().leftLoader && !session->IsWorkerBusy()) {
            uploaded = true;
            main->OnMessageAnswer(400, IDYES); // the close box's question answered Yes
        }
    });
    EXPECT_FALSE(app.StartUp());

    EXPECT_FALSE(gaveUp) << "the run did not come to its end";
    EXPECT_EQ(questions, 1);
    EXPECT_EQ(questionText, LoadStringById(825));
    EXPECT_TRUE(transferActiveBeforeTransport) << "Yes sets the upload-pending flag (57600 baud)";
    EXPECT_EQ(melosAfterQuestion, 0);
    EXPECT_TRUE(confirmed) << "the stored image was not offered for the resume";
    const sim::BootLoaderDevice::State state = loader.Snapshot();
    EXPECT_EQ(state.data, payload) << "the camera did not receive the whole image";
    EXPECT_TRUE(state.leftLoader);
    EXPECT_EQ(platform::GetProfileInt("Init", "Bootloader", -1), 0u);
    EXPECT_FALSE(transferActiveLast);
    EXPECT_EQ(app.Connection(), nullptr) << "the shut-down stopped the transport and let the connection go";
}

TEST_F(ResumeRun, NoCancelsTheUploadBeforeTheDeviceWait)
{
    CZentaQVApp app;
    bool activeAfterNo = true;
    int bootloaderAfterNo = -1;
    rundriver::Driver driver([&] {
        if (!questions) {
            AnswerResumeQuestion(false);
            return;
        }
        // No device on the video line: the user cancels the wait and ends the program at the
        // interface choice.
        if (auto* wait = bootloaderAfterNo < 0 ? rundriver::OpenDialog<CDeviceWaitDlg>() : nullptr) {
            activeAfterNo = app.m_pDeviceSession->IsFirmwareTransferActive();
            bootloaderAfterNo = int(platform::GetProfileInt("Init", "Bootloader", -1));
            wait->OnCancel();
            return;
        }
        if (auto* choice = rundriver::OpenDialog<CAlternateInterfaceDialog>())
            choice->EndDialog(IDCANCEL);
    });
    EXPECT_FALSE(app.StartUp());
    EXPECT_EQ(questions, 1);
    EXPECT_EQ(questionText, LoadStringById(825));
    EXPECT_FALSE(activeAfterNo);
    EXPECT_EQ(bootloaderAfterNo, 0) << "No clears the unfinished upload before the device wait";
    EXPECT_EQ(loader.Snapshot().bootRequests, 0);
    EXPECT_TRUE(loader.Snapshot().data.empty());
}
