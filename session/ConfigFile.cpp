#include "session/ConfigFile.h"

#include "device-link/AppServices.h"
#include "platform/Thread.h"
#include "session/DeviceRegistry.h"
#include "session/DeviceSession.h"
#include "session/ModelClasses.h"

#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

#include <algorithm>
#include <atomic>
#include <cstring>
#include <memory>

namespace {

// No configuration or migration file comes near this; a larger file is not one of ours, and
// reading it whole would only cost memory.
constexpr qint64 kMaxFileSize = 16 * 1024 * 1024;

constexpr int kVersionOffset = 40;

// Offsets of the configuration file header.
constexpr std::size_t kTextSize = 100;
constexpr std::size_t kMacSize = 20;

template <std::size_t N>
void copyText(char (&field)[N], const char* text)
{
    std::memset(field, 0, N);
    std::strncpy(field, text, N - 1);
}

// One text of a header: the same Windows-1252 bytes in the file and in the image.
template <std::size_t N>
void writeHeaderText(CConfigFileWriter& out, const char (&field)[N])
{
    char bytes[N];
    std::memcpy(bytes, field, N);
    configfile::TerminateText(bytes);
    out.Bytes(bytes, N);
}

template <std::size_t N>
bool readHeaderText(CConfigFileReader& in, char (&field)[N])
{
    if (!in.Bytes(field, N))
        return false;
    configfile::TerminateText(field);
    return true;
}

struct Identity
{
    std::int32_t deviceType = 0;
    std::int32_t videoStandard = 0;
    char model[kTextSize] = {};
    char serial[kTextSize] = {};
    char firmware[kTextSize] = {};
    char mac[kMacSize] = {};
};

void writeIdentity(CConfigFileWriter& out, const Identity& id)
{
    out.Int(id.deviceType);
    out.Int(id.videoStandard);
    writeHeaderText(out, id.model);
    writeHeaderText(out, id.serial);
    writeHeaderText(out, id.firmware);
    writeHeaderText(out, id.mac);
}

bool readIdentity(CConfigFileReader& in, Identity& id)
{
    return in.Int(id.deviceType) && in.Int(id.videoStandard) && readHeaderText(in, id.model) &&
           readHeaderText(in, id.serial) && readHeaderText(in, id.firmware) && readHeaderText(in, id.mac);
}

Identity identityOf(const ONLINE_IDENTITY& online)
{
    Identity id;
    id.deviceType = online.DeviceType;
    id.videoStandard = online.VideoStandard;
    std::memcpy(id.model, online.Model, kTextSize);
    std::memcpy(id.serial, online.Serial, kTextSize);
    std::memcpy(id.firmware, online.Firmware, kTextSize);
    std::memcpy(id.mac, online.MacAddress, kMacSize);
    return id;
}

// Text fields of the image may lack their zero (a device filled them); never read past them.
CString fieldText(const char* field, std::size_t size)
{
    std::size_t n = 0;
    while (n < size && field[n] != '\0')
        ++n;
    return CString(std::string(field, n));
}

bool isTarnType(int type) { return CConfigImage::IsTarnType(type); }

// The fixed cameras keep the live mode in record 0; a saved configuration carries it in the
// record of the mode it belongs to.
void storeLiveMode(CAMERA_SETTINGS_STRUCT& block, int deviceType, bool firstSeries)
{
    int mode = (deviceType == 9 || deviceType == 10) ? block.CurrentModeQuarn : block.CurrentMode;
    if (firstSeries)
        mode = 1;
    // The mode number comes from the device: only a stored mode's record may receive it.
    if (mode < 1 || mode >= kCameraModeRecords)
        return;
    block.Mode[mode] = block.Mode[0];
}

CString stringOr(UINT id, const char* fallback)
{
    CString text = LoadStringById(id);
    return text.IsEmpty() ? CString(fallback) : text;
}

} // namespace

