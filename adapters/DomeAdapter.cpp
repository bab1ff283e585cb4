#include "adapters/DomeAdapter.h"

#include "device-link/AppServices.h"
#include "device-link/MessageQueue.h"
#include "platform/File.h"

#include <algorithm>
#include <cctype>
#include <climits>
#include <cstring>

namespace {

constexpr int kSystemGroup = RegisterGroup::System;
constexpr int kCameraGroup = RegisterGroup::Camera;
constexpr int kPtzGroup = RegisterGroup::Ptz;
constexpr int kAlarmGroup = RegisterGroup::Alarm;

constexpr UINT IDS_ALARM = 113;
constexpr UINT IDS_ON = 859;
constexpr UINT IDS_OFF = 860;

// Offsets within an alarm input's register block (base 0x100 + 16 x input, group 0xA0).
constexpr int kAlarmInputSetting = 1;
constexpr int kAlarmGotoOffset = 3;
constexpr int kAlarmOSDOffset = 4;
constexpr int kAlarmTransmitOffset = 5;
constexpr int kAlarmTrackOffset = 6;
constexpr int kAlarmTriggerOffset = 7;
// Offsets within a scene or sector block.
constexpr int kTitleOffset = 2;
constexpr int kInTourOffset = 0x0B;
constexpr int kBlankingOffset = 1;

const char kImageMarker[] = "FEEDBEEF";

CString textOf(UINT id, const char* fallback)
{
    CString text = LoadStringById(id);
    return text.IsEmpty() ? CString(fallback) : text;
}

// Without a sink from the shell: lines to the status log, nothing else.
class DefaultSink : public IDomeEventSink
{
public:
    explicit DefaultSink(const CServices& services) : m_services(services) {}
    bool MainDialogExists() override { return m_services.HasMainDialog(); }
    void AddStatusLine(const CString& line) override { m_services.PostStatusLine(line); }
    void ShowAlarmState(bool) override {}
    void StoreAlarmState(int, BYTE) override {}
    void StoreAlarmOutput(int) override {}

private:
    CServices m_services;
};


bool validScene(int scene) { return scene >= 0 && scene < CDomeAdapter::kScenes; }
bool validSector(int sector) { return sector >= 0 && sector < CDomeAdapter::kSectors; }
bool validInput(int input) { return input >= 0 && input < CDomeAdapter::kAlarmInputs; }

int sceneReg(int scene, int offset) { return CDomeAdapter::kRegSceneBase + 16 * scene + offset; }
int sectorReg(int sector, int offset) { return CDomeAdapter::kRegSectorBase + 16 * sector + offset; }
int alarmReg(int input, int offset) { return CDomeAdapter::kRegAlarmInputBase + 16 * input + offset; }

} // namespace


const DomeAlarmRegisterInfo kDomeAlarmRegisters[] = {
    {"AlarmInput", kAlarmInputSetting, &CDomeAdapter::SetAlarmInput, &CDomeAdapter::GetAlarmInput},
    {"AlarmGoto", kAlarmGotoOffset, &CDomeAdapter::SetAlarmGoto, &CDomeAdapter::GetAlarmGoto},
    {"AlarmOSD", kAlarmOSDOffset, &CDomeAdapter::SetAlarmOSD, &CDomeAdapter::GetAlarmOSD},
    {"AlarmTransmit", kAlarmTransmitOffset, &CDomeAdapter::SetAlarmTransmit, &CDomeAdapter::GetAlarmTransmit},
    {"AlarmTrack", kAlarmTrackOffset, &CDomeAdapter::SetAlarmTrack, &CDomeAdapter::GetAlarmTrack},
};
const int kDomeAlarmRegisterCount = int(sizeof kDomeAlarmRegisters / sizeof kDomeAlarmRegisters[0]);

CDomeAdapter::CDomeAdapter(CMessageQueue* queue)
    : CAppAdapter(queue), m_pDefaultSink(std::make_unique<DefaultSink>(Services()))
{
}

CDomeAdapter::~CDomeAdapter() = default;

IDomeEventSink* CDomeAdapter::sink() { return m_pSink ? m_pSink : m_pDefaultSink.get(); }

// --- Plain settings --------------------------------------------------------------------------------

