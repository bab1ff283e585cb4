#include "adapters/FirmwareUploader.h"

#include "adapters/AppAdapter.h"
#include "device-link/Crc8.h"
#include "platform/File.h"

#include <algorithm>
#include <cstring>
#include <iterator>

namespace {

constexpr int kHeaderSizeOffset = 60;
// Larger files are not firmware images of these devices.
constexpr long long kMaxImageSize = 64L * 1024 * 1024;

DWORD readLe32(const std::vector<BYTE>& bytes, int offset)
{
    return DWORD(bytes[offset]) | (DWORD(bytes[offset + 1]) << 8) | (DWORD(bytes[offset + 2]) << 16) |
           (DWORD(bytes[offset + 3]) << 24);
}

} // namespace

int CFirmwareUploader::ClampBlockSize(int size) { return std::clamp(size, 1, kMaxBlockSize); }

void CFirmwareUploader::SetAdapter(CAppAdapter* adapter)
{
    m_pAdapter = adapter;
    if (adapter)
        m_nBlockSize = ClampBlockSize(adapter->GetBlockSize());
}

bool CFirmwareUploader::IsValidFirmwareFile(const CString& path)
{
    return m_pAdapter && m_pAdapter->IsValidFirmwareFile(path);
}
bool CFirmwareUploader::IsFirmwareForDevice(const CString& path)
{
    return m_pAdapter && m_pAdapter->IsFirmwareForDevice(path);
}
bool CFirmwareUploader::MatchesFirmwareType(const CString& path)
{
    return m_pAdapter && m_pAdapter->MatchesFirmwareType(path);
}
bool CFirmwareUploader::MatchesFirmwareModel(const CString& path)
{
    return m_pAdapter && m_pAdapter->MatchesFirmwareModel(path);
}
bool CFirmwareUploader::CheckFirmwareVersion(const CString& path)
{
    return m_pAdapter && m_pAdapter->CheckFirmwareVersion(path);
}

bool CFirmwareUploader::readImage(const CString& path, int headerSize)
{
    CloseComponentImage();
    // Only a regular file: a FIFO chosen as an image would block the open for good.
    CFile file;
    if (!file.Open(path.c_str(), CFile::modeRead | CFile::typeBinary))
        return false;
    const long long size = file.GetLength();
    // Header size 0: the checks are off (profile "CheckFirmware" = 0) and the whole file is the
    // payload, so no header field is read; otherwise the header must be there to be checked.
    const bool headerless = headerSize == 0;
    if (size < (headerless ? 1 : kMinImageSize) || size > kMaxImageSize)
        return false;
    std::vector<BYTE> bytes(static_cast<size_t>(size));
    if (file.Read(bytes.data(), UINT(size)) != UINT(size))
        return false;
    // The header must cover the fields the checks read and leave a payload to send: an image
    // whose header claims the whole file would erase the flash and send nothing.
    if (!headerless) {
        const DWORD stored = readLe32(bytes, kHeaderSizeOffset);
        if (headerSize < kMinHeaderSize || DWORD(headerSize) >= DWORD(size))
            return false;
        if (stored != 0 && stored >= DWORD(size))
            return false;
    }
    m_image = std::move(bytes);
    m_strPath = path.Left(260);
    m_nHeaderSize = headerSize;
    m_nChecksum = ComputeCrc8(m_image.data(), int(m_image.size()), headerSize);
    m_bOpen = true;
    return true;
}

bool CFirmwareUploader::OpenImage(const CString& path)
{
    if (!m_pAdapter)
        return false;
    if (!readImage(path, m_pAdapter->GetImageHeaderSize(path)))
        return false;
    m_nComponent = 0;
    m_bArmed = true;
    return true;
}

bool CFirmwareUploader::OpenComponentImage(const CString& path, int headerSize, int component)
{
    if (!m_pAdapter || !readImage(path, headerSize))
        return false;
    m_nComponent = component;
    return true;
}

bool CFirmwareUploader::CloseImage()
{
    CloseComponentImage();
    m_bArmed = false;
    return true;
}

