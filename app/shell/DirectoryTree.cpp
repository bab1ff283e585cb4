#include "app/shell/DirectoryTree.h"

#include "platform/FileFind.h"
#include "platform/win/CommonDialogs.h"

#include <QApplication>
#include <QDir>
#include <QFileIconProvider>
#include <QFileInfo>
#include <QStandardPaths>
#include <QStorageInfo>
#include <QStyle>

#include <dirent.h>

namespace {

// Item data of a listed sub-folder (shown closed); the folders of the chain carry 0.
constexpr DWORD_PTR kListedFolder = 1;

CString desktopFolder()
{
    // A home without a desktop folder shows the home itself.
    const QString desktop = QStandardPaths::writableLocation(QStandardPaths::DesktopLocation);
    return CString::FromQString(QFileInfo(desktop).isDir() ? desktop : QDir::homePath());
}

CString homeFolder() { return CString::FromQString(QDir::homePath()); }

CString withSeparator(const CString& path) { return path.Right(1) == "/" ? path : path + "/"; }

CString joinPath(const CString& folder, const CString& name)
{
    if (folder.IsEmpty())
        return name;
    return withSeparator(folder) + name;
}

bool isDirectory(const CString& path) { return !path.IsEmpty() && QFileInfo(path.ToQString()).isDir(); }

// Whether the folder can be opened and read.
bool canRead(const CString& path)
{
    DIR* dir = ::opendir(path.c_str());
    if (!dir)
        return false;
    ::closedir(dir);
    return true;
}

// path lies in folder or is folder.
bool isInside(const CString& path, const CString& folder)
{
    if (folder.IsEmpty())
        return false;
    const CString f = withSeparator(folder);
    return path == folder || withSeparator(path).Left(f.GetLength()) == f;
}

} // namespace

// ---- the directory tree ----

BEGIN_MESSAGE_MAP(CDirectoryTree, CTreeCtrl)
ON_NOTIFY_REFLECT(NM_DBLCLK, &CDirectoryTree::OnDoubleClick)
END_MESSAGE_MAP()

CDirectoryTree::CDirectoryTree() = default;
CDirectoryTree::~CDirectoryTree() = default;

CImageList* CDirectoryTree::SetNormalImageList(CImageList* images) { return SetImageList(images, 0); }

void CDirectoryTree::SetFolderImages(int closed, int closedSelected, int open, int openSelected)
{
    m_closed = closed;
    m_closedSelected = closedSelected;
    m_open = open;
    m_openSelected = openSelected;
}

BOOL CDirectoryTree::SetSelectedPath(LPCTSTR path)
{
    CString folder;
    if (path && *path) {
        folder = path;
        if (!isDirectory(folder) || !canRead(folder))
            return FALSE;
        DeleteAllItems();
    } else if (m_bDesktopMode) {
        folder = desktopFolder();
        DeleteAllItems();
    } else if (!m_drive.IsEmpty()) {
        folder = m_drive;
        DeleteAllItems();
    } else {
        // No folder, no desktop, no drive: the folder last shown (or the program's current
        // folder), and the items stay.
        folder = m_currentPath.IsEmpty() ? CString::FromQString(QDir::currentPath()) : m_currentPath;
    }
    folder = CString::FromQString(QDir::cleanPath(folder.ToQString()));
    m_currentPath = withSeparator(folder);
    m_drive = CString::FromQString(QStorageInfo(folder.ToQString()).rootPath());

    // The chain from the root down; the root keeps its separator, so a path stays absolute.
    HTREEITEM parent = TVI_ROOT;
    HTREEITEM first = nullptr;
    HTREEITEM deepest = nullptr;
    std::vector<CString> parts;
    if (folder.Left(1) == "/")
        parts.emplace_back("/");
    const QStringList names = folder.ToQString().split('/', Qt::SkipEmptyParts);
    for (const QString& name : names)
        parts.emplace_back(CString::FromQString(name));
    for (const CString& part : parts) {
        HTREEITEM item = InsertItem(part.c_str(), m_open, m_openSelected, parent, TVI_LAST);
        SetItemData(item, 0);
        if (!first)
            first = item;
        deepest = item;
        parent = item;
    }
    for (HTREEITEM item = first; item; item = GetChildItem(item)) {
        Expand(item, TVE_EXPAND);
        if (item == deepest)
            break;
    }
    if (deepest)
        SelectItem(deepest);
    ListSubfolders(m_currentPath, deepest);
    // The chain of a deep folder is wider than the tree: the folder itself is what is chosen, so
    // its name is in view, not the root's.
    if (deepest)
        EnsureVisible(deepest);
    return TRUE;
}

BOOL CDirectoryTree::ListSubfolders(const CString& path, HTREEITEM item)
{
    const CString folder = withSeparator(path);
    CFileFind finder;
    BOOL more = finder.FindFile((folder + "*.*").c_str());
    if (!more) {
        // A folder without entries has nothing to list; only one that cannot be read is told.
        if (isDirectory(folder) && canRead(folder))
            return TRUE;
        ::MessageBox(m_hWnd, "FindFirstFile() returned INVALID_HANDLE_VALUE", "DEBUG", MB_OK);
        return FALSE;
    }
    while (more) {
        more = finder.FindNextFile();
        if (!finder.IsDirectory() || finder.IsDots())
            continue;
        HTREEITEM child = InsertItem(finder.GetFileName().c_str(), m_closed, m_closedSelected, item, TVI_SORT);
        SetItemData(child, kListedFolder);
    }
    finder.Close();
    Expand(item, TVE_EXPAND);
    if (m_hWnd)
        if (HWND owner = ::GetParent(m_hWnd))
            ::PostMessage(owner, WM_DIRTREE_FOLDER_LISTED, 0, 0);
    return TRUE;
}

