// CConfigFile: the binary configuration file (".qv": a 428-byte header with the device identity,
// then the settings block of the device's family) and the migration file of the Tarn domes
// (".qvm": a 328-byte identity, then the Tarn migration block).
//
// The file object knows the headers; each family binding registers the writer and reader of its
// block by device type in the device registry (CDeviceRegistry::RegisterBlock,
// RegisterMigrationBlock), so the session does not depend on the bindings. The layout of a block is chosen by the identity in the file's own header (device
// type, model code, version and length), never by what the program happened to show before.
//
// Loading reads the whole file, checks it and builds the new configuration aside; only a file that
// was read completely and consistently replaces the image's configuration, so a refused file
// changes nothing. Saving builds the file in memory and writes it to a temporary file that is
// renamed over the target at the end, so a failed save leaves the previous file as it was.
#pragma once

#include "platform/CString.h"
#include "session/ConfigFileStream.h"
#include "session/ConfigImage.h"

#include <array>
#include <cstddef>
#include <initializer_list>
#include <map>
#include <memory>
#include <utility>
#include <vector>

constexpr int kConfigFileHeaderSize = 428;
constexpr int kMigrationHeaderSize = 328;
constexpr const char* kConfigFileText = "Pellow Vimco Configuration File Version 2.00";
// The version of the files the program writes.
constexpr int kConfigFileVersion = 2;
// The size of one recorded tour position in the migration file and the image's data-block lists.
constexpr int kTourRecordSize = 16;

// The identity that decides the layout of a block: the file's own header.
struct ConfigFileLayout
{
    int deviceType = 0;
    CString model;
    int version = kConfigFileVersion;
    std::size_t fileLength = 0;  // of the whole file, when reading
};

// The recorded tour positions that travel in a migration file.
struct MigrationTours
{
    std::vector<std::array<unsigned char, kTourRecordSize>> a;
    std::vector<std::array<unsigned char, kTourRecordSize>> b;
};

// What of the settings area a loaded file's block held: the bytes its reader wrote, whatever the
// area held before. The loader reads the block twice, over an area of zeros and over one of ones;
// a byte that comes out the same both times came from the file. Area() is the block as read (over
// zeros); a field of it names the bytes Holds asks about.
class ConfigFileHeld
{
public:
    ConfigFileHeld(const CONFIG_SETTINGS_AREA& overZeros, const CONFIG_SETTINGS_AREA& overOnes);

    CONFIG_SETTINGS_AREA& Area() const { return *m_area; }
    // Whether the file held every byte of this field of Area().
    bool Holds(const void* field, std::size_t size) const;

private:
    std::unique_ptr<CONFIG_SETTINGS_AREA> m_area;
    std::vector<bool> m_held;
};

// What a file layout does not hold of the settings its family uploads. A family names each setting
// with the field (or fields) its upload sends; a Select flag is a gap when the file held none of
// the fields named for it (two members may share one flag, of which a layout holds the one its
// models use).
class ConfigFileGaps
{
public:
    explicit ConfigFileGaps(const ConfigFileHeld& held) : m_held(held) {}

    CONFIG_SETTINGS_AREA& Area() const { return m_held.Area(); }
    // Whether the file held this field of Area(); a text of at most maxChars characters is held
    // when the file held it up to its end (its terminator, or maxChars characters), so that the
    // text an upload sends is the file's whole text.
    bool Holds(const void* field, std::size_t size) const { return m_held.Holds(field, size); }
    bool HoldsText(const char* text, std::size_t maxChars) const;

    // The setting of a Select flag, sent from a field the file held or not.
    void Note(int flag, bool held, const CString& name);
    // The bytes of Area() a setting's value lies in (Field and Text name them themselves): what a
    // save fills with the model's default when the configuration does not hold the setting.
    void Bytes(int flag, const void* field, std::size_t size);
    void Field(int flag, const void* field, std::size_t size, const CString& name)
    {
        Bytes(flag, field, size);
        Note(flag, Holds(field, size), name);
    }
    template <class T>
    void Field(int flag, const T& field, const CString& name)
    {
        Field(flag, &field, sizeof field, name);
    }
    void Text(int flag, const char* text, std::size_t maxChars, const CString& name)
    {
        Bytes(flag, text, maxChars);
        Note(flag, HoldsText(text, maxChars), name);
    }

    // The gaps in Select-flag order.
    std::vector<ConfigFileGap> Gaps() const;
    // The bytes of a flag's setting: (offset in the settings area, size) each.
    std::vector<std::pair<std::size_t, std::size_t>> BytesOf(int flag) const;

private:
    struct Entry
    {
        bool held = false;
        CString name;
        std::vector<std::pair<std::size_t, std::size_t>> bytes;
    };
    const ConfigFileHeld& m_held;
    std::map<int, Entry> m_entries;
};

