/*
 * Reads firmware images and decides which installed components they can update. The tarnpack
 * functions check an image's magic and checksum and turn its header into a CTarnSubComponentInfo.
 * The table's Match then pairs such an entry with a component state by code and derives the choice
 * from a version comparison. States, Entries and Choices are parallel arrays, so one index must
 * describe the same component in all three.
 */
#include "adapters/TarnServicePack.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <utility>

namespace {

constexpr const char kMagic[] = "KORVO FIRMWARE";

// Does no bounds check, so the caller must ensure offset + 3 is inside the buffer. Bytes 78 56 34
// 12 give 0x12345678.
DWORD readLe32(const std::vector<BYTE>& b, int offset)
{
    return DWORD(b[offset]) | (DWORD(b[offset + 1]) << 8) | (DWORD(b[offset + 2]) << 16) | (DWORD(b[offset + 3]) << 24);
}

int readBe16(const std::vector<BYTE>& b, int offset) { return (b[offset] << 8) | b[offset + 1]; }

// The numeric fields of a version text; anything but digits separates fields.
std::vector<long> versionFields(const char* text)
{
    std::vector<long> fields;
    if (!text)
        return fields;
    const char* p = text;
    while (*p) {
        if (*p >= '0' && *p <= '9') {
            char* end = nullptr;
            // A digit at p guarantees that strtol moves end forward, so the loop cannot stall. A
            // minus sign is only a separator, so no field is negative.
            fields.push_back(std::strtol(p, &end, 10));
            p = end;
        } else {
            ++p;
        }
    }
    return fields;
}

} // namespace

// Compares field by field as numbers, with missing fields counted as 0: "2.10" is above "2.9", and
// "1.2" equals "1.2.0".
int CompareTarnVersions(const char* a, const char* b)
{
    const std::vector<long> x = versionFields(a);
    const std::vector<long> y = versionFields(b);
    const std::size_t n = std::max(x.size(), y.size());
    for (std::size_t i = 0; i < n; ++i) {
        const long u = i < x.size() ? x[i] : 0;
        const long v = i < y.size() ? y[i] : 0;
        if (u != v)
            return u < v ? -1 : 1;
    }
    return 0;
}

// Null, text without digits and "00.00" all count as empty.
bool IsEmptyTarnVersion(const char* version)
{
    for (long field : versionFields(version))
        if (field != 0)
            return false;
    return true;
}

// Bounds Count to the array size, so loops using it cannot index past the slots.
int TarnSubComponentTable::ValidCount() const { return std::clamp<int>(Count, 0, kMaxComponents); }

void TarnSubComponentTable::Clear()
{
    Count = 0;
    for (int i = 0; i < kMaxComponents; ++i) {
        States[i] = CTarnComponentState{};
        Entries[i] = CTarnSubComponentInfo{};
        Choices[i] = TarnComponentChoice{};
    }
}

void TarnSubComponentTable::Sort()
{
    // An exchange takes effect at once and the rest of the pass compares the exchanged slots; the
    // result is that of this exact procedure (the selection dialog lists the slots in it).
    const int count = ValidCount();
    for (int i = 0; i + 1 < count; ++i) {
        for (int j = i + 1; j < count; ++j) {
            const int oi = Entries[i].Order;
            const int oj = Entries[j].Order;
            // Not a strict ordering: orders 5 and 0 are exchanged whichever comes first, so
            // std::sort cannot replace these loops.
            const bool exchange = oi > oj || (oi == 0 && oj > 0) || (Choices[i].Available == 0 && Choices[j].Available == 1);
            if (!exchange)
                continue;
            std::swap(States[i], States[j]);
            const CTarnSubComponentInfo entry = Entries[i];
            Entries[i] = Entries[j];
            Entries[j] = entry;
            std::swap(Choices[i], Choices[j]);
        }
    }
}