void CDirectoryTree::OnDoubleClick(NMHDR*, LRESULT* result)
{
    if (result)
        *result = TRUE;
    HTREEITEM item = GetSelectedItem();
    if (!item)
        return;
    const bool expanded = (GetItemState(item, TVIS_EXPANDED) & TVIS_EXPANDED) != 0;
    HTREEITEM firstChild = GetChildItem(item);
    if (expanded && firstChild && GetItemData(firstChild) == kListedFolder)
        return; // its sub-folders are listed already
    if (GetItemData(item) == kListedFolder) {
        // A listed sub-folder becomes the new end of the chain.
        SetItemImage(item, m_open, m_openSelected);
        SetItemData(item, 0);
        RemoveSiblings(item);
    }
    // Whatever is below goes before the listing: the chain below a folder higher up, or the
    // sub-folders listed before the folder was closed (listed again, they would show twice).
    RemoveChildren(item);
    BuildPathFromItem(item);
    m_currentPath = withSeparator(m_currentPath);
    ListSubfolders(m_currentPath, item);
}

void CDirectoryTree::BuildPathFromItem(HTREEITEM item)
{
    std::vector<CString> parts;
    for (HTREEITEM up = item; up; up = GetParentItem(up))
        parts.insert(parts.begin(), GetItemText(up));
    CString path;
    for (const CString& part : parts)
        path = joinPath(path, part);
    m_currentPath = path;
}

void CDirectoryTree::RemoveChildren(HTREEITEM item)
{
    while (HTREEITEM child = GetChildItem(item))
        DeleteItem(child);
}

void CDirectoryTree::RemoveSiblings(HTREEITEM item)
{
    HTREEITEM parent = GetParentItem(item);
    HTREEITEM sibling = parent ? GetChildItem(parent) : GetRootItem();
    while (sibling) {
        HTREEITEM next = GetNextSiblingItem(sibling);
        if (sibling != item)
            DeleteItem(sibling);
        sibling = next;
    }
}

// ---- the drive combo ----

CDriveCombo::CDriveCombo() = default;
CDriveCombo::~CDriveCombo() = default;

void CDriveCombo::CreateDriveImages()
{
    m_images.DeleteImageList();
    m_images.Create(16, 16, 0, 5, 15);
    QFileIconProvider provider;
    const QIcon drive = provider.icon(QAbstractFileIconProvider::Drive);
    const QIcon pictures[] = {provider.icon(QAbstractFileIconProvider::Desktop),
                              QIcon::fromTheme("drive-removable-media", drive), drive,
                              provider.icon(QAbstractFileIconProvider::Folder),
                              QIcon::fromTheme("drive-optical", drive)};
    for (const QIcon& icon : pictures)
        m_images.Add(icon.pixmap(16, 16));
    SetImageList(&m_images);
}

BOOL CDriveCombo::FillDrives(LPCTSTR path)
{
    ResetContent();
    m_folders.clear();
    CreateDriveImages();
    CString desktopText;
    if (!desktopText.LoadString(2340))
        desktopText = "Desktop";
    InsertItem(-1, desktopText.c_str(), 0);
    m_folders.push_back(desktopFolder());
    InsertItem(-1, homeFolder().c_str(), 2);
    m_folders.push_back(homeFolder());
    for (const QStorageInfo& storage : QStorageInfo::mountedVolumes()) {
        if (!storage.isValid())
            continue;
        const CString root = CString::FromQString(storage.rootPath());
        const QByteArray type = storage.fileSystemType();
        int image = 2; // fixed and network file systems
        if (type == "iso9660" || type == "udf")
            image = 4;
        else if (root.Find("/media/") == 0 || root.Find("/run/media/") == 0)
            image = 1;
        InsertItem(-1, root.c_str(), image);
        m_folders.push_back(root);
    }
    SelectDrive(path);
    m_remembered = 0;
    return TRUE;
}

CString CDriveCombo::GetDriveFolder(int index) const
{
    return index >= 0 && std::size_t(index) < m_folders.size() ? m_folders[std::size_t(index)] : CString();
}

void CDriveCombo::SelectDrive(LPCTSTR path)
{
    const CString target = path ? CString(path) : CString();
    if (isInside(target, desktopFolder())) {
        SetCurSel(0);
        return;
    }
    // The deepest drive that holds the path.
    int best = 0;
    int bestLength = -1;
    for (std::size_t i = 1; i < m_folders.size(); ++i)
        if (isInside(target, m_folders[i]) && m_folders[i].GetLength() > bestLength) {
            best = int(i);
            bestLength = m_folders[i].GetLength();
        }
    SetCurSel(best);
}

BOOL CDriveCombo::IsDriveReady(int index)
{
    const CString folder = GetDriveFolder(index);
    if (!folder.IsEmpty() && canRead(folder))
        return TRUE;
    CString text;
    text.Format("Drive %s: is not ready.", folder.c_str());
    ::MessageBox(m_hWnd, text.c_str(), "Error", MB_OK | MB_ICONWARNING);
    return FALSE;
}

void CDriveCombo::SelectCurrentDrive(int) { SetCurSel(m_remembered); }
