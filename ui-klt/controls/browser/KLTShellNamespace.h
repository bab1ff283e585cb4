// The desktop's folder namespace as the folder browser walks it: the Desktop (the user's desktop
// folder with the Computer and Documents beside its own folders), the Computer (the mounted file
// systems, each shown as "Name (/mount/point)"), Documents and the file-system folders below.
// An item record stands where a shell item ID list would; a folder stands for a bound shell
// folder. Both are shared, so whoever holds one keeps it alive.
#pragma once

#include "platform/CString.h"

#include <memory>
#include <vector>

struct KLTShellItem
{
    enum class Kind { Desktop, Computer, Volume, Folder };
    Kind kind = Kind::Folder;
    CString name;          // the name shown
    CString path;          // the file-system path; empty for the Desktop and the Computer
    bool fileSystem = true;
    bool renamable = true;
    bool removable = false;
};
using KLTItemIdList = std::shared_ptr<const KLTShellItem>;

class CKLTShellFolder
{
public:
    explicit CKLTShellFolder(KLTItemIdList item) : m_item(std::move(item)) {}
    const KLTItemIdList& Item() const { return m_item; }
    // The folders directly inside, in name order (the Desktop and Computer in their own order).
    std::vector<KLTItemIdList> EnumFolders() const;

private:
    KLTItemIdList m_item;
};
using KLTShellFolderPtr = std::shared_ptr<CKLTShellFolder>;

// 1 the Desktop, 3 Documents, 2 and any other value the Computer.
KLTItemIdList KLTSpecialFolder(int kind);
// The item as a folder; null when it is no folder that can be entered.
KLTShellFolderPtr KLTBindToFolder(const KLTItemIdList& item);
// The item of a file-system folder.
KLTItemIdList KLTFolderItem(const CString& path);
// The display name of a mounted file system: "Name (/mount/point)".
CString KLTVolumeDisplayName(const CString& name, const CString& root);
// The user's desktop and documents folders (may not exist).
CString KLTDesktopFolder();
CString KLTDocumentsFolder();
