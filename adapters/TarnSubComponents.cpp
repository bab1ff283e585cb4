// The Tarn adapter's sub-component walk for the service pack, the service-pack package reader and
// the boot-loader operations of one sub-component's upload.
#include "adapters/TarnAdapter.h"

#include "adapters/DeviceEventSink.h"
#include "device-link/AppServices.h"
#include "platform/Clock.h"
#include "platform/LocalTime.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <system_error>
#include <vector>

namespace {

constexpr UINT IDS_CHECKING_SUBCOMPONENT = 2464;
constexpr UINT IDS_RECOVERED = 2465;
constexpr UINT IDS_DEVICE_VERSION = 2328;
constexpr UINT IDS_ERASING = 2369;
constexpr UINT IDS_ERASING_COMPLETE = 2370;
constexpr UINT IDS_ERASING_FAILED = 2371;
constexpr const char* kNoVersion = "00.00.00.00";
// The pause after selecting a sub-component, before its registers are read.
constexpr DWORD kSelectSettleMs = 100;
constexpr const char* kPanelName = "IP-Panel";
// Larger files are no sub-component images.
constexpr std::uintmax_t kMaxImageSize = 64u * 1024 * 1024;

CString textOf(UINT id, const char* fallback)
{
    CString text = LoadStringById(id);
    return text.IsEmpty() ? CString(fallback) : text;
}

CString stamped(const CString& line)
{
    SYSTEMTIME now;
    GetLocalTime(&now);
    CString text;
    text.Format("[%02d:%02d:%02d]", now.wHour, now.wMinute, now.wSecond);
    return text + line;
}

// snprintf cuts a longer text to size - 1 characters and still terminates it, so a 20-byte field
// keeps at most 19 characters and is not overrun.
void copyField(char* field, int size, const CString& text) { std::snprintf(field, std::size_t(size), "%s", text.c_str()); }

bool readFile(const CString& path, std::vector<BYTE>& bytes)
{
    std::error_code ec;
    const std::uintmax_t size = std::filesystem::file_size(path.c_str(), ec);
    if (ec || size > kMaxImageSize)
        return false;
    std::ifstream file(path.c_str(), std::ios::binary);
    if (!file)
        return false;
    bytes.resize(std::size_t(size));
    // An empty file counts as read and leaves bytes empty; a file that yields fewer bytes than its
    // stated size fails.
    return size == 0 || bool(file.read(reinterpret_cast<char*>(bytes.data()), std::streamsize(size)));
}

std::string lower(std::string text)
{
    for (char& c : text)
        c = char(std::tolower(static_cast<unsigned char>(c)));
    return text;
}

// The regular files of a folder whose name ends in the pattern's extension (any letter case), in
// name order.
std::vector<std::string> filesMatching(const CString& folder, const char* pattern)
{
    std::vector<std::string> out;
    std::string ext = pattern ? pattern : "";
    // Just the text after the star is kept: "*.Dez" becomes ".Dez", then ".dez" below. A null
    // pattern leaves it empty, and then every regular file matches.
    if (const std::size_t star = ext.find('*'); star != std::string::npos)
        ext = ext.substr(star + 1);
    ext = lower(ext);
    std::error_code ec;
    std::filesystem::directory_iterator it(folder.c_str(), ec);
    if (ec)
        return out;
    for (const auto& entry : it) {
        std::error_code typeError;
        if (!entry.is_regular_file(typeError))
            continue;
        const std::string name = entry.path().filename().string();
        // The name must be longer than the extension, so a file called just ".img" is skipped and
        // the start given to substr cannot wrap below zero.
        if (name.size() > ext.size() && lower(name.substr(name.size() - ext.size())) == ext)
            out.push_back(entry.path().string());
    }
    std::sort(out.begin(), out.end());
    return out;
}

} // namespace

