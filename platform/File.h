// CFile and CStdioFile over the C library's FILE. Text mode behaves as on the original platform:
// "\n" is written as CR LF and CR LF reads back as "\n", so file formats that need CR LF keep it.
#pragma once

#include "CString.h"

#include <cstdio>

namespace platform {

struct FileAccess
{
    bool read = false;
    bool write = false;
    bool create = false;   // made when missing
    bool truncate = false; // emptied when there
    bool append = false;   // every write goes to the end of the file
};

// Opens a regular file only: a FIFO, device, socket or folder is refused with EINVAL (a folder with
// EISDIR) at once, without waiting for a peer (opening a FIFO would block until one came). The
// stream is in binary mode; null with *error set to the errno when it cannot be opened.
std::FILE* OpenRegularFile(const char* path, const FileAccess& access, int* error);

} // namespace platform

// Opens only regular files (platform::OpenRegularFile).
class CFile
{
public:
    enum OpenFlags : UINT {
        modeRead = 0x0000,
        modeWrite = 0x0001,
        modeReadWrite = 0x0002,
        modeCreate = 0x1000,
        modeNoTruncate = 0x2000,
        typeText = 0x4000,
        typeBinary = 0x8000,
        shareDenyNone = 0x0040,
        shareDenyWrite = 0x0020,
        shareExclusive = 0x0010,
    };
    enum SeekPosition { begin = 0, current = 1, end = 2 };

    CFile() = default;
    virtual ~CFile();
    CFile(const CFile&) = delete;
    CFile& operator=(const CFile&) = delete;

    virtual BOOL Open(const char* path, UINT flags);
    virtual void Close();
    bool IsOpen() const { return m_fp != nullptr; }
    UINT Read(void* buffer, UINT count);
    // Writes all bytes; false when the file took fewer (disk full, closed).
    bool Write(const void* buffer, UINT count);
    long long Seek(long long offset, UINT from);
    long long GetPosition() const;
    long long GetLength() const;
    void Flush();
    CString GetFilePath() const { return m_path; }
    // errno of the last failed call, 0 when none failed.
    int LastError() const { return m_error; }

protected:
    std::FILE* m_fp = nullptr;
    CString m_path;
    UINT m_flags = 0;
    int m_error = 0;
};

class CStdioFile : public CFile
{
public:
    BOOL Open(const char* path, UINT flags) override;
    // Reads one line without its end; false at the end of the file.
    BOOL ReadString(CString& line);
    // Writes text; in text mode every "\n" becomes CR LF.
    bool WriteString(const char* text);
};
