// The service-pack tables of a Tarn dome: per sub-component slot the identity the dome reported,
// the package image chosen for it and the upload choice; and the pure parts of the package reader
// (the image header, the version comparison). The configuration image owns the one table; the
// Tarn adapter fills it while it walks the dome's sub-components and reads a service-pack folder.
#pragma once

#include "adapters/TarnSubComponentInfo.h"
#include "platform/Types.h"

#include <cstdint>
#include <vector>

// What the dome reported for one sub-component.
struct CTarnComponentState
{
    static constexpr int kTextSize = 20;
    std::int32_t Code = 0;            // register 0x100 of the selected sub-component
    char Version[kTextSize] = {};     // "%02d.%02d.%02d.%02d"
    std::int32_t Parameter = 0;       // register 0x120
    char Name[kTextSize] = {};        // register 0x188, at most 16 characters
    std::int32_t Number = 0;          // the number written to register 0x187
};

// How a package image compares with the sub-component it fits.
enum TarnVersionResult : std::int32_t
{
    TarnImageNewer = 0,
    TarnImageOlder = 1,
    TarnImageNewerNoVersion = 2,  // the sub-component reports no version
    TarnSameVersion = 3,
};

struct TarnComponentChoice
{
    BYTE Available = 0;   // the package holds an image for this slot
    BYTE Selected = 0;    // to be uploaded
    BYTE Uploaded = 0;    // done by the running service pack
    BYTE Spare = 0;
    std::int32_t Result = TarnSameVersion;
};

struct TarnSubComponentTable
{
    static constexpr int kMaxComponents = 20;

    std::int32_t Count = 0;
    CTarnComponentState States[kMaxComponents];
    CTarnSubComponentInfo Entries[kMaxComponents];
    TarnComponentChoice Choices[kMaxComponents];

    // The count, clamped to the table.
    int ValidCount() const;
    // Empties every slot: identities, images and choices; the count becomes 0.
    void Clear();
    // Orders the three tables together by the images' order numbers (see the .cpp).
    void Sort();
    // Stores an image with the first slot whose hardware code it names and compares its version
    // with the slot's; false when it fits no slot.
    bool Match(const CTarnSubComponentInfo& entry);
    // The slot's hardware code is one of the image's nine codes; 0 is no hardware code and fits
    // nothing (a slot whose read failed, an unused extra code).
    static bool IsEntryForComponent(const CTarnComponentState& state, const CTarnSubComponentInfo& entry);
};

// Compares two version texts field by field as numbers ("1.2.3.4" equals "01.02.03.04",
// "100.00.00.00" is newer than "99.00.00.00"): < 0, 0 or > 0 as a is older, equal or newer.
int CompareTarnVersions(const char* a, const char* b);
// A version whose fields are all 0: the sub-component reports none.
bool IsEmptyTarnVersion(const char* version);

// The package reader's view of an image file.
namespace tarnpack {

constexpr int kMagicSize = 14;
constexpr int kChecksumOffset = 50;
constexpr int kLoadAddressOffset = 52;
constexpr int kHeaderSizeOffset = 60;
constexpr int kOrderOffset = 69;
constexpr int kFirstSectorOffset = 70;
constexpr int kLastSectorOffset = 71;
constexpr int kCodeOffset = 74;
constexpr int kVersionOffset = 76;
constexpr int kExtraCodesOffset = 80;
// An image must hold every header field the reader takes and a header that covers them.
constexpr int kMinImageSize = 96;
constexpr int kMinHeaderSize = 80;

// True when the bytes start with the magic text and the checksum at offset 50 is the low 16 bits
// of the sum of every other byte.
bool HasValidSignature(const std::vector<BYTE>& bytes);
// Decodes the header into a record (path left alone). imgOrder: the version bytes of a "*.img"
// file come as 78, 79, 76, 77. False for a file too short, a header size that leaves no payload,
// or hardware code 0 (not a sub-component image).
bool ParseHeader(const std::vector<BYTE>& bytes, bool imgOrder, CTarnSubComponentInfo& out);

} // namespace tarnpack
