/*
 * Determines the installed DirectX version and returns it as a packed number, as text, or both.
 * QueryDirectXVersion asks the diagnostics source first and falls back to comparing system file
 * versions with a table of thresholds. Both routes read through one shared DxSources, which starts
 * with sources that find nothing; SetDxSources must therefore install real ones before a query can
 * succeed.
 */
#include "installer-helper/DirectXVersion.h"

#include <cctype>
#include <cstdio>
#include <cstring>
#include <utility>

namespace jib {

namespace {

struct Threshold
{
    // Begins with a slash because it is appended directly to the system folder.
    const char* file;
    std::uint64_t major4; // 0: none
    std::uint64_t major5; // 0: none (a single threshold applies whatever the file's major part)
    DxVersion version;
};

// Later rows override earlier ones; the d3d9 row answers at once (see below).
const Threshold kThresholds[] = {
    {"/ddraw.dll", PackVersion64(4, 2, 0, 95), 0, {1, 0, ' '}},
    {"/ddraw.dll", PackVersion64(4, 3, 0, 1096), 0, {2, 0, ' '}},
    {"/ddraw.dll", PackVersion64(4, 4, 0, 68), 0, {3, 0, ' '}},
    {"/d3drg8x.dll", PackVersion64(4, 4, 0, 70), 0, {3, 0, 'a'}},
    {"/ddraw.dll", PackVersion64(4, 5, 0, 155), 0, {5, 0, ' '}},
    {"/ddraw.dll", PackVersion64(4, 6, 0, 318), 0, {6, 0, ' '}},
    {"/ddraw.dll", PackVersion64(4, 6, 0, 436), 0, {6, 1, ' '}},
    {"/dplayx.dll", PackVersion64(4, 6, 3, 518), 0, {6, 1, 'a'}},
    {"/ddraw.dll", PackVersion64(4, 7, 0, 700), 0, {7, 0, ' '}},
    {"/dinput.dll", PackVersion64(4, 7, 0, 716), 0, {7, 0, 'a'}},
    {"/ddraw.dll", PackVersion64(4, 8, 0, 400), PackVersion64(5, 1, 2258, 400), {8, 0, ' '}},
    {"/d3d8.dll", PackVersion64(4, 8, 1, 881), PackVersion64(5, 1, 2600, 881), {8, 1, ' '}},
    {"/d3d8.dll", PackVersion64(4, 8, 1, 901), PackVersion64(5, 1, 2600, 901), {8, 1, 'a'}},
    {"/mpg2splt.ax", PackVersion64(6, 3, 1, 885), 0, {8, 1, 'b'}},
    {"/dpnet.dll", PackVersion64(4, 9, 0, 134), PackVersion64(5, 2, 3677, 134), {8, 2, ' '}},
};

class NoSystemFiles : public SystemFiles
{
public:
    bool SystemDirectory(std::string&) override { return false; }
    HRESULT FileVersion(const std::string&, std::uint64_t&) override { return E_FAIL; }
};

DxSources ThisSystem()
{
    // Static, because the returned DxSources keeps a pointer to it.
    static NoSystemFiles none;
    return DxSources{[] { return std::unique_ptr<DxDiagSystemInfo>(); }, &none};
}

} // namespace

DxSources& CurrentDxSources()
{
    static DxSources sources = ThisSystem();
    return sources;
}

// A source left unset gets the default that finds nothing, so readers can use files without a null
// check. The files object is held by pointer and must stay alive while installed.
void SetDxSources(DxSources sources)
{
    if (!sources.diagnostics)
        sources.diagnostics = ThisSystem().diagnostics;
    if (!sources.files)
        sources.files = ThisSystem().files;
    CurrentDxSources() = std::move(sources);
}

// Compares the high halves first and the low halves only on a tie; returns 1, -1 or 0.
int CompareVersion64(std::uint64_t x, std::uint64_t y)
{
    const DWORD xh = DWORD(x >> 32), yh = DWORD(y >> 32), xl = DWORD(x), yl = DWORD(y);
    if (xh != yh)
        return xh > yh ? 1 : -1;
    if (xl != yl)
        return xl > yl ? 1 : -1;
    return 0;
}

// One byte each for minor and letter, with major above them: 8.1b gives 0x080102. A letter outside
// a to z packs as 0, and upper case counts as lower.
DWORD PackDxVersion(const DxVersion& v)
{
    const int c = std::tolower(static_cast<unsigned char>(v.letter));
    const DWORD index = (c >= 'a' && c <= 'z') ? DWORD(c - 'a' + 1) : 0;
    return ((DWORD(v.major) * 256 + DWORD(v.minor)) * 256) + index;
}

// Writes to version only on success; a result other than S_OK is passed back unchanged.
HRESULT ReadFileVersion(const char* path, std::uint64_t* version)
{
    if (!path || !*path || !version)
        return E_INVALIDARG;
    std::uint64_t v = 0;
    const HRESULT hr = CurrentDxSources().files->FileVersion(path, v);
    if (hr != S_OK)
        return hr;
    *version = v;
    return S_OK;
}

// Succeeds only if the three properties have the expected types; otherwise out is left untouched,
// ready for the file-based route.
bool ReadDirectXVersionFromDiagnostics(DxVersion& out)
{
    auto info = CurrentDxSources().diagnostics ? CurrentDxSources().diagnostics() : nullptr;
    if (!info)
        return false;
    const DxProperty major = info->Property("dwDirectXVersionMajor");
    const DxProperty minor = info->Property("dwDirectXVersionMinor");
    const DxProperty letter = info->Property("szDirectXVersionLetter");
    if (major.type != DxProperty::UI4 || minor.type != DxProperty::UI4 || letter.type != DxProperty::BSTR || letter.bstrNull)
        return false;
    out.major = int(major.ui4);
    out.minor = int(minor.ui4);
    // The letter is one character; an empty text or one outside the 8-bit range counts as blank.
    out.letter = (!letter.text.empty() && letter.text[0] > 0 && letter.text[0] < 0x80) ? char(letter.text[0]) : ' ';
    return true;
}

// True means the system directory was found, even when no file reached a threshold and the result
// is still the default DxVersion.
bool ReadDirectXVersionFromFiles(DxVersion& out)
{
    out = DxVersion{};
    std::string folder;
    if (!CurrentDxSources().files->SystemDirectory(folder))
        return false;
    DxVersion result;
    for (const Threshold& row : kThresholds) {
        std::uint64_t v = 0;
        // An unreadable file skips its row and keeps the result reached so far.
        if (ReadFileVersion((folder + row.file).c_str(), &v) != S_OK)
            continue;
        std::uint64_t threshold = row.major4;
        if (row.major5) {
            const WORD fileMajor = WORD(v >> 48);
            // The top 16 bits pick the matching series, since a 5.x file would otherwise exceed
            // every 4.x threshold. A d3d8.dll of 5.1.2600.881 meets the 8.1 row but not the 8.1a
            // row, which needs 901. Other major parts skip the row.
            threshold = fileMajor == 4 ? row.major4 : fileMajor == 5 ? row.major5 : 0;
            if (!threshold)
                continue;
        }
        if (CompareVersion64(v, threshold) >= 0)
            result = row.version;
    }
    std::uint64_t d3d9 = 0;
    // A readable version is enough here; its number is not compared.
    if (ReadFileVersion((folder + "/d3d9.dll").c_str(), &d3d9) == S_OK)
        result = DxVersion{9, 0, ' '};
    out = result;
    return true;
}

// Either output may be null. Both are cleared first, so a failed query leaves 0 and an empty
// string.
HRESULT QueryDirectXVersion(DWORD* packed, char* text, int textLength)
{
    if (packed)
        *packed = 0;
    if (text && textLength > 0)
        text[0] = '\0';
    DxVersion v;
    if (!ReadDirectXVersionFromDiagnostics(v) && !ReadDirectXVersionFromFiles(v))
        return E_FAIL;
    v.letter = char(std::tolower(static_cast<unsigned char>(v.letter)));
    if (packed)
        *packed = PackDxVersion(v);
    // Text that does not fit is cut, still with S_OK: a buffer of 4 turns 8.1b into 8.1.
    if (text && textLength > 0) {
        if (v.letter == ' ')
            std::snprintf(text, std::size_t(textLength), "%d.%d", v.major, v.minor);
        else
            std::snprintf(text, std::size_t(textLength), "%d.%d%c", v.major, v.minor, v.letter);
        text[textLength - 1] = '\0';
    }
    return S_OK;
}

} // namespace jib
