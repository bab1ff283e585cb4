/*
 * Searches in two modes behind one set of getters: kind 0 goes to CFileFind's file-system search,
 * and anything else walks shell namespace items. In shell mode FindFile stands on one root item,
 * while FindInFolder collects a folder's subfolders and needs a FindNextFile call before the
 * getters describe the first one. Each new shell search drops the state of the one before.
 */
#include "ui-klt/controls/browser/KLTFileFind.h"

#include "ui-klt/core/KLTUtil.h"

CKLTFileFind::~CKLTFileFind() { ReleaseShell(); }

void CKLTFileFind::ReleaseShell()
{
    m_parentFolder.reset();
    m_items.clear();
    m_next = 0;
    m_rootIdList.reset();
    m_currentIdList.reset();
    m_itemFolder.reset();
}

void CKLTFileFind::TakeNames(const KLTShellItem& item)
{
    // An item that is neither renamable nor part of the file system has no name to show.
    if (!item.renamable && !item.fileSystem) {
        m_displayName.Empty();
        return;
    }
    m_displayName = item.name;
    // Other items leave m_parsingName alone, so callers empty it first; otherwise the previous
    // item's path would remain.
    if (item.fileSystem)
        m_parsingName = item.path;
}

BOOL CKLTFileFind::FindFile(const char* name, DWORD kind)
{
    if (m_parentFolder || m_itemFolder || !m_items.empty())
        KLTTrace("");
    if (kind == 0) {
        ReleaseShell();
        m_bShellMode = FALSE;
        return CFileFind::FindFile(name);
    }
    m_bShellMode = TRUE;
    m_bDone = FALSE;
    ReleaseShell();
    m_displayName.Empty();
    m_parsingName.Empty();
    m_rootIdList = KLTSpecialFolder(int(kind));
    m_itemFolder = KLTBindToFolder(m_rootIdList);
    if (!m_itemFolder)
        return FALSE;
    TakeNames(*m_rootIdList);
    return TRUE;
}

BOOL CKLTFileFind::FindInFolder(const KLTShellFolderPtr& folder)
{
    m_bShellMode = TRUE;
    m_bDone = FALSE;
    ReleaseShell();
    if (!folder) {
        KLTTrace("");
        return FALSE;
    }
    m_items = folder->EnumFolders();
    if (m_items.empty())
        return FALSE;
    // Set only when there are items, so after a failed call FindNextFile takes its root branch and
    // returns FALSE.
    m_parentFolder = folder;
    return TRUE;
}

BOOL CKLTFileFind::FindNextFile()
{
    if (!m_bShellMode)
        return CFileFind::FindNextFile();
    // Standing on a root item there is nothing to advance to; the root keeps its names.
    if (!m_parentFolder) {
        m_bDone = TRUE;
        return FALSE;
    }
    m_parsingName.Empty();
    m_currentIdList.reset();
    if (m_next >= m_items.size())
        return FALSE;
    m_currentIdList = m_items[m_next++];
    m_itemFolder = KLTBindToFolder(m_currentIdList);
    m_bNoProbe = (m_currentIdList->removable || !m_currentIdList->renamable) ? TRUE : FALSE;
    TakeNames(*m_currentIdList);
    // As with CFileFind, FALSE can still come with a valid item. With two items the first call
    // returns TRUE and the second FALSE, yet both load one; a third call finds nothing and clears
    // the path and the current id list.
    return m_next < m_items.size() ? TRUE : FALSE;
}

CString CKLTFileFind::GetFileName() const { return m_bShellMode ? m_displayName : CFileFind::GetFileName(); }
CString CKLTFileFind::GetFilePath() const { return m_bShellMode ? CString() : CFileFind::GetFilePath(); }
BOOL CKLTFileFind::IsDots() const { return m_bShellMode ? FALSE : CFileFind::IsDots(); }
BOOL CKLTFileFind::IsDirectory() const { return m_bShellMode ? TRUE : CFileFind::IsDirectory(); }

void CKLTFileFind::Close()
{
    if (m_bShellMode)
        ReleaseShell();
    else
        CFileFind::Close();
}

CString CKLTFileFind::GetParsingName() { return m_parsingName; }
// Falls back to the root item, which is null after FindInFolder until FindNextFile loads an item.
KLTItemIdList CKLTFileFind::GetIdList() { return m_bDone || !m_currentIdList ? m_rootIdList : m_currentIdList; }
CString CKLTFileFind::GetDisplayName() { return m_displayName; }
KLTShellFolderPtr CKLTFileFind::GetItemFolder() { return m_itemFolder; }
BOOL CKLTFileFind::IsNoProbe() { return m_bNoProbe; }
