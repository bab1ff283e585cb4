// The dome tools of the main dialog: a Tarn service pack from the firmware command through the
// folder choice, the sub-component read, the component choice and the boot loader of the
// simulated dome (and a cancel at each dialog); the service-pack questions of a resume; the
// component choice's rules; and the analytics data dump against the simulated dome.
#include "adapters/DeviceControl.h"
#include "device-link/Connection.h"
#include "adapters/FirmwareUploader.h"
#include "adapters/TarnServicePack.h"
#include "app/ZentaQVApp.h"
#include "app/shell/FirmwareDialogs.h"
#include "app/shell/QVDlg.h"
#include "app/shell/ServicePackDialogs.h"
#include "app/shell/VCADataDumpDlg.h"
#include "ui-klt/controls/KLTEditBox.h"
#include "app/AppServicesAccess.h"
#include "platform/Clock.h"
#include "platform/Profile.h"
#include "platform/win/Window.h"
#include "session/DeviceSession.h"
#include "session/DeviceSide.h"
#include "tests/sim/BootLoaderDevice.h"
#include "tests/sim/TarnDevice.h"
#include "tests/support/ConnectedIdentity.h"
#include "tests/support/DeviceSideRig.h"
#include "tests/support/FifoGuard.h"
#include "tests/support/PumpUntil.h"
#include "tests/support/PumpMessages.h"
#include "tests/support/FirmwareImage.h"

#include <QApplication>
#include <QCoreApplication>
#include <QKeyEvent>
#include <QWidget>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QTreeWidget>

#include <gtest/gtest.h>

#include <array>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <cstring>
#include <fstream>
#include <string>
#include <vector>

namespace {

using sim::Bytes;

void pump() { testsupport::PumpMessages(); }

bool asked(UINT captionId, int tag = -1)
{
    for (const MessageDialogRequest& r : RecordedMessageDialogs())
        if (r.captionId == captionId && (tag < 0 || r.callerTag == tag))
            return true;
    return false;
}

// A sub-component image of a service pack: header with the hardware code and the version (bytes
// 76-79), the payload, the 16-bit checksum at offset 50.
Bytes componentImage(int code, std::array<std::uint8_t, 4> version, const Bytes& payload)
{
    Bytes image(128, 0);
    std::memcpy(image.data(), "KORVO FIRMWARE", 14);
    image[53] = 0x80;  // load address 0x8000
    image[60] = 128;   // header size
    image[74] = std::uint8_t(code >> 8);
    image[75] = std::uint8_t(code);
    for (int i = 0; i < 4; ++i)
        image[std::size_t(76 + i)] = version[std::size_t(i)];
    image.insert(image.end(), payload.begin(), payload.end());
    testsupport::SealFirmwareChecksum(image);
    return image;
}

Bytes pattern(int size, int seed)
{
    Bytes bytes(static_cast<std::size_t>(size));
    for (int i = 0; i < size; ++i)
        bytes[std::size_t(i)] = std::uint8_t((i * 7 + seed) % 253);
    return bytes;
}

sim::TarnDevice::SubComponent component(int code, std::uint32_t firmware, const char* name)
{
    sim::TarnDevice::SubComponent c;
    c.hardwareCode = code;
    c.firmware = firmware;
    c.name = name;
    return c;
}

// A Tarn dome with its boot loader: the loader answers its own registers and, once the dome is
// in it, everything.
class DomeWithLoader : public sim::RegisterResponder
{
public:
    bool Handle(int group, const std::uint8_t* request, int length, Bytes& reply) override
    {
        const int reg = length >= 2 ? (request[0] << 8) | request[1] : 0;
        if (loader.Snapshot().inLoader || (reg >= 0x180 && reg <= 0x186))
            return loader.Handle(group, request, length, reply);
        return dome.Handle(group, request, length, reply);
    }
    sim::TarnDevice dome;
    sim::BootLoaderDevice loader;
};

// How the test answers one dialog.
struct Answers
{
    int folder = IDOK;      // the folder choice
    int components = IDYES; // the answer to the upload question of the component choice
    int confirm = IDOK;     // the resume's confirmation
    CString chosenFolder;
    std::vector<int> shown; // templates of the dialogs run
    CString question;       // the confirmation's text
};

INT_PTR answer(CDialog& dialog, Answers& a)
{
    a.shown.push_back(int(dialog.m_nIDTemplate));
    if (!dialog.Create(dialog.m_nIDTemplate, nullptr))
        return -1;
    pump();
    INT_PTR result = IDCANCEL;
    if (auto* select = dynamic_cast<CServicePackSelectDlg*>(&dialog)) {
        if (a.folder == IDOK) {
            select->Tree().SetSelectedPath(a.chosenFolder.c_str());
            pump();
            select->OnButtonClicked(1887, 0);
        } else {
            select->OnButtonClicked(1888, 0);
        }
        result = select->ModalResult();
    } else if (auto* choose = dynamic_cast<CTarnSelectFirmwareUploadDlg*>(&dialog)) {
        choose->OnButtonClicked(1286, 0);
        choose->OnMessageAnswer(100, a.components);
        result = choose->ModalResult();
    } else if (auto* confirm = dynamic_cast<CFirmUpConfirmDlg*>(&dialog)) {
        a.question = confirm->Question();
        confirm->OnButtonClicked(a.confirm == IDOK ? 6 : 7, 0);
        result = confirm->ModalResult();
    }
    dialog.DestroyWindow();
    return result;
}

class ServicePackCommand : public ::testing::Test
{
protected:
    ServicePackCommand() : scope(clock) {}