// Writer and reader of one family's block. The reader fills an area without clearing it first
// (the loader hands it a prepared one); it returns false (with the reason in the reader) when the
// data does not make a block of its layout.
// gaps (optional): names the settings the family uploads with their fields (ConfigFileGaps::Field);
// a load hands what the file did not hold to the image, which then neither selects nor uploads
// those settings (CConfigImage::SetFileGaps).
struct ConfigFileBlockCodec
{
    void (*write)(CConfigFileWriter& out, const CONFIG_SETTINGS_AREA& area, const ConfigFileLayout& layout) = nullptr;
    bool (*read)(CConfigFileReader& in, CONFIG_SETTINGS_AREA& area, const ConfigFileLayout& layout) = nullptr;
    void (*gaps)(ConfigFileGaps& gaps, const ConfigFileLayout& layout) = nullptr;
};

struct ConfigFileMigrationCodec
{
    void (*write)(CConfigFileWriter& out, const CONFIG_SETTINGS_AREA& area, const MigrationTours& tours,
                  const ConfigFileLayout& layout) = nullptr;
    bool (*read)(CConfigFileReader& in, CONFIG_SETTINGS_AREA& area, MigrationTours& tours,
                 const ConfigFileLayout& layout) = nullptr;
};

class CConfigFile
{
public:
    // What the file asks of the device session beyond the image.
    class Host
    {
    public:
        virtual ~Host() = default;
        // Whether a device is connected (its identity is the image's online one).
        virtual bool IsOnline() { return true; }
        // Shows a message dialog with a string-table text (815 when a migration file does not
        // fit the connected device).
        virtual void ShowMessage(UINT stringId) = 0;
    };

    // The blocks the family bindings registered in the image's registry (nullptr: none).
    const ConfigFileBlockCodec* BlockFor(int deviceType) const;
    const ConfigFileMigrationCodec* MigrationBlock() const;

    CConfigFile(CConfigImage& image, Host* host = nullptr) : m_image(image), m_pHost(host) {}

    // Reads a configuration file into the offline configuration; false (image unchanged, the
    // reason in LastError) when it cannot be read or is not a valid configuration file. The
    // caller shows string 816.
    bool Load(const CString& path);

    // The settings the configuration to save does not hold (a loaded file lacked them and the
    // user has not set them since) that the layout it is saved in has a field for. A layout
    // without a field for them saves as it is; else a value must come from somewhere, and the
    // user chooses before anything is written: the model's factory defaults, or no file.
    std::vector<ConfigFileGap> UnheldSettings(bool online);
    // Their names, each once, separated by commas.
    static CString NamesOf(const std::vector<ConfigFileGap>& settings);
    enum class Unheld
    {
        Refuse,           // a configuration with such settings is not saved (false, the reason)
        FactoryDefaults,  // they are saved with the model's factory defaults, which the log names
    };
    // Writes the offline configuration (false) or the connected device's (true). False, with the
    // reason, when the file could not be written, or the configuration does not hold a setting the
    // file has a field for and unheld does not give it a value; the previous file then stays as
    // it was. The configuration in memory is never changed by a save.
    bool Save(const CString& path, bool online, Unheld unheld = Unheld::Refuse);
    // Reads a migration file into the online configuration of the connected Tarn device.
    bool LoadMigration(const CString& path);
    // Writes the connected Tarn device's configuration as a migration file.
    bool SaveMigration(const CString& path, bool online);

    const CString& LastError() const { return m_strLastError; }

    // The version of a file: the number in the three characters at offset 40 ("2.0" gives 2);
    // 0 when they do not start with a digit.
    static int VersionOf(const unsigned char* header, std::size_t size);

private:
    struct UnheldBytes;
    // The image a save writes: the offline configuration, or the connected device's.
    void buildImage(bool online, OFFLINE_CONFIG_IMAGE& working);
    // The settings of the image not held (the offline configuration's file gaps) that the image's
    // layout has a field for, with their bytes.
    UnheldBytes unheldIn(const OFFLINE_CONFIG_IMAGE& working, bool online);
    bool fail(const CString& path, const CString& reason);
    bool readWholeFile(const CString& path, std::vector<unsigned char>& data);
    bool writeWholeFile(const CString& path, const std::vector<unsigned char>& data);

    CConfigImage& m_image;
    Host* m_pHost;
    CString m_strLastError;
};
