/*
 * Builds the item records of the folder tree and lists the items one level below a given one.
 * KLTSpecialFolder and KLTFolderItem make an item, KLTBindToFolder turns it into a folder after
 * asking the disk, and EnumFolders hands out new items that can be bound in turn. No result is
 * kept here between calls, so an enumeration shows the disk and the mounts as they are at that
 * moment.
 */
#include "ui-klt/controls/browser/KLTShellNamespace.h"

#include "platform/FileFind.h"

#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>
#include <QStorageInfo>

#include <algorithm>

namespace {

// "/home/user/Music" gives "Music", and text without a slash comes back whole. A path that ends in
// a slash gives an empty string, which is why KLTFolderItem treats "/" apart.
CString lastPart(const CString& path)
{
    const int slash = path.ReverseFind('/');
    return slash < 0 ? path : path.Mid(slash + 1);
}

KLTItemIdList makeItem(KLTShellItem::Kind kind, const CString& name, const CString& path, bool fileSystem)
{
    auto item = std::make_shared<KLTShellItem>();
    item->kind = kind;
    item->name = name;
    item->path = path;
    item->fileSystem = fileSystem;
    return item;
}

std::vector<KLTItemIdList> subFolders(const CString& path)
{
    std::vector<KLTItemIdList> out;
    CFileFind finder;
    BOOL more = finder.FindFile(((path.Right(1) == "/" ? path : path + "/") + "*").c_str());
    // The FALSE that ends the search arrives together with the last entry, so the entry is handled
    // before more is tested again.
    while (more) {
        more = finder.FindNextFile();
        if (finder.IsDirectory() && !finder.IsDots())
            out.push_back(KLTFolderItem(finder.GetFilePath()));
    }
    return out;
}

bool removableRoot(const CString& root)
{
    // Only a match at position 0 counts: "/media/usb" is removable, "/data/mnt/x" is not.
    for (const char* prefix : {"/media/", "/run/media/", "/mnt/"})
        if (root.Find(prefix) == 0)
            return true;
    return false;
}

std::vector<KLTItemIdList> volumes()
{
    std::vector<KLTItemIdList> out;
    for (const QStorageInfo& storage : QStorageInfo::mountedVolumes()) {
        if (!storage.isValid() || !storage.isReady())
            continue;
        const CString root = CString::FromQString(storage.rootPath());
        CString name = CString::FromQString(storage.name());
        // A volume without a label is named after its mount point: "/mnt/data" is shown as "data
        // (/mnt/data)".
        if (name.IsEmpty())
            name = root == "/" ? CString("File System") : lastPart(root);
        auto item = std::make_shared<KLTShellItem>();
        item->kind = KLTShellItem::Kind::Volume;
        item->name = KLTVolumeDisplayName(name, root);
        item->path = root;
        item->removable = removableRoot(root);
        item->renamable = !storage.isReadOnly();
        out.push_back(item);
    }
    // Sorting by mount path puts "/" before the volumes mounted below it.
    std::sort(out.begin(), out.end(), [](const KLTItemIdList& a, const KLTItemIdList& b) { return a->path < b->path; });
    return out;
}

} // namespace

CString KLTVolumeDisplayName(const CString& name, const CString& root) { return name + " (" + root + ")"; }

CString KLTDesktopFolder()
{
    return CString::FromQString(QStandardPaths::writableLocation(QStandardPaths::DesktopLocation));
}

CString KLTDocumentsFolder()
{
    return CString::FromQString(QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation));
}

KLTItemIdList KLTFolderItem(const CString& path)
{
    return makeItem(KLTShellItem::Kind::Folder, path == "/" ? path : lastPart(path), path, true);
}

KLTItemIdList KLTSpecialFolder(int kind)
{
    switch (kind) {
    case 1: return makeItem(KLTShellItem::Kind::Desktop, "Desktop", CString(), false);
    case 3: {
        // Items are shared as const, so the record is copied before it gets its fixed name; the
        // path stays the real one.
        auto item = std::make_shared<KLTShellItem>(*KLTFolderItem(KLTDocumentsFolder()));
        item->name = "Documents";
        return item;
    }
    default: return makeItem(KLTShellItem::Kind::Computer, "Computer", CString(), false);
    }
}

KLTShellFolderPtr KLTBindToFolder(const KLTItemIdList& item)
{
    if (!item)
        return nullptr;
    // These two have an empty path and would fail the directory test below.
    if (item->kind == KLTShellItem::Kind::Desktop || item->kind == KLTShellItem::Kind::Computer)
        return std::make_shared<CKLTShellFolder>(item);
    // A folder deleted or unmounted since its item was made gives null here.
    if (!QFileInfo(item->path.ToQString()).isDir())
        return nullptr;
    return std::make_shared<CKLTShellFolder>(item);
}

std::vector<KLTItemIdList> CKLTShellFolder::EnumFolders() const
{
    switch (m_item->kind) {
    case KLTShellItem::Kind::Desktop: {
        std::vector<KLTItemIdList> out{KLTSpecialFolder(2)};
        if (QFileInfo(KLTDocumentsFolder().ToQString()).isDir())
            out.push_back(KLTSpecialFolder(3));
        const CString desktop = KLTDesktopFolder();
        if (QFileInfo(desktop.ToQString()).isDir())
            for (KLTItemIdList& folder : subFolders(desktop))
                out.push_back(std::move(folder));
        return out;
    }
    case KLTShellItem::Kind::Computer: return volumes();
    default: return subFolders(m_item->path);
    }
}