    void SetUp() override
    {
        ClearRecordedMessageDialogs();
        platform::WriteProfileInt("Init", "FirmwareBlock", 32);
        platform::WriteProfileInt("Init", "Bootloader", 0);
        platform::WriteProfileInt("Init", "CheckFirmware", 1);
        platform::WriteProfileString("Init", "ServicePack", "");
        app.m_pDeviceSession = &session;
        app.OnThreadMessage(WM_APP_MESSAGE_BY_ID,
                            [this](WPARAM w, LPARAM l) { app.PostMainDialogMessage(WM_APP_MESSAGE_BY_ID, w, l); });
        side.Queue().SetLinkProbe([] { return true; });
        responder = std::make_unique<sim::ResponderPump>(side.Queue(), device);
        clock.Attach(responder.get());
        device.dome.AddSubComponent(1, component(0x0500, 0x01000000, "Camera"));
        device.dome.AddSubComponent(2, component(0x0888, 0x01000000, "Panel"));
        folder = CString(dir.path().toUtf8().constData()) + "/";
        write(componentImage(0x0500, {2, 0, 0, 0}, cameraPayload), "camera.Dez");
        write(componentImage(0x0888, {0, 0, 3, 0}, panelPayload), "panel.img");  // 03.00.00.00
        answers.chosenFolder = folder;
        SetShellDialogRunner([this](CDialog& d) { return answer(d, answers); });
        testsupport::SetConnectedIdentity(session, 3, "Tn_26DN");
        dlg = new CQVDlg();
        ASSERT_TRUE(dlg->Create(IDD_MAIN_DIALOG, nullptr));
        dlg->ShowWindow(SW_SHOW);
        pump();
    }
    void TearDown() override
    {
        SetShellDialogRunner(nullptr);
        // The simulated dome answers until the worker has finished: without it an operation still
        // running would wait out every request's time-out before the device side could end.
        EXPECT_TRUE(testsupport::PumpUntil(pump, [&] { return !session.IsWorkerBusy(); })) << "the worker did not come to rest";
        if (dlg && dlg->m_hWnd)
            dlg->DestroyWindow();
        delete dlg;
        pump();
        clock.Attach(nullptr);
        responder.reset();
        side.Queue().SetLinkProbe(nullptr);
        side.Connection().SetFirmwareTransferActive(false);
        platform::WriteProfileInt("Init", "Bootloader", 0);
        platform::WriteProfileInt("Init", "FirmwareType", 0);
        platform::WriteProfileString("Init", "ServicePack", "");
    }
    void write(const Bytes& bytes, const char* name)
    {
        const CString path = folder + name;
        std::ofstream(path.c_str(), std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
    }
    std::string Log() { return dlg->StatusLog()->View().Formatter().GetMarkup().c_str(); }
    bool logged(const char* text) { return Log().find(text) != std::string::npos; }
    int Bootloader() { return int(platform::GetProfileInt("Init", "Bootloader", -1)); }
    TarnSubComponentTable& Table() { return session.Image().m_tarnComponents; }

    const Bytes cameraPayload = pattern(200, 3);
    const Bytes panelPayload = pattern(150, 8);
    QTemporaryDir dir;
    CString folder;
    CZentaQVApp app;
    sim::SettlingClock clock;
    platform::ScopedClock scope;
    DomeWithLoader device;
    CDeviceSide side{testsupport::RigOptions(app, true)};
    CDeviceSession& session = side.Session();
    std::unique_ptr<sim::ResponderPump> responder;
    CQVDlg* dlg = nullptr;
    Answers answers;
};

} // namespace

TEST_F(ServicePackCommand, TheFirmwareCommandUploadsTheChosenSubComponentsOfAServicePack)
{
    ASSERT_TRUE(dlg->RunCommand(1016));
    ASSERT_EQ(answers.shown, std::vector<int>{IDD_SERVICE_PACK_SELECT});
    EXPECT_EQ(dlg->ServicePackPath(), folder);
    EXPECT_EQ(CString(platform::GetProfileString("Init", "ServicePack", "")), folder);
    EXPECT_FALSE(dlg->m_bModalDialogOpen);

    // Timer 9 reads the dome's sub-components on the worker; their result opens the choice.
    ASSERT_TRUE(testsupport::PumpUntil(pump, [&] { return answers.shown.size() == 2; })) << Log();
    EXPECT_EQ(answers.shown[1], int(IDD_TARN_SELECT_FIRMWARE_UPLOAD));
    EXPECT_TRUE(asked(805, 100));
    EXPECT_TRUE(logged("Recovering SubComponent Information")) << Log();
    EXPECT_TRUE(logged("SubComponent Information Recovered Successfully")) << Log();
    ASSERT_EQ(Table().Count, 2);
    EXPECT_EQ(Table().Choices[0].Selected, 1);
    EXPECT_EQ(Table().Choices[1].Selected, 1);
    EXPECT_TRUE(logged("Uploading firmware...")) << Log();
    EXPECT_TRUE(device.loader.Snapshot().inLoader);
    EXPECT_EQ(Bootloader(), 1);

    // The dome reports its boot loader: the upload runs as the firmware operation.
    session.OnBootloaderReport(true);
    ASSERT_TRUE(testsupport::PumpUntil(pump, [&] { return asked(802) || asked(818); })) << Log();
    EXPECT_TRUE(asked(802)) << Log();
    const auto state = device.loader.Snapshot();
    EXPECT_TRUE(state.leftLoader);
    EXPECT_EQ(state.loadAddresses.size(), 2u);
    EXPECT_EQ(Table().Choices[0].Uploaded, 1);
    EXPECT_EQ(Table().Choices[1].Uploaded, 1);
    // The last one sent is in the loader.
    EXPECT_TRUE(state.data == cameraPayload || state.data == panelPayload);
    EXPECT_EQ(Bootloader(), 0);
    EXPECT_FALSE(logged("Firmware upload failed!")) << Log();
}

TEST_F(ServicePackCommand, ACancelAtEitherDialogLeavesTheDomeUntouchedAndSaysSo)
{
    answers.folder = IDCANCEL;
    ASSERT_TRUE(dlg->RunCommand(1016));
    pump();
    EXPECT_TRUE(logged("Firmware upload cancelled: nothing was sent to the device.")) << Log();
    EXPECT_FALSE(session.IsFirmwareSelectionConfirmed());
    EXPECT_EQ(answers.shown.size(), 1u);

    answers = Answers{};
    answers.chosenFolder = folder;
    answers.components = IDNO;
    ClearRecordedMessageDialogs();
    ASSERT_TRUE(dlg->RunCommand(1016));
    ASSERT_TRUE(testsupport::PumpUntil(pump, [&] { return answers.shown.size() == 2; })) << Log();
    pump();
    EXPECT_TRUE(asked(805, 100));
    const auto state = device.loader.Snapshot();
    EXPECT_EQ(state.bootRequests, 0);
    EXPECT_FALSE(state.inLoader);
    EXPECT_EQ(Bootloader(), 0);
    EXPECT_FALSE(session.IsFirmwareSelectionConfirmed()) << "a later resume is not blocked";
    EXPECT_FALSE(side.Control().GetFirmwareUploader()->IsArmed());
}

TEST_F(ServicePackCommand, AFolderWithoutAFittingImageIsRefused)
{
    QTemporaryDir other;
    answers.chosenFolder = CString(other.path().toUtf8().constData()) + "/";
    ASSERT_TRUE(dlg->RunCommand(1016));
    ASSERT_TRUE(testsupport::PumpUntil(pump, [&] { return asked(2276); })) << Log();
    EXPECT_EQ(answers.shown.size(), 1u);
    EXPECT_EQ(device.loader.Snapshot().bootRequests, 0);
}

TEST_F(ServicePackCommand, AResumeAsksTheShellsDialogsAndArmsTheUpload)
{
    platform::WriteProfileInt("Init", "FirmwareType", 3);
    platform::WriteProfileString("Init", "ServicePack", folder);
    platform::WriteProfileInt("Init", "Bootloader", 1);
    CShellServicePackQuestions dialogs(session);
    side.Control().SetServicePackQuestions(&dialogs);
    EXPECT_FALSE(side.Control().ResumeFirmwareUpload());  // the upload starts at the loader's report
    side.Control().SetServicePackQuestions(nullptr);
    EXPECT_EQ(answers.shown, (std::vector<int>{IDD_FIRMWARE_CONFIRM, IDD_TARN_SELECT_FIRMWARE_UPLOAD}));
    EXPECT_EQ(answers.question, "Continue to upload firmware using the Service Pack: " + folder + " ?");
    EXPECT_TRUE(side.Control().GetFirmwareUploader()->IsArmed());
    EXPECT_TRUE(device.loader.Snapshot().inLoader);
    pump();
    EXPECT_FALSE(logged("Firmware upload failed!")) << Log();
}

// ---- The component choice ---------------------------------------------------------------------------

namespace {

class ComponentChoice : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ClearRecordedMessageDialogs();
        app.m_pDeviceSession = &session;
    }
    void TearDown() override
    {
        if (dlg.m_hWnd)
            dlg.DestroyWindow();
        pump();
    }
    void Slot(int i, int code, const char* device, bool inPackage, int result, const char* pack = "02.00.00.00")
    {
        TarnSubComponentTable& t = session.Image().m_tarnComponents;
        t.States[i].Code = code;
        std::snprintf(t.States[i].Version, sizeof t.States[i].Version, "%s", device);
        std::snprintf(t.States[i].Name, sizeof t.States[i].Name, "Part %d", i);
        std::snprintf(t.Entries[i].Version, sizeof t.Entries[i].Version, "%s", pack);
        t.Choices[i].Available = inPackage;
        t.Choices[i].Result = result;
        t.Choices[i].Selected = result == TarnImageNewer || result == TarnImageNewerNoVersion;
        t.Count = std::max(t.Count, i + 1);
    }
    void Open() { ASSERT_TRUE(dlg.Create(IDD_TARN_SELECT_FIRMWARE_UPLOAD, nullptr)); }
    int Checked(int row) { return dlg.List().GetCheckbox(row, 0); }
    bool Enabled(int row) { return dlg.List().GetItemEnabled(row) != FALSE; }
    void Toggle(int row, int state) { ::SendMessage(dlg.m_hWnd, WM_KLT_CHECKLIST_TOGGLED, WPARAM(row), LPARAM(state)); }
    BYTE Selected(int i) { return session.Image().m_tarnComponents.Choices[i].Selected; }