ConfigFileHeld::ConfigFileHeld(const CONFIG_SETTINGS_AREA& overZeros, const CONFIG_SETTINGS_AREA& overOnes)
    : m_area(std::make_unique<CONFIG_SETTINGS_AREA>(overZeros)), m_held(sizeof(CONFIG_SETTINGS_AREA))
{
    for (std::size_t i = 0; i < m_held.size(); ++i)
        m_held[i] = overZeros.Raw[i] == overOnes.Raw[i];
}

bool ConfigFileHeld::Holds(const void* field, std::size_t size) const
{
    const auto* first = static_cast<const unsigned char*>(field);
    const auto* base = m_area->Raw;
    if (first < base || first + size > base + sizeof m_area->Raw)
        return false;
    const std::size_t at = std::size_t(first - base);
    for (std::size_t i = at; i < at + size; ++i)
        if (!m_held[i])
            return false;
    return true;
}

bool ConfigFileGaps::HoldsText(const char* text, std::size_t maxChars) const
{
    std::size_t length = 0;
    while (length < maxChars && text[length] != '\0')
        ++length;
    return Holds(text, length < maxChars ? length + 1 : maxChars);
}

void ConfigFileGaps::Bytes(int flag, const void* field, std::size_t size)
{
    const auto* first = static_cast<const unsigned char*>(field);
    const auto* base = Area().Raw;
    if (size == 0 || first < base || first + size > base + sizeof Area().Raw)
        return;
    m_entries[flag].bytes.emplace_back(std::size_t(first - base), size);
}

std::vector<std::pair<std::size_t, std::size_t>> ConfigFileGaps::BytesOf(int flag) const
{
    const auto it = m_entries.find(flag);
    return it == m_entries.end() ? std::vector<std::pair<std::size_t, std::size_t>>() : it->second.bytes;
}

void ConfigFileGaps::Note(int flag, bool held, const CString& name)
{
    Entry& entry = m_entries[flag];
    entry.held = entry.held || held;
    if (entry.name.IsEmpty())
        entry.name = name;
}

std::vector<ConfigFileGap> ConfigFileGaps::Gaps() const
{
    std::vector<ConfigFileGap> out;
    for (const auto& [flag, entry] : m_entries)
        if (!entry.held)
            out.push_back({flag, entry.name});
    return out;
}

const ConfigFileBlockCodec* CConfigFile::BlockFor(int deviceType) const { return m_image.Registry().BlockFor(deviceType); }

const ConfigFileMigrationCodec* CConfigFile::MigrationBlock() const { return m_image.Registry().MigrationBlock(); }

int CConfigFile::VersionOf(const unsigned char* header, std::size_t size)
{
    // The number the three characters start with ("2.0" is 2, "10." is 10, "x.0" is 0).
    if (!header || size < std::size_t(kVersionOffset) + 3)
        return 0;
    int version = 0;
    for (int i = 0; i < 3; ++i) {
        const unsigned char c = header[kVersionOffset + i];
        if (c < '0' || c > '9')
            break;
        version = version * 10 + (c - '0');
    }
    return version;
}

bool CConfigFile::fail(const CString& path, const CString& reason)
{
    m_strLastError.Format("%s: %s", static_cast<const char*>(path), static_cast<const char*>(reason));
    m_image.Services().PostStatusLine(m_strLastError);
    return false;
}

bool CConfigFile::readWholeFile(const CString& path, std::vector<unsigned char>& data)
{
    // A device or a pipe has no size to check and may never end (or never open, a pipe without a
    // writer): only a regular file is read, and never more than the limit.
    const QFileInfo info(path.ToQString());
    if (info.exists() && !info.isFile())
        return fail(path, "it is not a regular file");
    QFile file(path.ToQString());
    if (!file.open(QIODevice::ReadOnly))
        return fail(path, CString(file.errorString()));
    if (file.size() > kMaxFileSize)
        return fail(path, "the file is too large for a configuration file");
    const QByteArray bytes = file.read(kMaxFileSize + 1);
    if (file.error() != QFileDevice::NoError)
        return fail(path, CString(file.errorString()));
    if (bytes.size() > kMaxFileSize)
        return fail(path, "the file is too large for a configuration file");
    data.assign(bytes.begin(), bytes.end());
    return true;
}

