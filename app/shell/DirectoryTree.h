// CDirectoryTree and CDriveCombo: the two halves of a folder chooser that an owning dialog
// connects. The tree shows the folders along one path as a chain from the file-system root down,
// with the sub-folders of the last one below it; a double click walks up or down. The combo lists
// the desktop and the "drives": the home folder and the mounted file systems.
//
// The tree keeps its own current folder: nothing here changes the process's current folder (the
// model database is looked up from there). Each listing posts WM_DIRTREE_FOLDER_LISTED (0, 0) to
// the parent (the owner then shows the new path); it is a number of its own, so an owner can tell
// it from its path box's typing. Application thread only.
#pragma once

#include "platform/win/Controls.h"

constexpr UINT WM_DIRTREE_FOLDER_LISTED = WM_USER + 160;

class CDirectoryTree : public CTreeCtrl
{
public:
    CDirectoryTree();
    ~CDirectoryTree() override;

    // Shows the folder (the given one; without one the desktop in desktop mode, else the
    // remembered drive) as a chain and lists its sub-folders. FALSE, with the tree unchanged, for
    // a folder that cannot be entered.
    BOOL SetSelectedPath(LPCTSTR path);
    // The folder last listed, ending with "/".
    CString GetSelectedPath() const { return m_currentPath; }
    // The root of the file system the tree stands in; empty until a folder was shown.
    CString GetDriveLetter() const { return m_drive; }
    void SetDriveLetter(const CString& drive) { m_drive = drive; }
    void SetDesktopMode(BOOL desktop) { m_bDesktopMode = desktop; }
    // Four pictures: closed folder, closed selected, open folder, open selected.
    CImageList* SetNormalImageList(CImageList* images);
    void SetFolderImages(int closed, int closedSelected, int open, int openSelected);

    // The selected item was double-clicked (the reflected NM_DBLCLK).
    void OnDoubleClick(NMHDR* header, LRESULT* result);

protected:
    DECLARE_MESSAGE_MAP()

private:
    BOOL ListSubfolders(const CString& path, HTREEITEM item);
    void BuildPathFromItem(HTREEITEM item);
    void RemoveChildren(HTREEITEM item);
    void RemoveSiblings(HTREEITEM item);

    CString m_currentPath;
    CString m_drive;
    int m_closed = 0;
    int m_closedSelected = 1;
    int m_open = 2;
    int m_openSelected = 3;
    BOOL m_bDesktopMode = TRUE;
};

class CDriveCombo : public CComboBoxEx
{
public:
    CDriveCombo();
    ~CDriveCombo() override;

    // Item 0 "Desktop", then the home folder and every mounted file system with a picture by
    // its kind; selects the item of path.
    BOOL FillDrives(LPCTSTR path);
    // Item 0 for a path inside the desktop folder, else the drive that holds it, else item 0.
    void SelectDrive(LPCTSTR path);
    // Whether the item's folder can be read; otherwise says "Drive %s: is not ready.".
    BOOL IsDriveReady(int index);
    // Remembers the item to return to when a chosen drive is not ready.
    void SetDesktopMode(int index) { m_remembered = index; }
    int GetRememberedIndex() const { return m_remembered; }
    void SelectCurrentDrive(int ignored);
    // The folder an item stands for.
    CString GetDriveFolder(int index) const;

private:
    void CreateDriveImages();

    int m_remembered = 0;
    CImageList m_images;
    std::vector<CString> m_folders; // per item
};