    CZentaQVApp app;
    CDeviceSide side{testsupport::RigOptions(app)};
    CDeviceSession& session = side.Session();
    CTarnSelectFirmwareUploadDlg dlg;
};

} // namespace

TEST_F(ComponentChoice, TheRowsShowTheComparisonAndABootUpgradeGoesAlone)
{
    Slot(0, 0x310, "01.00.00.00", true, TarnImageNewer);
    Slot(1, 0x500, "01.00.00.00", true, TarnImageNewer);
    Slot(2, 0x888, "00.00.00.00", true, TarnImageNewerNoVersion);
    Slot(3, 0x900, "03.00.00.00", true, TarnImageOlder);
    Slot(4, 0x999, "255.255.255.255", false, TarnSameVersion);
    Open();
    CCheckListCtrlWrapper& list = dlg.List();
    ASSERT_EQ(list.GetItemCount(), 5);
    EXPECT_EQ(list.GetItemText(3, 4), CString("Downgrade"));
    EXPECT_EQ(list.GetItemText(1, 4), CString("Upgrade"));
    for (int c : {2, 3, 4})
        EXPECT_EQ(list.GetItemText(4, c), CString("-----")) << c;
    EXPECT_TRUE(session.IsServicePackActive());
    // The header carries its picture: image 0 of a 16-pixel list from the keyed bitmap, on every
    // section (a section draws its picture only for an index other than 0).
    CListHeaderCtrlWrapper& header = list.GetHeader();
    ASSERT_NE(header.GetImageList(), nullptr);
    ASSERT_GE(header.GetImageList()->GetImageCount(), 1);
    const QImage picture = header.GetImageList()->GetPixmap(0)->toImage();
    EXPECT_EQ(picture.size(), QSize(16, 16));
    EXPECT_EQ(qAlpha(picture.pixel(0, 0)), 0); // the magenta corner is left out
    EXPECT_EQ(qAlpha(picture.pixel(8, 8)), 255);
    for (int c = 0; c < 5; ++c)
        EXPECT_EQ(header.GetItemImage(c), 0) << c;
    GetWindowOuterWidget(dlg.m_hWnd)->grab().save(QStringLiteral(VIMCO_SHOT_DIR "/shell_service_pack_components.png"));
    // The boot upgrade is checked alone; every other row is cleared and locked.
    EXPECT_EQ(Checked(0), 1);
    for (int row : {1, 2, 3, 4}) {
        EXPECT_EQ(Checked(row), 0) << row;
        EXPECT_FALSE(Enabled(row)) << row;
        EXPECT_EQ(Selected(row), 0) << row;
    }
    // Clearing it warns and brings back the others' defaults; the one without version is locked.
    Toggle(0, 0);
    EXPECT_TRUE(asked(2273));
    EXPECT_EQ(Selected(0), 0);
    EXPECT_EQ(Checked(1), 1);
    EXPECT_TRUE(Enabled(1));
    EXPECT_EQ(Checked(2), 1);
    EXPECT_FALSE(Enabled(2));
    EXPECT_EQ(Checked(3), 0);
    EXPECT_TRUE(Enabled(3));
    // A downgrade checked warns and stays checked.
    Toggle(3, 1);
    EXPECT_TRUE(asked(2275));
    EXPECT_EQ(Selected(3), 1);
    // The boot row chosen again: the upload question is the boot one; No closes with cancel.
    Toggle(0, 1);
    EXPECT_EQ(Selected(3), 0);
    dlg.OnButtonClicked(1286, 0);
    EXPECT_TRUE(asked(2391, 100));
    dlg.OnMessageAnswer(100, IDNO);
    EXPECT_EQ(dlg.ModalResult(), IDCANCEL);
}