bool CConfigFile::writeWholeFile(const CString& path, const std::vector<unsigned char>& data)
{
    QSaveFile file(path.ToQString());
    if (!file.open(QIODevice::WriteOnly))
        return fail(path, CString(file.errorString()));
    if (file.write(reinterpret_cast<const char*>(data.data()), qint64(data.size())) != qint64(data.size())) {
        const CString reason(file.errorString());
        file.cancelWriting();
        return fail(path, reason);
    }
    if (!file.commit())
        return fail(path, CString(file.errorString()));
    return true;
}

bool CConfigFile::Load(const CString& path)
{
    m_strLastError.Empty();
    std::vector<unsigned char> data;
    if (!readWholeFile(path, data))
        return false;
    if (data.size() < std::size_t(kConfigFileHeaderSize))
        return fail(path, "the file is shorter than a configuration file header");

    const int version = VersionOf(data.data(), data.size());
    if (version < 1)
        return fail(path, "the file has no version a configuration file can have");

    auto working = std::make_unique<OFFLINE_CONFIG_IMAGE>();
    std::memset(working.get(), 0, sizeof *working);
    CONFIG_FILE_HEADER& header = working->Header;

    CConfigFileReader in(data.data(), data.size());
    Identity id;
    in.Bytes(header.FileText, sizeof header.FileText);
    readIdentity(in, id);
    if (!in.Ok())
        return fail(path, in.Error());
    if (id.videoStandard != 0 && id.videoStandard != 1) {
        CString reason;
        reason.Format("unknown video standard %d", id.videoStandard);
        return fail(path, reason);
    }
    const ConfigFileBlockCodec* codec = BlockFor(id.deviceType);
    if (!codec || !codec->read) {
        CString reason;
        reason.Format("unknown device type %d", id.deviceType);
        return fail(path, reason);
    }
    header.DeviceType = id.deviceType;
    header.VideoStandard = id.videoStandard;
    std::memcpy(header.Model, id.model, kTextSize);
    std::memcpy(header.Serial, id.serial, kTextSize);
    std::memcpy(header.Firmware, id.firmware, kTextSize);
    std::memcpy(header.MacAddress, id.mac, kMacSize);

    ConfigFileLayout layout;
    layout.deviceType = id.deviceType;
    layout.model = fieldText(header.Model, kTextSize);
    layout.version = version;
    layout.fileLength = data.size();
    const CConfigFileReader blockStart = in;
    if (!codec->read(in, working->Settings, layout) || !in.Ok())
        return fail(path, in.Ok() ? CString("the settings block is damaged") : in.Error());
    if (in.Remaining() != 0) {
        CString reason;
        reason.Format("the file holds %u bytes more than a settings block of device type %d",
                      unsigned(in.Remaining()), id.deviceType);
        return fail(path, reason);
    }
    // The same block read over ones tells the bytes the file held from those its layout lacks.
    std::vector<ConfigFileGap> gaps;
    if (codec->gaps) {
        auto overOnes = std::make_unique<CONFIG_SETTINGS_AREA>();
        std::memset(overOnes.get(), 0xFF, sizeof *overOnes);
        CConfigFileReader again = blockStart;
        if (!codec->read(again, *overOnes, layout) || !again.Ok())
            return fail(path, "the settings block is damaged");
        const ConfigFileHeld held(working->Settings, *overOnes);
        ConfigFileGaps found(held);
        codec->gaps(found, layout);
        gaps = found.Gaps();
    }

    // The Select flags are not stored: a loaded configuration starts with none.
    std::memset(working->Select, 0, sizeof working->Select);
    std::memcpy(&m_image.Offline(), working.get(), sizeof *working);
    // What the file does not hold is never uploaded from it.
    m_image.SetFileGaps(gaps);
    // A Tarn model answers on its own register groups, which the offline pages and the report ask.
    if (CConfigImage::IsTarnType(id.deviceType))
        m_image.SetTarnGroupsForModel(fieldText(header.Model, kTextSize));
    if (CConfigImage::Host* host = m_image.GetHost())
        host->SetOfflineModified(false);
    return true;
}