void CFirmwareUploader::CloseComponentImage()
{
    m_image.clear();
    m_image.shrink_to_fit();
    m_bOpen = false;
    m_nChecksum = 0;
    m_nHeaderSize = 0;
}

int CFirmwareUploader::GetBlockCount() const
{
    if (!m_bOpen)
        return 0;
    const int payload = int(m_image.size()) - m_nHeaderSize;
    return (payload + m_nBlockSize - 1) / m_nBlockSize;
}

int CFirmwareUploader::GetPageCount() const
{
    if (!m_bOpen)
        return 0;
    const int payload = int(m_image.size()) - m_nHeaderSize;
    return (payload + kPageSize - 1) / kPageSize;
}

bool CFirmwareUploader::EnterBootMode() { return m_pAdapter && m_pAdapter->EnterBootMode(); }

bool CFirmwareUploader::PrepareUpload()
{
    return m_pAdapter && m_pAdapter->PrepareUpload(m_nBlockSize, GetBlockCount(), m_nComponent);
}

bool CFirmwareUploader::PreparePagedUpload()
{
    return m_pAdapter && m_pAdapter->PreparePagedUpload(m_nBlockSize, GetBlockCount(), m_nComponent);
}

bool CFirmwareUploader::SendBlock(int index)
{
    if (!m_pAdapter || !m_bOpen || index < 0)
        return false;
    const long long offset = m_nHeaderSize + (long long)index * m_nBlockSize;
    if (offset >= (long long)m_image.size())
        return false;
    const int length = int(std::min<long long>(m_nBlockSize, (long long)m_image.size() - offset));
    return m_pAdapter->SendBlock(index, m_image.data() + offset, length);
}

bool CFirmwareUploader::FinishUpload() { return m_pAdapter && m_pAdapter->FinishUpload(m_nChecksum); }

bool CFirmwareUploader::SendPage(int page)
{
    if (!m_pAdapter || !m_bOpen || page < 0)
        return false;
    const long long offset = m_nHeaderSize + (long long)page * kPageSize;
    if (offset >= (long long)m_image.size())
        return false;
    const DWORD base = DWORD(m_pAdapter->Services().SettingInt("FirmwareAddress", 0));
    BYTE bytes[kPageSize];
    std::memset(bytes, 0, sizeof bytes);
    const size_t available = std::min<size_t>(kPageSize, m_image.size() - size_t(offset));
    std::memcpy(bytes, m_image.data() + offset, available);
    // Erased flash needs no writing; the next page written must say where it goes.
    if (std::all_of(std::begin(bytes), std::end(bytes), [](BYTE b) { return b == 0xFF; })) {
        m_bPageAddressPending = true;
        return true;
    }
    if (m_bPageAddressPending && !m_pAdapter->SetLoadAddress(base + DWORD(kPageSize) * DWORD(page)))
        return false;
    // A refused block would shift every later byte of the flash: any failure fails the page.
    for (int i = 0; i < kPageBlocks; ++i) {
        if (!m_pAdapter->SendBlock(page, bytes + i * kPageBlockSize, kPageBlockSize))
            return false;
    }
    if (!m_pAdapter->SendBlock(page, bytes + kPageBlocks * kPageBlockSize, kPageTailSize))
        return false;
    m_bPageAddressPending = false;
    return true;
}

bool CFirmwareUploader::FinishPagedUpload() { return m_pAdapter && m_pAdapter->FinishPagedUpload(m_nChecksum); }

bool CFirmwareUploader::HasFirmwareFiles(const CString& folder)
{
    return m_pAdapter && m_pAdapter->HasFirmwareFiles(folder);
}

bool CFirmwareUploader::SendComponentChecksum()
{
    // The loader must take the checksum and report the image verified: a refused checksum is a
    // failed component, never a finished one.
    return m_pAdapter && m_pAdapter->SetUploadChecksum(m_nChecksum) && m_pAdapter->WaitVerifyDone();
}

bool CFirmwareUploader::EndServicePack()
{
    m_bArmed = false;
    return m_pAdapter && m_pAdapter->SetLoaderAddress(0);
}