TEST_F(ComponentChoice, AnOlderBootImageIsNeverChosenWithoutTheDowngradeQuestion)
{
    // Both boot sub-components in the package: one upgrades, the other would go back.
    Slot(0, 0x310, "01.00.00.00", true, TarnImageNewer);
    Slot(1, 0x1110, "05.00.00.00", true, TarnImageOlder);
    Slot(2, 0x500, "01.00.00.00", true, TarnImageNewer);
    Open();
    EXPECT_EQ(Checked(0), 1);
    EXPECT_EQ(Checked(1), 0) << "the older boot image is not chosen by the other's upgrade";
    EXPECT_EQ(Selected(1), 0);
    EXPECT_TRUE(Enabled(1));
    EXPECT_EQ(Selected(2), 0);
    EXPECT_FALSE(Enabled(2));
    // Clearing the upgrade and ticking it again leaves the older one as it was.
    Toggle(0, 0);
    Toggle(0, 1);
    EXPECT_EQ(Selected(1), 0);
    EXPECT_EQ(Checked(1), 0);
    EXPECT_FALSE(asked(2275));
    // Only the user's own tick chooses it, and that asks about the downgrade.
    Toggle(1, 1);
    EXPECT_TRUE(asked(2275));
    EXPECT_EQ(Selected(1), 1);
    EXPECT_EQ(Checked(1), 1);
    EXPECT_EQ(Selected(2), 0);
}

TEST_F(ComponentChoice, NothingSelectedIsRefusedAndTheDialogStays)
{
    Slot(0, 0x500, "02.00.00.00", true, TarnSameVersion);
    Slot(1, 0x1610, "01.00.00.00", true, TarnImageNewer);
    Slot(2, 0x1110, "02.00.00.00", true, TarnSameVersion);
    Open();
    // A 0x1610 entry switches the rule on without a boot upgrade: the upgrade stays checked.
    EXPECT_EQ(Checked(1), 1);
    EXPECT_TRUE(Enabled(1));
    EXPECT_EQ(Checked(2), 0);
    EXPECT_TRUE(Enabled(2));
    Toggle(1, 0);
    EXPECT_TRUE(asked(2273));
    dlg.OnButtonClicked(1286, 0);
    EXPECT_TRUE(asked(2285));
    EXPECT_EQ(dlg.ModalResult(), -1);
    Toggle(0, 1);
    dlg.OnButtonClicked(1286, 0);
    EXPECT_TRUE(asked(805, 100));
    dlg.OnMessageAnswer(100, IDYES);
    EXPECT_EQ(dlg.ModalResult(), IDOK);
}

// ---- The folder choice ------------------------------------------------------------------------------