// The settings a save would have to invent, and where their values lie.
struct CConfigFile::UnheldBytes
{
    std::vector<ConfigFileGap> settings;
    std::vector<std::pair<std::size_t, std::size_t>> bytes;
    // Those of settings the model does not take: no question, but never a zero nobody chose.
    std::vector<std::pair<std::size_t, std::size_t>> untakenBytes;
    bool unchecked = false;  // the layout could not be read back: nothing is known of its fields
};

void CConfigFile::buildImage(bool online, OFFLINE_CONFIG_IMAGE& working)
{
    std::memset(&working, 0, sizeof working);
    CONFIG_FILE_HEADER& header = working.Header;
    if (online) {
        const ONLINE_CONFIG_IMAGE& source = m_image.Online();
        header.DeviceType = source.Identity.DeviceType;
        header.VideoStandard = source.Identity.VideoStandard;
        std::memcpy(header.Model, source.Identity.Model, kTextSize);
        std::memcpy(header.Serial, source.Identity.Serial, kTextSize);
        std::memcpy(header.Firmware, source.Identity.Firmware, kTextSize);
        // The MAC address is not saved for a connected device.
        working.Settings = source.Settings;
        if (CConfigImage::IsFixedCameraType(header.DeviceType))
            storeLiveMode(working.Settings.Camera, header.DeviceType,
                          session::IsVantorFirstSeriesModel(header.DeviceType, fieldText(header.Model, kTextSize)));
    } else {
        std::memcpy(&working, &m_image.Offline(), sizeof working);
    }
    copyText(header.FileText, kConfigFileText);
}

CConfigFile::UnheldBytes CConfigFile::unheldIn(const OFFLINE_CONFIG_IMAGE& working, bool online)
{
    UnheldBytes out;
    // Only a loaded file leaves settings unheld, and only in the offline configuration.
    if (online || !m_image.HasFileGaps())
        return out;
    const ConfigFileBlockCodec* codec = BlockFor(working.Header.DeviceType);
    if (!codec || !codec->write || !codec->read || !codec->gaps)
        return out;
    // What the layout holds is found as a load finds it: the block written, then read back over
    // zeros and over ones; the settings that come back held are those it has a field for.
    ConfigFileLayout layout;
    layout.deviceType = working.Header.DeviceType;
    layout.model = fieldText(working.Header.Model, kTextSize);
    CConfigFileWriter block;
    codec->write(block, working.Settings, layout);
    const std::vector<unsigned char>& data = block.Data();
    layout.fileLength = std::size_t(kConfigFileHeaderSize) + data.size();
    auto overZeros = std::make_unique<CONFIG_SETTINGS_AREA>();
    auto overOnes = std::make_unique<CONFIG_SETTINGS_AREA>();
    std::memset(overZeros.get(), 0, sizeof *overZeros);
    std::memset(overOnes.get(), 0xFF, sizeof *overOnes);
    CConfigFileReader zeros(data.data(), data.size());
    CConfigFileReader ones(data.data(), data.size());
    if (!codec->read(zeros, *overZeros, layout) || !codec->read(ones, *overOnes, layout)) {
        out.settings = m_image.FileGaps();
        out.unchecked = true;
        return out;
    }
    const ConfigFileHeld held(*overZeros, *overOnes);
    ConfigFileGaps layoutHolds(held);
    codec->gaps(layoutHolds, layout);
    std::vector<bool> noField(std::size_t(kConfigSelectFlagCount), false);
    for (const ConfigFileGap& gap : layoutHolds.Gaps())
        if (gap.flag >= 0 && gap.flag < kConfigSelectFlagCount)
            noField[std::size_t(gap.flag)] = true;
    for (const ConfigFileGap& gap : m_image.FileGaps()) {
        if (noField[std::size_t(gap.flag)])
            continue;
        const bool taken = m_image.OfflineModelTakes(gap.flag);
        if (taken)
            out.settings.push_back(gap);
        for (const auto& range : layoutHolds.BytesOf(gap.flag))
            (taken ? out.bytes : out.untakenBytes).push_back(range);
    }
    return out;
}

