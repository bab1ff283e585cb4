// The installed DirectX version for the installer's scripts: asked of the diagnostics provider
// first, else read from the file versions of system libraries against a table of thresholds.
// Both sources are interfaces, so a test (or another system) supplies its own; this system has
// neither, so the query answers that no version is installed.
#pragma once

#include "platform/Types.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

namespace jib {

using HRESULT = std::int32_t;
constexpr HRESULT S_OK = 0;
constexpr HRESULT E_FAIL = HRESULT(0x80004005u);
constexpr HRESULT E_INVALIDARG = HRESULT(0x80070057u);
constexpr HRESULT E_OUTOFMEMORY = HRESULT(0x8007000Eu);

// One property of the diagnostics provider's "DxDiag_SystemInfo" container.
struct DxProperty
{
    enum Type { Missing, UI4, BSTR, Other };
    Type type = Missing;
    DWORD ui4 = 0;
    std::u16string text; // BSTR; bstrNull says the string itself is null
    bool bstrNull = false;
};

// The diagnostics provider's system-information container; null from the factory when the
// provider cannot be created or initialised.
class DxDiagSystemInfo
{
public:
    virtual ~DxDiagSystemInfo() = default;
    virtual DxProperty Property(const char* name) = 0;
};

// File versions of the system's libraries.
class SystemFiles
{
public:
    virtual ~SystemFiles() = default;
    // The system library folder; false when it cannot be told.
    virtual bool SystemDirectory(std::string& folder) = 0;
    // The fixed file version a.b.c.d of a file's version resource, packed as one 64-bit number;
    // E_FAIL when the file has none that can be read.
    virtual HRESULT FileVersion(const std::string& path, std::uint64_t& version) = 0;
};

struct DxSources
{
    std::function<std::unique_ptr<DxDiagSystemInfo>()> diagnostics;
    SystemFiles* files = nullptr;
};

// The sources in force (this system's: no provider, no system library folder); a test sets its
// own and restores these by passing {}.
DxSources& CurrentDxSources();
void SetDxSources(DxSources sources);

constexpr std::uint64_t PackVersion64(WORD a, WORD b, WORD c, WORD d)
{
    return (std::uint64_t(a) << 48) | (std::uint64_t(b) << 32) | (std::uint64_t(c) << 16) | d;
}
int CompareVersion64(std::uint64_t x, std::uint64_t y);

struct DxVersion
{
    int major = 0;
    int minor = 0;
    char letter = ' ';
};
DWORD PackDxVersion(const DxVersion& v);

HRESULT ReadFileVersion(const char* path, std::uint64_t* version);
bool ReadDirectXVersionFromDiagnostics(DxVersion& out);
// Fails when the system library folder cannot be told; 0.0 when no row matched.
bool ReadDirectXVersionFromFiles(DxVersion& out);
// packed and text may be null; the text is cut to textLength with its last byte 0.
HRESULT QueryDirectXVersion(DWORD* packed, char* text, int textLength);

} // namespace jib