TEST(ServicePackFolder, ListsTheImagesOfTheTreesFolderAndSelectStoresIt)
{
    CZentaQVApp app;
    QTemporaryDir dir;
    const CString root = CString(dir.path().toUtf8().constData());
    for (const char* name : {"b.img", "a.DEZ", "c.dez", "notes.txt"})
        QFile((dir.path() + "/" + name)).open(QIODevice::WriteOnly);
    for (const char* sub : {"old", "new"})
        QDir(dir.path()).mkdir(sub);
    platform::WriteProfileString("Init", "ServicePack", root);
    CServicePackSelectDlg select;
    ASSERT_TRUE(select.Create(IDD_SERVICE_PACK_SELECT, nullptr));
    pump();
    CString typed;
    select.PathEdit().GetEditText(typed);
    EXPECT_EQ(typed, root + "/");
    auto names = [&] {
        std::vector<std::string> out;
        for (int i = 0; i < select.Files().GetCount(); ++i) {
            CString text;
            select.Files().GetText(i, text);
            out.push_back(text.c_str());
        }
        return out;
    };
    EXPECT_EQ(names(), (std::vector<std::string>{"a.DEZ", "c.dez", "b.img"}));
    // The folder pictures: four 16 x 16 images, the desktop colour around them left out; the chain
    // down to the folder shows open folders, its subfolders closed ones.
    CDirectoryTree& tree = select.Tree();
    CImageList* images = tree.GetImageList(0);
    ASSERT_NE(images, nullptr);
    ASSERT_EQ(images->GetImageCount(), 4);
    for (int i = 0; i < 4; ++i) {
        const QImage picture = images->GetPixmap(i)->toImage();
        EXPECT_EQ(picture.size(), QSize(16, 16)) << i;
        EXPECT_EQ(qAlpha(picture.pixel(0, 0)), 0) << i;
        EXPECT_EQ(qAlpha(picture.pixel(7, 10)), 255) << i;
    }
    EXPECT_NE(images->GetPixmap(0)->toImage(), images->GetPixmap(2)->toImage());
    auto imagesOf = [&](HTREEITEM item) {
        int image = -1, selected = -1;
        tree.GetItemImage(item, image, selected);
        return std::pair{image, selected};
    };
    // Down the chain (one child each) to the listed folder, which holds the two subfolders.
    HTREEITEM item = tree.GetRootItem();
    ASSERT_NE(item, nullptr);
    for (HTREEITEM child = tree.GetChildItem(item); child && !tree.GetNextSiblingItem(child);
         child = tree.GetChildItem(item)) {
        EXPECT_EQ(imagesOf(item), std::pair(2, 3)) << tree.GetItemText(item).c_str();
        item = child;
    }
    EXPECT_EQ(imagesOf(item), std::pair(2, 3)) << tree.GetItemText(item).c_str();
    int subfolders = 0;
    for (HTREEITEM child = tree.GetChildItem(item); child; child = tree.GetNextSiblingItem(child), ++subfolders)
        EXPECT_EQ(imagesOf(child), std::pair(0, 1)) << tree.GetItemText(child).c_str();
    EXPECT_EQ(subfolders, 2);
    GetWindowOuterWidget(select.m_hWnd)->grab().save(QStringLiteral(VIMCO_SHOT_DIR "/shell_service_pack_folder.png"));
    select.FileTypes().SetCurSel(1);
    select.OnFileTypeChanged();
    EXPECT_EQ(names().size(), 4u);

    // Escape stays; Cancel leaves the stored folder alone; Select stores the tree's folder.
    MSG escape{};
    escape.hwnd = select.m_hWnd;
    escape.message = WM_KEYDOWN;
    escape.wParam = VK_ESCAPE;
    EXPECT_TRUE(select.PreTranslateMessage(&escape));
    QDir(dir.path()).mkdir("sp");
    select.Tree().SetSelectedPath((root + "/sp").c_str());
    pump();
    if (select.PathEdit().Ctrl())
        select.PathEdit()->SetText("/somewhere/else");
    select.OnButtonClicked(1887, 0);
    EXPECT_EQ(select.ModalResult(), IDOK);
    EXPECT_EQ(select.GetServicePackPath(), root + "/sp/");
    EXPECT_EQ(CString(platform::GetProfileString("Init", "ServicePack", "")), root + "/sp/");
    select.DestroyWindow();
    platform::WriteProfileString("Init", "ServicePack", "");
}

// The user's keys into a line box: each character as its key press, then Return.
void TypeInto(QWidget* box, const CString& text)
{
    auto key = [box](int code, const QString& t) {
        QKeyEvent press(QEvent::KeyPress, code, Qt::NoModifier, t);
        QCoreApplication::sendEvent(box, &press);
        QKeyEvent release(QEvent::KeyRelease, code, Qt::NoModifier, t);
        QCoreApplication::sendEvent(box, &release);
    };
    for (const QChar c : text.ToQString())
        key(c.toUpper().unicode(), QString(c));
    pump();
}

void PressReturn(QWidget* box)
{
    QKeyEvent press(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier, QStringLiteral("\r"));
    QCoreApplication::sendEvent(box, &press);
    QKeyEvent release(QEvent::KeyRelease, Qt::Key_Return, Qt::NoModifier, QStringLiteral("\r"));
    QCoreApplication::sendEvent(box, &release);
    pump();
}

// A path typed into the box stays there while it is typed (the tree's listing has a message of its
// own) and Return takes it: the tree, the box and the file list show the folder, and Select stores
// it. A folder that cannot be opened is refused with a word and the box shows the tree's again.
TEST(ServicePackFolder, APathTypedIntoTheBoxIsTakenOnReturn)
{
    CZentaQVApp app;
    QTemporaryDir dir;
    const CString root = CString(dir.path().toUtf8().constData());
    QDir(dir.path()).mkpath("typed/deeper");
    QFile(dir.path() + "/typed/pack.img").open(QIODevice::WriteOnly);
    platform::WriteProfileString("Init", "ServicePack", root);
    CServicePackSelectDlg select;
    ASSERT_TRUE(select.Create(IDD_SERVICE_PACK_SELECT, nullptr));
    select.ShowWindow(SW_SHOW);
    pump();
    CKLTEditBox* box = select.PathEdit().Ctrl();
    ASSERT_NE(box, nullptr);
    box->window()->activateWindow();
    QApplication::setActiveWindow(box->window());
    box->setFocus();
    box->selectAll();
    pump();
    ASSERT_EQ(QApplication::focusWidget(), box);

    TypeInto(box, root + "/typed");
    EXPECT_EQ(CString::FromQString(box->text()), root + "/typed") << "typing is not undone by the tree";
    EXPECT_EQ(select.Tree().GetSelectedPath(), root + "/") << "nothing taken before Return";
    PressReturn(box);
    EXPECT_EQ(select.Tree().GetSelectedPath(), root + "/typed/");
    EXPECT_EQ(CString::FromQString(box->text()), root + "/typed/");
    ASSERT_EQ(select.Files().GetCount(), 1);
    CString file;
    select.Files().GetText(0, file);
    EXPECT_EQ(file, CString("pack.img"));
    EXPECT_TRUE(box->GetRefusalText().IsEmpty());

    box->selectAll();
    TypeInto(box, root + "/missing");
    PressReturn(box);
    EXPECT_EQ(select.Tree().GetSelectedPath(), root + "/typed/");
    EXPECT_EQ(CString::FromQString(box->text()), root + "/typed/");
    EXPECT_EQ(box->GetRefusalText(), CString("The folder \"") + root + "/missing\" cannot be opened.");

    select.OnButtonClicked(1887, 0);
    EXPECT_EQ(select.ModalResult(), IDOK);
    EXPECT_EQ(select.GetServicePackPath(), root + "/typed/");
    select.DestroyWindow();
    platform::WriteProfileString("Init", "ServicePack", "");
}

