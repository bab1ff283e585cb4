// CKLTFileFind: the file finder that walks either a folder's entries (file mode, the plain
// finder's own behaviour) or the sub-folders of a namespace folder (shell mode): after FindFile
// with a root kind (1 Desktop, 2 Computer, 3 Documents) it stands on that root item; after
// FindInFolder it enumerates the folder's sub-folders. Shell items carry a display name and,
// when they are file-system folders, their path as parsing name. The calling pattern is the
// plain finder's: FindNextFile returns FALSE for the last item, whose data is still valid.
#pragma once

#include "platform/FileFind.h"
#include "ui-klt/controls/browser/KLTShellNamespace.h"

class CKLTFileFind : public CFileFind
{
public:
    CKLTFileFind() = default;
    ~CKLTFileFind() override;

    // kind 0: a file-mode search of name; any other kind: stands on that shell root.
    BOOL FindFile(const char* name = nullptr, DWORD kind = 0) override;
    BOOL FindNextFile() override;
    CString GetFileName() const override;
    CString GetFilePath() const override;
    BOOL IsDots() const override;
    BOOL IsDirectory() const override;
    void Close() override;

    virtual CString GetParsingName();
    // FALSE for a null folder or one without sub-folders.
    virtual BOOL FindInFolder(const KLTShellFolderPtr& folder);
    // The root item after FindFile, else the current item.
    virtual KLTItemIdList GetIdList();
    virtual CString GetDisplayName();
    // The current item as a folder; null when it cannot be entered.
    virtual KLTShellFolderPtr GetItemFolder();
    // The item is on removable media or cannot be renamed: the browser does not look inside it
    // before it is opened.
    virtual BOOL IsNoProbe();

private:
    void ReleaseShell();
    void TakeNames(const KLTShellItem& item);

    BOOL m_bShellMode = FALSE;
    BOOL m_bDone = FALSE;
    KLTShellFolderPtr m_parentFolder;
    std::vector<KLTItemIdList> m_items; // the enumeration of m_parentFolder
    std::size_t m_next = 0;
    KLTItemIdList m_rootIdList;
    KLTItemIdList m_currentIdList;
    KLTShellFolderPtr m_itemFolder;
    CString m_displayName;
    CString m_parsingName;
    BOOL m_bNoProbe = FALSE;
};