namespace {
// The names of settings once each, in order, for a status line or a question.
CString namesOf(const std::vector<ConfigFileGap>& settings)
{
    std::vector<CString> names;
    for (const ConfigFileGap& s : settings) {
        // A caption may end in a blank ("Multi alarm "), which must not stand before the comma.
        CString name = s.name;
        name.Trim();
        if (!name.IsEmpty() && std::find(names.begin(), names.end(), name) == names.end())
            names.push_back(name);
    }
    CString text;
    for (std::size_t i = 0; i < names.size(); ++i) {
        if (i > 0)
            text += ", ";
        text += names[i];
    }
    return text;
}
} // namespace

CString CConfigFile::NamesOf(const std::vector<ConfigFileGap>& settings) { return namesOf(settings); }

std::vector<ConfigFileGap> CConfigFile::UnheldSettings(bool online)
{
    auto working = std::make_unique<OFFLINE_CONFIG_IMAGE>();
    buildImage(online, *working);
    return unheldIn(*working, online).settings;
}

bool CConfigFile::Save(const CString& path, bool online, Unheld unheld)
{
    m_strLastError.Empty();
    // The image to save is built aside: saving the connected device's configuration leaves the
    // offline configuration (which the user may be editing) as it is.
    auto working = std::make_unique<OFFLINE_CONFIG_IMAGE>();
    buildImage(online, *working);
    CONFIG_FILE_HEADER& header = working->Header;

    const ConfigFileBlockCodec* codec = BlockFor(header.DeviceType);
    if (!codec || !codec->write) {
        CString reason;
        reason.Format("there is no configuration of a known device type to save (device type %d)",
                      int(header.DeviceType));
        return fail(path, reason);
    }

    // A field of the layout the configuration holds no value for: never a zero nobody chose.
    const UnheldBytes missing = unheldIn(*working, online);
    if (missing.unchecked)
        return fail(path, "the settings block of this configuration does not read back; nothing was saved");
    if (!missing.settings.empty() && unheld != Unheld::FactoryDefaults)
        return fail(path, "the configuration does not hold " + namesOf(missing.settings) +
                              ", which the file has fields for; nothing was saved");
    if (!missing.settings.empty() || !missing.untakenBytes.empty()) {
        // Each field the configuration holds no value for gets its setting's own default.
        auto defaults = std::make_unique<CONFIG_SETTINGS_AREA>();
        std::memset(defaults.get(), 0, sizeof *defaults);
        if (!m_image.OfflineFactoryDefaults(*defaults))
            return fail(path, "the factory defaults of the model are not known; nothing was saved");
        for (const auto& ranges : {missing.bytes, missing.untakenBytes})
            for (const auto& [offset, size] : ranges)
                std::memcpy(working->Settings.Raw + offset, defaults->Raw + offset, size);
    }

    CConfigFileWriter out;
    out.Bytes(header.FileText, sizeof header.FileText);
    Identity id;
    id.deviceType = header.DeviceType;
    id.videoStandard = header.VideoStandard;
    std::memcpy(id.model, header.Model, kTextSize);
    std::memcpy(id.serial, header.Serial, kTextSize);
    std::memcpy(id.firmware, header.Firmware, kTextSize);
    std::memcpy(id.mac, header.MacAddress, kMacSize);
    writeIdentity(out, id);

    ConfigFileLayout layout;
    layout.deviceType = header.DeviceType;
    layout.model = fieldText(header.Model, kTextSize);
    codec->write(out, working->Settings, layout);

    if (!writeWholeFile(path, out.Data()))
        return false;
    if (!missing.settings.empty()) {
        CString line;
        line.Format("%s: saved with the model's factory defaults for what the configuration does not hold: %s.",
                    static_cast<const char*>(path), static_cast<const char*>(namesOf(missing.settings)));
        // The time stamp on a line of its own, as before the other lines of an operation.
        if (CDeviceSession* session = m_image.GetSession())
            session->PostTimeStamp();
        m_image.Services().PostStatusLine(line);
    }
    if (!online)
        if (CConfigImage::Host* host = m_image.GetHost())
            host->SetOfflineModified(false);
    return true;
}