// A folder ten levels below the temporary folder (itself a few levels down): the tree opens on it
// with no name cut short and scrolled sideways so that the chosen folder's picture and whole name
// are in view (the chain is wider than the tree); scrolled back, the chain's root shows; the path
// box shows the end of the path, where the folder's name is.
TEST(ServicePackFolder, AFolderTenLevelsDeepOpensWithItsNameInView)
{
    CZentaQVApp app;
    QTemporaryDir dir;
    QString deepest = dir.path();
    for (int level = 1; level <= 10; ++level)
        deepest += QStringLiteral("/Service pack level %1").arg(level);
    ASSERT_TRUE(QDir().mkpath(deepest));
    platform::WriteProfileString("Init", "ServicePack", CString::FromQString(deepest));
    CServicePackSelectDlg select;
    ASSERT_TRUE(select.Create(IDD_SERVICE_PACK_SELECT, nullptr));
    select.ShowWindow(SW_SHOW);
    pump();
    auto* view = qobject_cast<QTreeWidget*>(GetWindowWidget(select.Tree().m_hWnd));
    ASSERT_NE(view, nullptr);
    QTreeWidgetItem* item = view->currentItem();
    ASSERT_NE(item, nullptr);
    EXPECT_EQ(item->text(0), QStringLiteral("Service pack level 10"));
    auto wholeName = [&](QTreeWidgetItem* shown) {
        // The item's cell holds its picture and its whole name.
        const QRect cell = view->visualItemRect(shown);
        return cell.width() >= view->iconSize().width() + view->fontMetrics().horizontalAdvance(shown->text(0));
    };
    for (QTreeWidgetItem* shown = item; shown; shown = shown->parent())
        EXPECT_TRUE(wholeName(shown)) << shown->text(0).toStdString() << " is cut";
    // The picture and the whole name, with the margins the view draws them in, between the view's
    // left and right edges (and its row between the top and the bottom).
    auto sidewaysInView = [&](QTreeWidgetItem* shown) {
        const QRect cell = view->visualItemRect(shown);
        const QModelIndex index = view->indexFromItem(shown);
        return cell.left() >= 0 && cell.left() + view->sizeHintForIndex(index).width() <= view->viewport()->width();
    };
    auto inView = [&](QTreeWidgetItem* shown) {
        const QRect cell = view->visualItemRect(shown);
        return sidewaysInView(shown) && cell.top() >= 0 && cell.bottom() <= view->viewport()->height();
    };
    QScrollBar* sideways = view->horizontalScrollBar();
    ASSERT_TRUE(sideways->isVisible()) << "the tree has no scroll bar to reach the deepest folder";
    EXPECT_GT(sideways->value(), 0) << "the tree opened unscrolled";
    EXPECT_TRUE(inView(item)) << "the chosen folder is off view: its cell starts at " << view->visualItemRect(item).left()
                              << " of " << view->viewport()->width();
    GetWindowOuterWidget(select.m_hWnd)->grab().save(QStringLiteral(VIMCO_SHOT_DIR "/shell_service_pack_deep_folder.png"));
    CKLTEditBox* box = select.PathEdit().Ctrl();
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(box->text(), deepest + "/");
    EXPECT_EQ(box->cursorPosition(), box->text().size()) << "the path box does not show the path's end";

    sideways->setValue(0);
    pump();
    EXPECT_TRUE(sidewaysInView(view->topLevelItem(0))) << "the chain's root cannot be scrolled back to";
    EXPECT_FALSE(sidewaysInView(item)) << "the deepest folder fits unscrolled: nothing here needed the scroll";
    sideways->setValue(sideways->maximum());
    pump();
    EXPECT_TRUE(inView(item));
    EXPECT_TRUE(wholeName(item));
    select.DestroyWindow();
    platform::WriteProfileString("Init", "ServicePack", "");
}

// ---- The analytics data dump ------------------------------------------------------------------------

TEST(VcaWords, EncodeAndFormatAsTheNotationsSay)
{
    using namespace vcadump;
    struct Enc
    {
        int notation;
        const char* text;
        std::uint32_t bytes;
    } enc[] = {
        {kFloat, "1", 0x3F800000},  {kFloat, "-2.5", 0xC0200000}, {kFloat, "0.1", 0x3DCCCCCC},
        {kFloat, "0", 0},           {kUnsigned, "-12", 12},       {kSigned, "-1", 0xFFFFFFFF},
        {kHex, "123", 0x00000123},  {kHex, "AABBCCDDEE", 0xBBCCDDEE}, {kHex, "", 0},
        {kSigned, "", 0},           {kUnsigned, "x5", 0},
    };
    for (const Enc& e : enc) {
        const Word w = EncodeWord(e.notation, e.text);
        const std::uint32_t got = std::uint32_t(w[0]) << 24 | std::uint32_t(w[1]) << 16 | std::uint32_t(w[2]) << 8 | w[3];
        EXPECT_EQ(got, e.bytes) << e.notation << " " << e.text;
    }
    const Word ones{0xFF, 0xFF, 0xFF, 0xFF};
    EXPECT_EQ(FormatWord(kUnsigned, ones), CString("4294967295"));
    EXPECT_EQ(FormatWord(kSigned, ones), CString("-1"));
    EXPECT_EQ(FormatWord(kHex, ones), CString("ffffffff"));
    EXPECT_EQ(FormatWord(kFloat, ones), CString("Not Computable"));
    EXPECT_EQ(ConvertHexText("3F800000"), CString("1.0000000e+000"));
    EXPECT_EQ(ConvertHexText("00000000"), CString("Not Computable"));
    EXPECT_EQ(ConvertHexText("3F8"), CString("Invalid Size"));
    EXPECT_EQ(ConvertHexText("C0200000"), CString("-2.5000000e+000"));
}

