// The firmware uploader: holds the image file of one upload, cuts its payload (the bytes after
// the header) into blocks or 256-byte pages and hands them to the adapter bound for the upload,
// which speaks the boot loader's registers. It checks the image's size and header before anything
// reaches the device, so a truncated file never gets as far as an erase. One upload at a time; the
// facade owns it.
#pragma once

#include "platform/CString.h"
#include "platform/Types.h"

#include <vector>

class CAppAdapter;

class CFirmwareUploader
{
public:
    static constexpr int kPageSize = 256;
    // A page goes out as twelve blocks of 21 bytes and one of 4.
    static constexpr int kPageBlockSize = 21;
    static constexpr int kPageBlocks = 12;
    static constexpr int kPageTailSize = kPageSize - kPageBlocks * kPageBlockSize;
    // An image must hold at least the header fields the checks read.
    static constexpr int kMinImageSize = 96;
    static constexpr int kMinHeaderSize = 80;
    // A register message carries at most 48 payload bytes: larger blocks would not fit.
    static constexpr int kMaxBlockSize = 45;
    static constexpr int kDefaultBlockSize = 32;

    CFirmwareUploader() = default;
    CFirmwareUploader(const CFirmwareUploader&) = delete;
    CFirmwareUploader& operator=(const CFirmwareUploader&) = delete;

    // Binds the adapter and takes its block size (clamped to 1..kMaxBlockSize).
    void SetAdapter(CAppAdapter* adapter);
    CAppAdapter* Adapter() const { return m_pAdapter; }

    bool IsValidFirmwareFile(const CString& path);
    bool IsFirmwareForDevice(const CString& path);
    bool MatchesFirmwareType(const CString& path);
    bool MatchesFirmwareModel(const CString& path);
    bool CheckFirmwareVersion(const CString& path);

    // Reads the image, takes the adapter's header size, checks that a payload is left and computes
    // its CRC-8; sets armed. False (nothing kept) when the file cannot be read or is too short.
    bool OpenImage(const CString& path);
    // As OpenImage with a given header size and sub-component, without arming.
    bool OpenComponentImage(const CString& path, int headerSize, int component);
    bool CloseImage();
    void CloseComponentImage();

    int GetBlockCount() const;
    int GetPageCount() const;
    int GetBlockSize() const { return m_nBlockSize; }
    int GetHeaderSize() const { return m_nHeaderSize; }
    BYTE GetChecksum() const { return m_nChecksum; }
    bool IsOpen() const { return m_bOpen; }
    bool IsArmed() const { return m_bArmed; }
    void SetArmed(bool on) { m_bArmed = on; }
    const CString& ImagePath() const { return m_strPath; }

    bool EnterBootMode();
    bool PrepareUpload();
    bool PreparePagedUpload();
    bool SendBlock(int index);
    bool FinishUpload();
    // Before the first page of a paged transfer.
    void ResetPageAddress() { m_bPageAddressPending = false; }
    bool SendPage(int page);
    bool FinishPagedUpload();
    bool HasFirmwareFiles(const CString& folder);
    bool SendComponentChecksum();
    bool EndServicePack();

    // Clamps a block size to what one message can carry.
    static int ClampBlockSize(int size);

private:
    bool readImage(const CString& path, int headerSize);

    CAppAdapter* m_pAdapter = nullptr;
    std::vector<BYTE> m_image;
    CString m_strPath;
    bool m_bOpen = false;
    bool m_bArmed = false;
    bool m_bPageAddressPending = false;
    int m_nBlockSize = kDefaultBlockSize;
    int m_nHeaderSize = 0;
    int m_nComponent = 0;
    BYTE m_nChecksum = 0;
};
