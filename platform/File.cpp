/*
 * Wraps a C FILE stream that the object owns from Open to Close. CFile turns the open flags into a
 * FileAccess and moves raw bytes; CStdioFile adds lines on top and does the CR LF translation
 * itself, since the stream is binary. Calls on a closed file return a failure value or do nothing.
 */
#include "File.h"

#include <cerrno>

CFile::~CFile() { Close(); }

BOOL CFile::Open(const char* path, UINT flags)
{
    Close();
    m_flags = flags;
    m_path = path;
    platform::FileAccess access;
    if (flags & modeCreate) {
        // With modeNoTruncate an existing file keeps its bytes, otherwise it starts empty.
        access.write = true;
        // modeCreate alone gives a write-only stream; modeReadWrite or modeNoTruncate adds
        // reading.
        access.read = (flags & modeReadWrite) || (flags & modeNoTruncate);
        access.create = true;
        access.truncate = !(flags & modeNoTruncate);
    } else if (flags & (modeReadWrite | modeWrite)) {
        access.read = true;
        access.write = true;
    } else {
        access.read = true;
    }
    m_fp = platform::OpenRegularFile(path, access, &m_error);
    return m_fp != nullptr;
}

void CFile::Close()
{
    if (m_fp) {
        // Buffered bytes may reach the disk only here, so a full disk can first show up in fclose.
        // The stream is gone even when that fails, hence m_fp is cleared either way.
        if (std::fclose(m_fp) != 0)
            m_error = errno;
        m_fp = nullptr;
    }
}

UINT CFile::Read(void* buffer, UINT count)
{
    if (!m_fp)
        return 0;
    return UINT(std::fread(buffer, 1, count, m_fp));
}

bool CFile::Write(const void* buffer, UINT count)
{
    if (!m_fp)
        return false;
    const bool ok = std::fwrite(buffer, 1, count, m_fp) == count;
    if (!ok)
        m_error = errno;
    return ok;
}

long long CFile::Seek(long long offset, UINT from)
{
    if (!m_fp)
        return -1;
    const int whence = from == begin ? SEEK_SET : from == current ? SEEK_CUR : SEEK_END;
    if (std::fseek(m_fp, long(offset), whence) != 0)
        return -1;
    return std::ftell(m_fp);
}

long long CFile::GetPosition() const { return m_fp ? std::ftell(m_fp) : -1; }

long long CFile::GetLength() const
{
    if (!m_fp)
        return 0;
    // The length is found by moving to the end, so the position is saved and put back for the next
    // read or write.
    const long pos = std::ftell(m_fp);
    std::fseek(m_fp, 0, SEEK_END);
    const long len = std::ftell(m_fp);
    std::fseek(m_fp, pos, SEEK_SET);
    return len;
}

void CFile::Flush()
{
    if (m_fp)
        std::fflush(m_fp);
}

BOOL CStdioFile::Open(const char* path, UINT flags) { return CFile::Open(path, flags); }

BOOL CStdioFile::ReadString(CString& line)
{
    line.Empty();
    if (!m_fp)
        return FALSE;
    int c;
    bool any = false;
    std::string s;
    while ((c = std::fgetc(m_fp)) != EOF) {
        // Tells an empty line from the end of the file: "\n" gives TRUE with an empty line, as
        // does a last line without "\n" with its text.
        any = true;
        if (c == '\n')
            break;
        s.push_back(char(c));
    }
    // Only one CR is dropped, and binary mode keeps it.
    if ((m_flags & typeBinary) == 0 && !s.empty() && s.back() == '\r')
        s.pop_back();
    line = CString(std::move(s));
    return any;
}

bool CStdioFile::WriteString(const char* text)
{
    if (!text)
        return true;
    if (m_flags & typeBinary)
        return Write(text, UINT(std::char_traits<char>::length(text)));
    std::string out;
    for (const char* p = text; *p; ++p) {
        if (*p == '\n')
            out.push_back('\r');
        out.push_back(*p);
    }
    return Write(out.data(), UINT(out.size()));
}