namespace {

class DataDump : public ::testing::Test
{
protected:
    DataDump() : scope(clock) {}
    void SetUp() override
    {
        ClearRecordedMessageDialogs();
        app.m_pDeviceSession = &session;
        side.Queue().SetLinkProbe([] { return true; });
        responder = std::make_unique<sim::ResponderPump>(side.Queue(), dome);
        clock.Attach(responder.get());
        dome.AddSubComponent(1, component(888, 0x01000000, "Panel"));
        dome.AddSubComponent(2, component(801, 0x01000000, "VCA"));
        Bytes answer(32, 0);
        answer[0] = 0x3F, answer[1] = 0x80;  // word 0: 1.0
        for (int i = 4; i < 8; ++i)
            answer[std::size_t(i)] = 0xFF;   // word 1: all ones
        dome.SetVCAAnswer(answer);
        testsupport::SetConnectedIdentity(session, 3, "Tn_26DN");
        log = CString(dir.path().toUtf8().constData()) + "/dump.csv";
    }
    void TearDown() override
    {
        if (dlg.m_hWnd)
            dlg.DestroyWindow();
        pump();
        clock.Attach(nullptr);
        responder.reset();
        side.Queue().SetLinkProbe(nullptr);
    }
    void Send()
    {
        dlg.OnSend();
        ASSERT_TRUE(testsupport::PumpUntil(pump, [&] { return !dlg.IsRunning(); }));
    }
    std::string File()
    {
        QFile f(log.ToQString());
        return f.open(QIODevice::ReadOnly) ? f.readAll().toStdString() : std::string();
    }

    QTemporaryDir dir;
    CString log;
    CZentaQVApp app;
    sim::SettlingClock clock;
    platform::ScopedClock scope;
    sim::TarnDevice dome;
    CDeviceSide side{testsupport::RigOptions(app)};
    CDeviceSession& session = side.Session();
    std::unique_ptr<sim::ResponderPump> responder;
    CTarnVCADataDumpDlg dlg;
};

} // namespace

TEST_F(DataDump, ASendExchangesTheWordsWithTheAnalyticsBoardAndLogsTheRows)
{
    ASSERT_TRUE(dlg.Create(IDD_VCA_DATA_DUMP, nullptr));
    EXPECT_TRUE(dlg.AnalyticsBoardFound());
    EXPECT_EQ(dome.SelectedComponent(), 2);
    dlg.UploadType(0)->SelectByItemData(vcadump::kFloat);
    dlg.UploadField(0)->SetText("-2.5");
    dlg.UploadField(1)->SetText("1A");
    dlg.DisplayType(0)->SelectByItemData(vcadump::kFloat);
    dlg.DisplayType(1)->SelectByItemData(vcadump::kSigned);
    dlg.FileNameField()->SetText(log.c_str());
    dlg.RepeatField().SetInt(2);
    Send();

    const auto requests = dome.VCARequests();
    ASSERT_EQ(requests.size(), 2u);
    Bytes expected(32, 0);
    expected[0] = 0xC0, expected[1] = 0x20, expected[7] = 0x1A;
    EXPECT_EQ(requests[0].payload, expected);
    // Newest on top: rows 1 and 0 below them the "*" row.
    ASSERT_EQ(dlg.UpperList().GetItemCount(), 3);
    EXPECT_EQ(dlg.UpperList().GetItemText(0, 0), CString("1"));
    EXPECT_EQ(dlg.UpperList().GetItemText(2, 0), CString("*"));
    EXPECT_EQ(dlg.UpperList().GetItemText(2, 1), CString("-2.5"));
    EXPECT_EQ(dlg.UpperList().GetItemText(0, 1), CString("1.0000000e+000"));
    EXPECT_EQ(dlg.UpperList().GetItemText(0, 2), CString("-1"));
    EXPECT_EQ(dlg.LowerList().GetItemText(2, 1), CString("00"));
    GetWindowOuterWidget(dlg.m_hWnd)->grab().save(QStringLiteral(VIMCO_SHOT_DIR "/shell_vca_data_dump.png"));
    CString remaining = dlg.RemainingLabel().GetLabelText();
    EXPECT_EQ(remaining, CString("0"));

    const std::string header = "KORVO Security Systems\r\n\r\n";
    const std::string first = File();
    EXPECT_EQ(first.rfind(header, 0), 0u) << first;
    EXPECT_NE(first.find("Data Dump Log\r\n\r\nCount,Download Words\r\n\r\n*,-2.5,1A,00,00,00,00,00,00,\r\n"), std::string::npos) << first;
    EXPECT_NE(first.find("0,1.0000000e+000,-1,00000000,00000000,00000000,00000000,00000000,00000000,\r\n1,"), std::string::npos)
        << first;

    // The same file again: the run is appended without a header, its rows numbered from 0.
    dlg.RepeatField().SetInt(1);
    Send();
    const std::string second = File();
    EXPECT_EQ(second.rfind(first, 0), 0u);
    EXPECT_EQ(second.substr(first.size()).rfind("\r\n*,", 0), 0u) << second.substr(first.size());
    EXPECT_NE(second.substr(first.size()).find("\r\n0,"), std::string::npos);

    // Close goes back to the main controller.
    dlg.OnCloseButton();
    EXPECT_EQ(dlg.ModalResult(), IDOK);
    EXPECT_EQ(dome.SelectedComponent(), 0);
    EXPECT_FALSE(dlg.LogFileOpen());
}

namespace {

// The test clock, but a long pause (of at least a second) lasts in real time until the clock is
// notified, so a test can see whether something ends it. Time does not pass meanwhile.
class PausingClock : public sim::SettlingClock
{
public:
    void WaitNotified(DWORD ms) override
    {
        if (ms < 1000) {
            sim::SettlingClock::WaitNotified(ms);
            return;
        }
        ++longPauses;
        std::unique_lock lock(m_mutex);
        m_woken.wait_for(lock, std::chrono::milliseconds(20), [this] { return m_notified; });
        m_notified = false;
    }
    void Notify() override
    {
        {
            std::lock_guard lock(m_mutex);
            m_notified = true;
        }
        m_woken.notify_all();
        sim::SettlingClock::Notify();
    }
    std::atomic<int> longPauses{0};

private:
    std::mutex m_mutex;
    std::condition_variable m_woken;
    bool m_notified = false;
};

} // namespace

