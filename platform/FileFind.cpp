/*
 * Lists a folder's matching entries from a snapshot. FindFile reads the whole folder at once and
 * sorts it, FindNextFile only moves an index through the result, and the getters read the entry at
 * that index. Changes made to the folder afterwards do not show until the next FindFile.
 */
#include "FileFind.h"

#include <algorithm>
#include <dirent.h>
#include <fnmatch.h>
#include <sys/stat.h>

bool CFileFind::MatchesPattern(const CString& name, const CString& pattern)
{
    if (pattern == "*.*" || pattern == "*")
        return true;
    if (pattern == "*.")
        return name.Find('.') < 0 || name == "." || name == "..";
    return fnmatch(pattern.c_str(), name.c_str(), 0) == 0;
}

BOOL CFileFind::FindFile(const char* name, DWORD)
{
    Close();
    CString pattern = name && *name ? name : "*.*";
    const int slash = pattern.ReverseFind('/');
    const CString folder = slash < 0 ? CString(".") : (slash == 0 ? CString("/") : pattern.Left(slash));
    const CString part = pattern.Mid(slash + 1);
    if (part.IsEmpty())
        return FALSE;
    DIR* dir = ::opendir(folder.c_str());
    if (!dir)
        return FALSE;
    while (const dirent* e = ::readdir(dir)) {
        const CString entryName(e->d_name);
        if (!MatchesPattern(entryName, part))
            continue;
        struct stat st {};
        const CString path = (folder.Right(1) == "/" ? folder : folder + "/") + entryName;
        // stat follows links: a link to a folder counts as a directory, while a dangling link is
        // listed as a non-directory.
        const bool isDir = ::stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
        m_entries.push_back({entryName, isDir});
    }
    ::closedir(dir);
    std::sort(m_entries.begin(), m_entries.end(), [](const Entry& a, const Entry& b) { return a.name < b.name; });
    m_folder = folder;
    m_next = 0;
    m_current = -1;
    return m_entries.empty() ? FALSE : TRUE;
}

BOOL CFileFind::FindNextFile()
{
    if (m_next >= int(m_entries.size()))
        return FALSE;
    // With two entries the calls return TRUE, then FALSE with the second entry current. Further
    // calls leave it current.
    m_current = m_next++;
    return m_next < int(m_entries.size()) ? TRUE : FALSE;
}

CString CFileFind::GetFileName() const
{
    return m_current >= 0 ? m_entries[std::size_t(m_current)].name : CString();
}

CString CFileFind::GetFilePath() const
{
    if (m_current < 0)
        return CString();
    return (m_folder.Right(1) == "/" ? m_folder : m_folder + "/") + m_entries[std::size_t(m_current)].name;
}

BOOL CFileFind::IsDots() const
{
    const CString name = GetFileName();
    return (name == "." || name == "..") ? TRUE : FALSE;
}

BOOL CFileFind::IsDirectory() const
{
    return m_current >= 0 && m_entries[std::size_t(m_current)].directory ? TRUE : FALSE;
}

void CFileFind::Close()
{
    m_entries.clear();
    m_folder.Empty();
    m_next = 0;
    m_current = -1;
}
