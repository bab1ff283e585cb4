/*
 * Reads a firmware image into memory, checks its integrity and takes single fields out of its
 * header at fixed byte offsets. ReadImageFile is the one place that opens a file, and the
 * path-based checks build on it, most of them through ReadSizedImage, which guarantees the 80
 * bytes the fields lie in. The device is reached only through callbacks, which run after the image
 * was read and found long enough. Nothing is kept between calls, so each check reads the file
 * anew.
 */
#include "adapters/CameraFirmwareImage.h"

#include "platform/File.h"

#include <cstring>

namespace camerafw {

namespace {
constexpr char kMagic[] = "KORVO FIRMWARE";
// Counts the 14 characters without the terminating zero of the literal. Comparing 15 bytes would
// demand a zero byte behind the text in the file.
constexpr std::size_t kMagicLength = 14;
// A firmware image is at most a few megabytes; anything far larger is not one.
constexpr long long kMaxImageSize = 64LL * 1024 * 1024;
} // namespace

// Has no default label, so a compiler can warn when a new ImageCheck value lacks its text. A value
// outside the enumeration falls through to the empty string.
CString ImageCheckText(ImageCheck check)
{
    switch (check) {
    case ImageCheck::Ok: return "The firmware image is valid.";
    case ImageCheck::Unreadable: return "The firmware image file cannot be read.";
    case ImageCheck::Truncated: return "The firmware image file is truncated.";
    case ImageCheck::NotFirmware: return "The file is not a firmware image.";
    case ImageCheck::BadChecksum: return "The firmware image checksum is wrong.";
    case ImageCheck::WrongType: return "The firmware image does not fit this device.";
    case ImageCheck::OlderVersion: return "The firmware image is older than the device's firmware.";
    }
    return {};
}

bool ReadImageFile(const char* path, std::vector<BYTE>& bytes)
{
    // Cleared before the file is opened, so that after any failure the caller holds an empty
    // vector and not the bytes of an earlier image.
    bytes.clear();
    CFile file;
    if (!file.Open(path, CFile::modeRead | CFile::typeBinary))
        return false;
    const long long length = file.GetLength();
    // The upper bound of 64 MiB also keeps the casts below lossless, since such a length fits both
    // std::size_t and UINT.
    if (length < 0 || length > kMaxImageSize)
        return false;
    bytes.resize(std::size_t(length));
    // An empty file skips the read and counts as read, with no bytes; the size checks of the
    // callers turn it away. A read that delivers fewer bytes than the file's length is a failure,
    // and the partial content is dropped.
    if (length > 0 && file.Read(bytes.data(), UINT(length)) != UINT(length)) {
        bytes.clear();
        return false;
    }
    return true;
}

// Answers with Ok, Truncated, NotFirmware or BadChecksum; the other values need the file or the
// device, which this function does not see. The tests run from the cheapest to the full sum, and
// each one relies on the length the earlier ones established.
ImageCheck CheckImage(const std::vector<BYTE>& bytes)
{
    // The length is tested first so that memcmp stays inside the vector. A file of 10 bytes is
    // therefore Truncated whatever it contains, while 14 bytes of other text are NotFirmware.
    if (bytes.size() < kMagicLength || std::memcmp(bytes.data(), kMagic, kMagicLength) != 0)
        return bytes.size() < kMagicLength ? ImageCheck::Truncated : ImageCheck::NotFirmware;
    // The smallest size is tested before the header size field is read. A header size equal to the
    // file's length still passes.
    if (bytes.size() < kMinImageSize || ImageHeaderSize(bytes) > bytes.size())
        return ImageCheck::Truncated;
    // The sum wraps at 65536: 300 bytes of 0xFF add up to 76500 and leave 10964. The two checksum
    // bytes, at offsets 50 and 51, are left out because the stored value cannot include itself.
    WORD sum = 0;
    for (std::size_t i = 0; i < bytes.size(); ++i)
        if (i != kChecksumOffset && i != kChecksumOffset + 1)
            sum = WORD(sum + bytes[i]);
    // The low byte comes first: 0x34 0x12 in the file is 0x1234. The type field is stored the
    // other way round.
    const WORD stored = WORD(bytes[kChecksumOffset] | (bytes[kChecksumOffset + 1] << 8));
    return sum == stored ? ImageCheck::Ok : ImageCheck::BadChecksum;
}

bool ReadSizedImage(const char* path, std::vector<BYTE>& bytes)
{
    // Tests the length alone; neither the header text nor the checksum is looked at, so the device
    // checks built on it do not replace IsValidImageFile.
    return ReadImageFile(path, bytes) && bytes.size() >= kMinImageSize;
}

bool IsValidImageFile(const char* path)
{
    std::vector<BYTE> bytes;
    return ReadImageFile(path, bytes) && CheckImage(bytes) == ImageCheck::Ok;
}

WORD ImageType(const std::vector<BYTE>& bytes)
{
    if (bytes.size() < kTypeOffset + 2)
        return 0;
    // The high byte comes first: 0x12 0x34 at offset 74 gives 0x1234. ImageModelByte returns the
    // 0x12 of the same field.
    return WORD((bytes[kTypeOffset] << 8) | bytes[kTypeOffset + 1]);
}

BYTE ImageModelByte(const std::vector<BYTE>& bytes)
{
    return bytes.size() > kTypeOffset ? bytes[kTypeOffset] : 0;
}

DWORD ImageHeaderSize(const std::vector<BYTE>& bytes)
{
    if (bytes.size() < kHeaderSizeOffset + 4)
        return 0;
    // Each byte is widened to DWORD before its shift. As an int, a byte of 0x80 or more shifted by
    // 24 would run into the sign bit. The bytes 00 02 00 00 give 512.
    return DWORD(bytes[kHeaderSizeOffset]) | (DWORD(bytes[kHeaderSizeOffset + 1]) << 8) |
           (DWORD(bytes[kHeaderSizeOffset + 2]) << 16) | (DWORD(bytes[kHeaderSizeOffset + 3]) << 24);
}

void ImageVersion(const std::vector<BYTE>& bytes, int& major, int& minor)
{
    // Each part falls back to 0 on its own when the vector ends before its byte.
    major = bytes.size() > kVersionOffset ? bytes[kVersionOffset] : 0;
    minor = bytes.size() > kVersionOffset + 1 ? bytes[kVersionOffset + 1] : 0;
}

int CompareVersions(int majorA, int minorA, int majorB, int minorB)
{
    // The minor numbers count only when the major ones are equal: 9.50 against 10.00 is decided by
    // 9 < 10 and gives -1.
    if (majorA != majorB)
        return majorA < majorB ? -1 : 1;
    if (minorA != minorB)
        return minorA < minorB ? -1 : 1;
    return 0;
}

bool ImageMatchesDevice(bool checks, const char* path, const std::function<bool(const std::vector<BYTE>&)>& matches)
{
    if (!checks)
        return true;
    std::vector<BYTE> bytes;
    // The order matters: matches runs only on an image of at least 80 bytes, so it may read the
    // header fields, and an unreadable file never leads to a question to the device.
    return ReadSizedImage(path, bytes) && matches(bytes);
}

bool ImageNotOlderThanDevice(bool checks, const char* path, const std::function<bool(int*)>& readVersion)
{
    // Capturing by reference is sound because ImageMatchesDevice calls the lambda before it
    // returns and does not store it. Example: a register value of 0x0A02 splits into 10 and 2, so
    // an image of 10.2 compares as 0 and passes, while 9.50 gives -1 and is refused.
    return ImageMatchesDevice(checks, path, [&](const std::vector<BYTE>& bytes) {
        int version = 0;
        if (!readVersion(&version))
            return false;
        int major = 0, minor = 0;
        ImageVersion(bytes, major, minor);
        // Compared as numbers: as texts, 10.00 would sort before 9.00 and a newer image would be
        // taken for a downgrade.
        return CompareVersions(major, minor, (version >> 8) & 0xFF, version & 0xFF) >= 0;
    });
}

int ImageFileHeaderSize(bool checks, const char* path)
{
    if (!checks)
        return 0;
    std::vector<BYTE> bytes;
    if (!ReadSizedImage(path, bytes))
        return 0;
    const DWORD size = ImageHeaderSize(bytes);
    // The cast to int cannot overflow, since a size that passes is no larger than the file, which
    // ReadImageFile limits to 64 MiB.
    return size <= bytes.size() ? int(size) : 0;
}

} // namespace camerafw