TEST_F(DataDump, StopEndsTheLongPauseBetweenCyclesAtOnce)
{
    PausingClock pausing;
    pausing.Attach(responder.get());
    platform::SetClock(&pausing);
    ASSERT_TRUE(dlg.Create(IDD_VCA_DATA_DUMP, nullptr));
    dlg.FileNameField()->SetText(log.c_str());
    dlg.RepeatField().SetInt(3);
    dlg.DelayField().SetInt(10000);
    dlg.OnSend();
    // The first cycle is done and its ten-second pause has begun.
    const bool pausing10s = testsupport::PumpUntil(pump, [&] { return pausing.longPauses.load() > 0; }, 20000);
    dlg.OnStop();
    const bool ended = testsupport::PumpUntil(pump, [&] { return !dlg.IsRunning(); }, 20000);
    platform::SetClock(&clock);
    pausing.Attach(nullptr);
    ASSERT_TRUE(pausing10s);
    ASSERT_TRUE(ended);
    EXPECT_EQ(dome.VCARequests().size(), 1u) << "no cycle after the Stop";
    EXPECT_EQ(dlg.RemainingLabel().GetLabelText(), CString("0"));
    // Closing waits for nothing more: the run's thread has ended.
    const unsigned long long slept = clock.Slept();
    dlg.OnCloseButton();
    EXPECT_EQ(dlg.ModalResult(), IDOK);
    EXPECT_LT(clock.Slept() - slept, 1000u);
}

TEST_F(DataDump, AnExistingLogIsAppendedToAndFieldsAreQuotedWhereNeeded)
{
    {
        QFile f(log.ToQString());
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("an earlier run\r\n");
    }
    ASSERT_TRUE(dlg.Create(IDD_VCA_DATA_DUMP, nullptr));
    dlg.FileNameField()->SetText(log.c_str());
    dlg.UploadType(2)->SelectByItemData(vcadump::kSigned);
    dlg.UploadField(2)->SetText("1,5");
    dlg.UploadField(3)->SetText("a\"b");
    Send();
    const std::string text = File();
    EXPECT_EQ(text.rfind("an earlier run\r\n", 0), 0u) << text;
    EXPECT_EQ(text.find("KORVO Security Systems"), std::string::npos) << "the header goes only into a new file";
    EXPECT_NE(text.find("\r\n*,00,00,\"1,5\",\"a\"\"b\",00,00,00,00,\r\n0,"), std::string::npos) << text;
}

// A log that cannot be opened: a folder that is not there, a folder, a device, and a pipe (which
// a plain open would wait on until something read it, holding the run). Each is refused at once,
// reported, and the run goes on without a log.
TEST_F(DataDump, ALogThatCannotBeOpenedIsReportedAndTheRunGoesOn)
{
    std::vector<CString> lines;
    app.SetStatusSink([&](const CString& line) { lines.push_back(line); });
    const std::string folder = dir.path().toUtf8().constData();
    testsupport::FifoGuard pipe(folder + "/pipe.csv");
    ASSERT_TRUE(pipe.Made());
    const std::string fifo = pipe.Path();
    struct Case
    {
        std::string path;
        const char* why;
    } cases[] = {
        {folder + "/no such folder/dump.csv", "No such file or directory"},
        {folder, "Is a directory"},
        {"/dev/null", "Invalid argument"},
        {fifo, "Invalid argument"},
    };
    ASSERT_TRUE(dlg.Create(IDD_VCA_DATA_DUMP, nullptr));
    int runs = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        lines.clear();
        dlg.FileNameField()->SetText(c.path.c_str());
        // The open comes back by itself: nothing reads the pipe.
        EXPECT_TRUE(pipe.ReturnsByItself([&] { dlg.OnSend(); }));
        ASSERT_TRUE(testsupport::PumpUntil(pump, [&] { return !dlg.IsRunning(); }));
        pump();
        ++runs;
        EXPECT_FALSE(dlg.LogFileOpen());
        EXPECT_EQ(dlg.UpperList().GetItemCount(), 2 * runs) << "each run: the \"*\" row and the reply";
        bool told = false;
        for (const CString& line : lines)
            told = told || (line.Find("could not be opened") >= 0 && line.Find(c.path.c_str()) >= 0 && line.Find(c.why) >= 0);
        EXPECT_TRUE(told);
    }
    EXPECT_EQ(dome.VCARequests().size(), std::size(cases)) << "every run went on";
    app.SetStatusSink(nullptr);
}

TEST_F(DataDump, AShortReplyGivesNoRowOfInventedZeros)
{
    std::vector<CString> lines;
    app.SetStatusSink([&](const CString& line) { lines.push_back(line); });
    dome.SetVCAAnswer(Bytes(8, 0x11));
    ASSERT_TRUE(dlg.Create(IDD_VCA_DATA_DUMP, nullptr));
    dlg.FileNameField()->SetText(log.c_str());
    Send();
    pump();
    EXPECT_EQ(dome.VCARequests().size(), 1u);
    EXPECT_EQ(dlg.UpperList().GetItemCount(), 1) << "only the \"*\" row";
    EXPECT_EQ(File().find("\r\n0,"), std::string::npos);
    bool told = false;
    for (const CString& line : lines)
        told = told || line.Find("a reply of 8 bytes") >= 0;
    EXPECT_TRUE(told);
    app.SetStatusSink(nullptr);
}

TEST_F(DataDump, WithoutTheAnalyticsBoardOrADeviceNothingIsSent)
{
    sim::TarnDevice::SubComponent none = component(888, 0x01000000, "Panel");
    dome.AddSubComponent(2, none);
    ASSERT_TRUE(dlg.Create(IDD_VCA_DATA_DUMP, nullptr));
    EXPECT_FALSE(dlg.AnalyticsBoardFound());
    dlg.OnSend();
    EXPECT_TRUE(dome.VCARequests().empty());
    dlg.HexField()->SetText("3F800000");
    dlg.OnConvert();
    CString value;
    dlg.FloatField().GetEditText(value);
    EXPECT_EQ(value, CString("1.0000000e+000"));
}