// Each setting's register is its row of the register table.
#define DOME_REGISTER(Name)                                                                              \
    bool CDomeAdapter::Set##Name(int value)                                                              \
    {                                                                                                    \
        constexpr const RegisterInfo& row = RegisterRow(kDomeRegisters, #Name);                          \
        return WriteRegister(row.reg, row.group, value);                                                 \
    }                                                                                                    \
    bool CDomeAdapter::Get##Name(int* value)                                                             \
    {                                                                                                    \
        constexpr const RegisterInfo& row = RegisterRow(kDomeRegisters, #Name);                          \
        return ReadRegister(row.reg, row.group, value);                                                  \
    }

DOME_REGISTER(WhiteBalance)
DOME_REGISTER(GainControl)
DOME_REGISTER(MaxGainLevel)
DOME_REGISTER(Sharpness)
DOME_REGISTER(SyncMode)
DOME_REGISTER(LineLockDelay)
DOME_REGISTER(NightMode)
DOME_REGISTER(NightModeThreshold)
DOME_REGISTER(NightModeColor)
DOME_REGISTER(Stabilization)
DOME_REGISTER(BackLightComp)
DOME_REGISTER(AutoFocus)
DOME_REGISTER(AutoIris)
DOME_REGISTER(AutoIrisLevel)
DOME_REGISTER(IrisSpeed)
DOME_REGISTER(FocusSpeed)
DOME_REGISTER(MaxZoomSpeed)
DOME_REGISTER(DigitalZoom)
DOME_REGISTER(ZoomPolarity)
DOME_REGISTER(FocusPolarity)
DOME_REGISTER(IrisPolarity)
DOME_REGISTER(AutoPanSpeed)
DOME_REGISTER(TourPeriod)
DOME_REGISTER(PTZFixedSpeed)
DOME_REGISTER(Inactivity)
DOME_REGISTER(InactivityPeriod)
DOME_REGISTER(Swivex)
DOME_REGISTER(Tracker)
DOME_REGISTER(TrackerCommunication)
DOME_REGISTER(CameraHeight)
DOME_REGISTER(TitleOSD)
DOME_REGISTER(CameraOSD)
DOME_REGISTER(Language)
DOME_REGISTER(DisplayPosition)
DOME_REGISTER(OSDBrightness)
DOME_REGISTER(AlarmPeriod)
DOME_REGISTER(AlarmTrackerPeriod)
DOME_REGISTER(Password)
DOME_REGISTER(Address)
DOME_REGISTER(BaudRate)

#undef DOME_REGISTER

bool CDomeAdapter::SetShutter(int value)
{
    if (value == 0)
        return WriteRegister(kRegShutterAuto, kCameraGroup, kShutterAutoValue);
    return WriteRegister(kRegShutter, kCameraGroup, value);
}

bool CDomeAdapter::GetShutter(int* value)
{
    int automatic = 0;
    if (ReadRegister(kRegShutterAuto, kCameraGroup, &automatic) && automatic == kShutterAutoValue) {
        if (value)
            *value = 0;
        return true;
    }
    return ReadRegister(kRegShutter, kCameraGroup, value);
}

// --- Scenes and sectors ------------------------------------------------------------------------------

bool CDomeAdapter::sendText(int reg, int group, const char* text)
{
    if (!m_pQueue)
        return false;
    BYTE request[kRegisterBufferSize];
    const int length = BuildTextRequest(reg, RequestType::Write, text, request);
    return m_pQueue->Send(group, request, length);
}

bool CDomeAdapter::SetSceneTitle(int scene, const char* text)
{
    return validScene(scene) && sendText(sceneReg(scene, kTitleOffset), kPtzGroup, text);
}

bool CDomeAdapter::GetSceneTitle(int scene, char* buffer)
{
    if (!validScene(scene)) {
        if (buffer)
            buffer[0] = '\0';
        return false;
    }
    return ReadText(sceneReg(scene, kTitleOffset), kPtzGroup, buffer, kTitleSize);
}

bool CDomeAdapter::SetSceneInTour(int scene, int value)
{
    return validScene(scene) && WriteRegister(sceneReg(scene, kInTourOffset), kPtzGroup, value);
}

bool CDomeAdapter::GetSceneInTour(int scene, int* value)
{
    return validScene(scene) && ReadRegister(sceneReg(scene, kInTourOffset), kPtzGroup, value);
}

bool CDomeAdapter::SetSectorTitle(int sector, const char* text)
{
    return validSector(sector) && sendText(sectorReg(sector, kTitleOffset), kPtzGroup, text);
}

bool CDomeAdapter::GetSectorTitle(int sector, char* buffer)
{
    if (!validSector(sector)) {
        if (buffer)
            buffer[0] = '\0';
        return false;
    }
    return ReadText(sectorReg(sector, kTitleOffset), kPtzGroup, buffer, kTitleSize);
}

bool CDomeAdapter::SetSectorBlanking(int sector, int value)
{
    return validSector(sector) && WriteRegister(sectorReg(sector, kBlankingOffset), kPtzGroup, value);
}

bool CDomeAdapter::GetSectorBlanking(int sector, int* value)
{
    return validSector(sector) && ReadRegister(sectorReg(sector, kBlankingOffset), kPtzGroup, value);
}

// --- Alarm inputs and output ---------------------------------------------------------------------------

#define DOME_ALARM_REGISTER(Name, offset)                                                                \
    bool CDomeAdapter::Set##Name(int input, int value)                                                   \
    {                                                                                                    \
        return validInput(input) && WriteRegister(alarmReg(input, offset), kAlarmGroup, value);          \
    }                                                                                                    \
    bool CDomeAdapter::Get##Name(int input, int* value)                                                  \
    {                                                                                                    \
        return validInput(input) && ReadRegister(alarmReg(input, offset), kAlarmGroup, value);           \
    }

DOME_ALARM_REGISTER(AlarmInput, kAlarmInputSetting)
DOME_ALARM_REGISTER(AlarmGoto, kAlarmGotoOffset)
DOME_ALARM_REGISTER(AlarmOSD, kAlarmOSDOffset)
DOME_ALARM_REGISTER(AlarmTransmit, kAlarmTransmitOffset)
DOME_ALARM_REGISTER(AlarmTrack, kAlarmTrackOffset)

#undef DOME_ALARM_REGISTER

bool CDomeAdapter::SetAlarmTrigger(int value)
{
    bool ok = true;
    for (int i = 0; i < kAlarmInputs; ++i)
        ok = WriteRegister(alarmReg(i, kAlarmTriggerOffset), kAlarmGroup, (value >> i) & 1) && ok;
    return ok;
}

bool CDomeAdapter::GetAlarmTrigger(int* value)
{
    int packed = 0;
    bool ok = true;
    for (int i = 0; i < kAlarmInputs; ++i) {
        int flag = 0;
        const bool read = ReadRegister(alarmReg(i, kAlarmTriggerOffset), kAlarmGroup, &flag);
        // A failed read stops the packing of later flags, not the later reads.
        ok = ok && read;
        if (ok)
            packed |= flag << i;
    }
    if (value)
        *value = packed;
    return ok;
}

bool CDomeAdapter::GetAlarmOutput(int* value) { return ReadRegister(kRegAlarmOutput, kAlarmGroup, value); }

// --- Menu and control commands ----------------------------------------------------------------------

bool CDomeAdapter::EnterMenu(int code) { return WriteRegister(kRegMenu, kSystemGroup, code, RequestType::Command); }

bool CDomeAdapter::sendControl(int reg, int group, int type, const BYTE* payload, int count)
{
    if (!sink()->MainDialogExists())
        return false;
    return SendData(reg, group, payload, count, type);
}

bool CDomeAdapter::SendControlCommand(int reg, int type, int value)
{
    const BYTE word[2] = {BYTE(value >> 8), BYTE(value)};
    const BYTE speed[3] = {BYTE(value >> 16), BYTE(value >> 8), BYTE(value)};
    switch (reg) {
    case kRegMotion:
        return type == RequestType::Command5 ? sendControl(reg, kPtzGroup, type, speed, 3)
                                             : sendControl(reg, kPtzGroup, type, word, 2);
    case kRegFocus:
    case kRegIris: return sendControl(reg, kCameraGroup, type, word, 2);
    default: return false;
    }
}

bool CDomeAdapter::SendPanTiltSpeed(int value) { return SendControlCommand(kRegMotion, RequestType::Command5, value); }

bool CDomeAdapter::SendMotionCommand(int value)
{
    return SendControlCommand(kRegMotion, RequestType::StatusRead, value);
}

bool CDomeAdapter::SendLensCommand(int value, int lens)
{
    switch (lens) {
    case 1: return SendControlCommand(kRegFocus, RequestType::StatusRead, value);
    case 2: return SendControlCommand(kRegMotion, RequestType::StatusRead, value);
    case 3: return SendControlCommand(kRegIris, RequestType::StatusRead, value);
    default: return false;
    }
}

int CDomeAdapter::AuxCode(int function, int number)
{
    return 0x70000 | (function << 8) | ((number >> 7) << 12) | (number & 0x7F);
}

bool CDomeAdapter::SendAuxCommand(int function, int number) { return SendAuxCode(AuxCode(function, number)); }

bool CDomeAdapter::SendAuxCode(int code)
{
    if (!sink()->MainDialogExists())
        return false;
    const BYTE bytes[3] = {BYTE(code >> 16), BYTE(code >> 8), BYTE(code)};
    return SendData(kRegAux, kSystemGroup, bytes, 3, RequestType::Command);
}

// --- Firmware ----------------------------------------------------------------------------------------

bool CDomeAdapter::IsValidFirmwareFile(const CString& path)
{
    CFile file;
    if (!file.Open(path, CFile::modeRead | CFile::typeBinary))
        return false;
    char marker[8] = {};
    UINT read = 0;
    if (file.Seek(kImageMarkerOffset, CFile::begin) == kImageMarkerOffset)
        read = file.Read(marker, sizeof marker);
    file.Close();
    return read == sizeof marker && std::memcmp(marker, kImageMarker, sizeof marker) == 0;
}

int CDomeAdapter::GetImageNumber(const CString& path)
{
    const int slash = std::max(path.ReverseFind('\\'), path.ReverseFind('/'));
    const CString name = path.Mid(slash + 1);
    int end = name.ReverseFind('.');
    if (end < 0)
        end = name.GetLength();
    long long number = 0;
    bool any = false;
    for (int i = 1; i < end; ++i) {
        const unsigned char c = static_cast<unsigned char>(name[i]);
        if (!std::isxdigit(c))
            break;
        any = true;
        const int digit = std::isdigit(c) ? c - '0' : std::tolower(c) - 'a' + 10;
        // A name too long for an int counts as the highest image number, never as a low one.
        number = std::min<long long>(number * 16 + digit, INT_MAX);
    }
    return any ? int(number) : 0;
}

int CDomeAdapter::LowestImageNumber(int hardwareCode)
{
    switch (hardwareCode & ~1) {
    case 0x30: return 0x531;
    case 0x34:
    case 0x36:
    case 0x38: return 0x532;
    default: return -1;
    }
}

bool CDomeAdapter::IsFirmwareForDevice(const CString& path)
{
    if (!FirmwareChecksEnabled())
        return true;
    int hardware = 0;
    if (!ReadRegister(kRegHardwareCode, kSystemGroup, &hardware))
        return false;
    if ((hardware & 0xFF) == 0)
        return true;
    const int limit = LowestImageNumber(hardware);
    if (limit < 0)
        return true;
    return GetImageNumber(path) >= limit;
}

int CDomeAdapter::GetImageHeaderSize(const CString&) { return kImageHeaderSize; }

bool CDomeAdapter::PrepareUpload(int blockSize, int blockCount, int)
{
    const DWORD address = DWORD(Services().SettingInt("FirmwareAddress", kDefaultLoadAddress));
    SendEraseCommand();
    if (!WaitLoaderReady(0))
        return false;
    // The loader reports no result for these; a wrong value shows up at the verify.
    SetLoadAddress(address);
    SetUploadBlockSize(blockSize);
    SetUploadBlockCount(blockCount);
    return true;
}

int CDomeAdapter::GetBlockSize() { return Services().SettingInt("FirmwareBlock", kDefaultBlockSize); }

// --- Events --------------------------------------------------------------------------------------------

bool CDomeAdapter::OnDeviceMessage(const BYTE* data, int group, int length)
{
    if (!data || length < 2)
        return true;
    const int reg = (data[0] << 8) | data[1];
    // The transport's connected flag is what the queue's refusal rule reads.
    if (!m_pQueue || m_pQueue->IsRefused())
        return true;
    IDomeEventSink* s = sink();

    if (group == kAlarmGroup && (reg & 0x0F) == 0 && reg / 16 >= 16 && reg / 16 <= 19) {
        if (length < 5)
            return true;
        const int input = reg / 16 - 16;
        const int state = (data[3] << 8) | data[4];
        CString line = textOf(IDS_ALARM, "Alarm");
        line.AppendFormat("%d", input + 1);
        line += ": ";
        line += state != 0 ? textOf(IDS_ON, "On") : textOf(IDS_OFF, "Off");
        s->AddStatusLine(line);
        if (state != 0)
            s->ShowAlarmState(true);
        s->StoreAlarmState(input, state != 0 ? 1 : 0);
    } else if (group == kAlarmGroup && reg == kRegAlarmOutput) {
        if (length < 5)
            return true;
        s->StoreAlarmOutput((data[3] << 8) | data[4]);
    } else if (group == kSystemGroup && reg == kRegPassword) {
        // The dome announces a password change; the read keeps the link's view current, and the
        // value is neither kept nor shown.
        int ignored = 0;
        GetPassword(&ignored);
    }
    return true;
}