bool TarnSubComponentTable::IsEntryForComponent(const CTarnComponentState& state, const CTarnSubComponentInfo& entry)
{
    if (state.Code == 0)
        return false;
    for (int code : entry.Codes)
        if (code != 0 && code == state.Code)
            return true;
    return false;
}

// Fills only the first slot whose code matches, replacing any entry matched there earlier. Returns
// false, with the table unchanged, when none matches.
bool TarnSubComponentTable::Match(const CTarnSubComponentInfo& entry)
{
    const int count = ValidCount();
    for (int s = 0; s < count; ++s) {
        if (!IsEntryForComponent(States[s], entry))
            continue;
        Entries[s] = entry;
        TarnComponentChoice& choice = Choices[s];
        choice.Available = 1;
        choice.Uploaded = 0;
        const int order = CompareTarnVersions(entry.Version, States[s].Version);
        if (order > 0) {
            choice.Selected = 1;
            // With 01.02 in the image, an installed 00.00 gives TarnImageNewerNoVersion and an
            // installed 01.01 gives TarnImageNewer; both are preselected.
            choice.Result = IsEmptyTarnVersion(States[s].Version) ? TarnImageNewerNoVersion : TarnImageNewer;
        } else {
            choice.Selected = 0;
            choice.Result = order < 0 ? TarnImageOlder : TarnSameVersion;
        }
        return true;
    }
    return false;
}

namespace tarnpack {

bool HasValidSignature(const std::vector<BYTE>& bytes)
{
    if (bytes.size() < std::size_t(kChecksumOffset + 2) || std::memcmp(bytes.data(), kMagic, kMagicSize) != 0)
        return false;
    unsigned sum = 0;
    // The stored checksum cannot cover itself, so its two bytes are left out. Only the low 16 bits
    // count: a sum of 0x12345 must be stored as 45 23.
    for (std::size_t i = 0; i < bytes.size(); ++i)
        if (i != std::size_t(kChecksumOffset) && i != std::size_t(kChecksumOffset + 1))
            sum += bytes[i];
    const unsigned stored = unsigned(bytes[kChecksumOffset]) | (unsigned(bytes[kChecksumOffset + 1]) << 8);
    return (sum & 0xFFFF) == stored;
}

bool ParseHeader(const std::vector<BYTE>& bytes, bool imgOrder, CTarnSubComponentInfo& out)
{
    // The fixed-offset reads below rely on this check alone, so kMinImageSize must cover every
    // field offset.
    if (bytes.size() < std::size_t(kMinImageSize))
        return false;
    const int code = readBe16(bytes, kCodeOffset);
    if (code == 0)
        return false;
    const DWORD headerSize = readLe32(bytes, kHeaderSizeOffset);
    // A header that leaves no payload would have the flash erased and nothing written.
    if (headerSize < DWORD(kMinHeaderSize) || headerSize >= DWORD(bytes.size()))
        return false;

    // Built aside so that a rejected header leaves out untouched; Path is carried over because the
    // image does not supply it.
    CTarnSubComponentInfo record;
    record.Path = out.Path;
    record.Codes[0] = code;
    for (int i = 0; i < 8; ++i)
        record.Codes[1 + i] = readBe16(bytes, kExtraCodesOffset + 2 * i);
    const BYTE* v = bytes.data() + kVersionOffset;
    if (imgOrder)
        std::snprintf(record.Version, sizeof record.Version, "%02d.%02d.%02d.%02d", v[2], v[3], v[0], v[1]);
    else
        std::snprintf(record.Version, sizeof record.Version, "%02d.%02d.%02d.%02d", v[0], v[1], v[2], v[3]);
    record.Order = bytes[kOrderOffset];
    record.LoadAddress = std::int32_t(readLe32(bytes, kLoadAddressOffset));
    record.FirstSector = bytes[kFirstSectorOffset];
    record.LastSector = bytes[kLastSectorOffset];
    record.HeaderSize = std::int32_t(headerSize);
    out = record;
    return true;
}

} // namespace tarnpack