void CTarnAdapter::ReadSelectedComponent(int number, CTarnComponentState& state)
{
    // Starting from a blank state means a failed read below leaves a defined value: code 0, which
    // no image fits, or parameter 0.
    state = CTarnComponentState{};
    state.Number = number;
    char name[kComponentNameChars] = {};
    if (GetComponentName(name, int(sizeof name)) && name[0] != '\0') {
        copyField(state.Name, int(sizeof state.Name), name);
    } else {
        CString generated;
        generated.Format("Sub Component - %d", number);
        copyField(state.Name, int(sizeof state.Name), generated);
    }
    int code = 0;
    if (Get(TarnRow("HardwareCode"), &code))
        state.Code = code;
    CString version;
    // The name has to be settled first because it decides which version request is used; a failed
    // request stores all zeros, which IsEmptyTarnVersion takes as no version.
    const bool panel = CString(state.Name) == kPanelName;
    if (!(panel ? GetPanelVersion(version) : GetFirmwareVersion(version)))
        version = kNoVersion;
    copyField(state.Version, int(sizeof state.Version), version);
    int parameter = 0;
    if (Get(TarnRow("ComponentParameter"), &parameter))
        state.Parameter = parameter;
}

// Rebuilds the table from the dome, so it has to run before a package folder is read: Clear also
// drops matched images and choices, and matching needs the slots filled here.
bool CTarnAdapter::ReadSubComponents()
{
    if (!m_pComponents)
        return false;
    TarnSubComponentTable& table = *m_pComponents;
    table.Clear();
    CProgressNotifier progress(Services());
    progress.SetRange(TarnSubComponentTable::kMaxComponents);
    progress.Show(true);
    int count = 0;
    // A dome that accepts every number must not run the walk past the table.
    for (int n = 1; n <= TarnSubComponentTable::kMaxComponents; ++n) {
        // Numbers are tried from 1 upwards and the first refused one ends the walk. If 1 to 3 are
        // accepted and 4 is refused, slots 0 to 2 hold numbers 1 to 3 and Count is 3.
        if (!SelectSubComponent(n))
            break;
        PauseKeepingAlive(kSelectSettleMs);
        CTarnComponentState state;
        ReadSelectedComponent(n, state);
        Services().PostStatusLine(stamped(textOf(IDS_CHECKING_SUBCOMPONENT, "Checking  For  SubComponent :") + " " + state.Name));
        Services().PostStatusLine(stamped(textOf(IDS_RECOVERED, "Recovered :") + state.Name + " ," +
                               textOf(IDS_DEVICE_VERSION, "Device Version") + " " + state.Version));
        table.States[count++] = state;
        table.Count = count;
        progress.Step();
    }
    table.Count = count;
    // The walk leaves the last sub-component selected; every later identity, log or settings
    // request must reach the main controller again.
    SelectSubComponent(0);
    progress.Show(false);
    return count != 0;
}

bool CTarnAdapter::MatchServicePackEntry(const CTarnSubComponentInfo& entry)
{
    return m_pComponents && m_pComponents->Match(entry);
}

bool CTarnAdapter::IsValidPackageFile(const CString& path) const
{
    // With the checks switched off the file is not opened here; ReadImageInfo still has to parse
    // its header and find a slot for it.
    if (!FirmwareChecksEnabled())
        return true;
    std::vector<BYTE> bytes;
    return readFile(path, bytes) && tarnpack::HasValidSignature(bytes);
}

bool CTarnAdapter::ReadImageInfo(const CString& path, const char* pattern)
{
    std::vector<BYTE> bytes;
    if (!readFile(path, bytes))
        return false;
    CTarnSubComponentInfo record;
    record.Path = path;
    const bool imgOrder = pattern && lower(pattern) == "*.img";
    if (!tarnpack::ParseHeader(bytes, imgOrder, record))
        return false;
    return MatchServicePackEntry(record);
}

