// CFileFind: walks the entries of one folder that match a name pattern. The pattern is a folder
// and a last part that may hold the wildcards * and ? ("/a/b/*.txt"); "*.*" matches every name
// and "*." every name without a dot, as installers type them. A pattern without wildcards
// finds that one entry. Entries come in name order, the "." and ".." entries included when the
// pattern matches them. Calling pattern: FindFile, then FindNextFile while the previous call
// returned TRUE; FindNextFile returns FALSE for the last entry, whose data is still valid.
#pragma once

#include "CString.h"

#include <vector>

class CFileFind
{
public:
    CFileFind() = default;
    virtual ~CFileFind() = default;
    CFileFind(const CFileFind&) = delete;
    CFileFind& operator=(const CFileFind&) = delete;

    // FALSE when the folder cannot be read or nothing matches.
    virtual BOOL FindFile(const char* name = nullptr, DWORD flags = 0);
    virtual BOOL FindNextFile();
    virtual CString GetFileName() const;
    virtual CString GetFilePath() const;
    virtual BOOL IsDots() const;
    virtual BOOL IsDirectory() const;
    virtual void Close();

    // Whether a name matches a pattern part as FindFile matches it.
    static bool MatchesPattern(const CString& name, const CString& pattern);

private:
    struct Entry
    {
        CString name;
        bool directory = false;
    };
    CString m_folder;
    std::vector<Entry> m_entries;
    int m_next = 0;    // the entry FindNextFile moves to
    int m_current = -1; // the entry the finder stands on
};