bool CConfigFile::LoadMigration(const CString& path)
{
    m_strLastError.Empty();
    std::vector<unsigned char> data;
    if (!readWholeFile(path, data))
        return false;
    CConfigFileReader in(data.data(), data.size());
    Identity id;
    if (!readIdentity(in, id))
        return fail(path, "the file is shorter than a migration file header");

    const ONLINE_IDENTITY& device = m_image.Online().Identity;
    const bool online = !m_pHost || m_pHost->IsOnline();
    const CString fileModel = fieldText(id.model, kTextSize);
    if (!online || !isTarnType(id.deviceType) || id.deviceType != device.DeviceType ||
        fileModel != fieldText(device.Model, kTextSize)) {
        if (m_pHost)
            m_pHost->ShowMessage(815);
        return fail(path, stringOr(815, "There is no compatible device currently connected."));
    }
    const ConfigFileMigrationCodec* codec = MigrationBlock();
    if (!codec || !codec->read)
        return fail(path, "migration files are not available");

    auto area = std::make_unique<CONFIG_SETTINGS_AREA>();
    std::memset(area.get(), 0, sizeof *area);
    MigrationTours tours;
    ConfigFileLayout layout;
    layout.deviceType = id.deviceType;
    layout.model = fileModel;
    layout.fileLength = data.size();
    if (!codec->read(in, *area, tours, layout) || !in.Ok())
        return fail(path, in.Ok() ? CString("the migration block is damaged") : in.Error());
    if (in.Remaining() != 0) {
        CString reason;
        reason.Format("the file holds %u bytes more than its migration block", unsigned(in.Remaining()));
        return fail(path, reason);
    }

    m_image.Online().Settings = *area;
    std::memset(m_image.Online().Select, 0, sizeof m_image.Online().Select);
    // Only the domes record tours; a fixed camera's file leaves the lists alone.
    if (session::IsTarnFixedCameraModel(layout.deviceType, layout.model))
        return true;
    m_image.ClearBlobListA();
    m_image.ClearBlobListB();
    auto fill = [](std::vector<BYTE*>& list, const auto& records) {
        list.reserve(records.size());
        for (const auto& record : records) {
            BYTE* buffer = new BYTE[kTourRecordSize];
            std::memcpy(buffer, record.data(), kTourRecordSize);
            list.push_back(buffer);
        }
    };
    fill(m_image.BlobListA(), tours.a);
    fill(m_image.BlobListB(), tours.b);
    return true;
}

bool CConfigFile::SaveMigration(const CString& path, bool /*online*/)
{
    m_strLastError.Empty();
    const ONLINE_CONFIG_IMAGE& source = m_image.Online();
    if (!isTarnType(source.Identity.DeviceType))
        return fail(path, "migration files hold the configuration of a connected Tarn dome only");
    const ConfigFileMigrationCodec* codec = MigrationBlock();
    if (!codec || !codec->write)
        return fail(path, "migration files are not available");

    auto area = std::make_unique<CONFIG_SETTINGS_AREA>(source.Settings);
    MigrationTours tours;
    auto take = [](const std::vector<BYTE*>& list, auto& records) {
        records.resize(list.size());
        for (std::size_t i = 0; i < list.size(); ++i)
            std::memcpy(records[i].data(), list[i], kTourRecordSize);
    };
    take(m_image.BlobListA(), tours.a);
    take(m_image.BlobListB(), tours.b);

    CConfigFileWriter out;
    const Identity id = identityOf(source.Identity);
    writeIdentity(out, id);
    ConfigFileLayout layout;
    layout.deviceType = id.deviceType;
    layout.model = fieldText(id.model, kTextSize);
    codec->write(out, *area, tours, layout);
    // The recorded tours stay in the image: a second save writes them again, and a later tour
    // upload still has them.
    return writeWholeFile(path, out.Data());
}