int CTarnAdapter::CountPackageFiles(const CString& folder, const char* pattern)
{
    int count = 0;
    for (const std::string& file : filesMatching(folder, pattern)) {
        const CString path(file.c_str());
        // Counting has a side effect: ReadImageInfo stores a fitting image in the table. The
        // signature test comes first, so a file it rejects does not get there.
        if (IsValidPackageFile(path) && ReadImageInfo(path, pattern))
            ++count;
    }
    return count;
}

bool CTarnAdapter::HasFirmwareFiles(const CString& folder)
{
    int total = 0;
    // All three patterns are walked even after a hit, because counting is also what loads the
    // images into the table; stopping early would lose the later ones.
    for (const char* pattern : {"*.Dez", "*.fw", "*.img"})
        total += CountPackageFiles(folder, pattern);
    return total != 0;
}

bool CTarnAdapter::PrepareUpload(int blockSize, int blockCount, int component)
{
    if (!m_pComponents || component < 0 || component >= m_pComponents->ValidCount())
        return false;
    const CTarnComponentState& state = m_pComponents->States[component];
    const CTarnSubComponentInfo& image = m_pComponents->Entries[component];
    // component is a slot index, while the dome is addressed by the number kept in the slot; the
    // two differ already after the walk, where slot 0 holds number 1.
    const int number = state.Number;
    const bool dialog = sink().MainDialogExists();
    auto log = [&](UINT id, const char* fallback) {
        if (dialog)
            sink().AddStatusLine(stamped(textOf(id, fallback)));
    };

    if (!SelectSubComponent(number))
        return false;
    log(IDS_ERASING, "Erasing ....");
    bool ok = true;
    // Sector bounds of 0 and 0 select the erase-all command. Otherwise both ends are included: 2
    // to 4 erases sectors 2, 3 and 4, waiting for the loader after each.
    if (image.FirstSector == 0 && image.LastSector == 0) {
        // The erase-all command has no answer; the loader's status polls tell when it is done.
        ok = SendEraseCommand();
        if (ok) {
            IConnectionSettings* connection = Services().Connection();
            // Bits 8 to 15 of the hardware code decide first: 0x0512 gives 5 and takes this wait
            // whatever the connection. Other codes pause only on a serial line; otherwise polling
            // starts at once.
            if (((state.Code >> 8) & 0xFF) == 5)
                Sleep(kEraseWaitLongMs);
            else if (connection && connection->GetConnectionMode() == IConnectionSettings::kModeSerial)
                Sleep(kEraseWaitSerialMs);
            ok = WaitLoaderReady(number);
        }
    } else {
        for (int sector = image.FirstSector; ok && sector <= image.LastSector; ++sector)
            ok = EraseSector(sector) && WaitLoaderReady(number);
    }
    if (!ok) {
        log(IDS_ERASING_FAILED, "Erasing failed.");
        return false;
    }
    log(IDS_ERASING_COMPLETE, "Erasing complete.");
    // Reached only after a successful erase; the chain sends load address, block size and block
    // count in that order and stops at the first one that fails.
    return SetLoadAddress(DWORD(image.LoadAddress)) && SetUploadBlockSize(blockSize) && SetUploadBlockCount(blockCount);
}

bool CTarnAdapter::SelectComponent(int, int, int component)
{
    if (!m_pComponents || component < 0 || component >= m_pComponents->ValidCount())
        return false;
    SelectSubComponent(m_pComponents->States[component].Number);
    Sleep(kSelectComponentWaitMs);
    return true;
}

// Selects the sub-component again before each poll and gives up after kLoaderReadyPolls tries, so
// a loader that stays busy costs at least that many pauses of kLoaderPollPauseMs.
bool CTarnAdapter::WaitLoaderReady(int number)
{
    for (int i = 0; i < kLoaderReadyPolls; ++i) {
        SelectSubComponent(number);
        bool failed = false;
        if (IsLoaderReady(&failed))
            return true;
        Sleep(kLoaderPollPauseMs);
    }
    return false;
}
