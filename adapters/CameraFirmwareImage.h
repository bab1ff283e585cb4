// Checks of a fixed-camera firmware image file ("KORVO FIRMWARE" header, 16-bit additive checksum,
// type and version fields). Pure functions over the file's bytes, so the adapter, the upload flow
// and tests share them.
#pragma once

#include "platform/CString.h"
#include "platform/Types.h"

#include <cstddef>
#include <functional>
#include <vector>

namespace camerafw {

constexpr std::size_t kChecksumOffset = 50;
constexpr std::size_t kHeaderSizeOffset = 60;
constexpr std::size_t kTypeOffset = 74;
constexpr std::size_t kVersionOffset = 78;
// Every field the checks read lies in the first 80 bytes.
constexpr std::size_t kMinImageSize = 80;

enum class ImageCheck
{
    Ok,
    Unreadable,   // the file cannot be opened or read
    Truncated,    // shorter than its header, or its header size lies beyond its end
    NotFirmware,  // no "KORVO FIRMWARE" text at the start
    BadChecksum,  // the byte sum does not match the word at offset 50
    WrongType,    // the type at offset 74 does not fit the device
    OlderVersion, // the image is older than the device's firmware
};

// A short, user-facing reason for a refused image.
CString ImageCheckText(ImageCheck check);

// Reads the whole file; false when it cannot be opened or read.
bool ReadImageFile(const char* path, std::vector<BYTE>& bytes);

// Header text, length and checksum of an image.
ImageCheck CheckImage(const std::vector<BYTE>& bytes);

// Reads the file and insists on the least size the header fields need.
bool ReadSizedImage(const char* path, std::vector<BYTE>& bytes);
// Reads the file and checks its header text, length and checksum.
bool IsValidImageFile(const char* path);
// The fields; callers check the length first (CheckImage).
WORD ImageType(const std::vector<BYTE>& bytes);       // big-endian word at 74
BYTE ImageModelByte(const std::vector<BYTE>& bytes);  // byte 74: the hardware type
DWORD ImageHeaderSize(const std::vector<BYTE>& bytes); // little-endian 32-bit word at 60
void ImageVersion(const std::vector<BYTE>& bytes, int& major, int& minor);

// Orders two versions by their numbers (10.00 is newer than 9.00): negative, 0 or positive.
int CompareVersions(int majorA, int minorA, int majorB, int minorB);

// The adapters' checks of an image file against the device. They answer as the checks are off
// (true, 0) when checks is false (the adapter's FirmwareChecksEnabled: setting "CheckFirmware").
// Reads the image and lets matches compare its bytes with what it asks the device; false when the
// file is too short or matches says no.
bool ImageMatchesDevice(bool checks, const char* path, const std::function<bool(const std::vector<BYTE>&)>& matches);
// Whether the image is not older than the device's firmware; false when the file is too short or
// readVersion (the version register: major in the high byte, minor in the low one) fails.
bool ImageNotOlderThanDevice(bool checks, const char* path, const std::function<bool(int*)>& readVersion);
// The image's header size; 0 when the file is too short or the size lies beyond its end (the
// upload would read past it).
int ImageFileHeaderSize(bool checks, const char* path);

} // namespace camerafw
