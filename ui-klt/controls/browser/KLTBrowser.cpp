/*
 * Lets the user pick a file or folder: a combo shows the current folder, a tree drops down from
 * it, and a file list or a name edit fills the space below. Browse must come first, as it creates
 * the four child windows and loads the tree from a path or a shell namespace root; deeper folders
 * are loaded as they are opened. The children report to OnWndMsg, whose handlers update
 * m_currentFolder, m_fileName and m_fullPath and tell the parent window. m_dropDownClosed tracks
 * whether the tree is showing, and m_bSelectedByProgram keeps selections made in code from being
 * reported.
 */
#include "ui-klt/controls/browser/KLTBrowser.h"

#include "ui-klt/controls/browser/KLTFileFind.h"
#include "ui-klt/core/KLTUtil.h"

#include <QApplication>
#include <QFileIconProvider>
#include <QFileInfo>
#include <QFontMetrics>
#include <QIcon>
#include <QStorageInfo>
#include <QStyle>
#include <QStyleOptionComboBox>

namespace {

constexpr DWORD kOwnerDraw = WS_CHILD | WS_VISIBLE | BS_OWNERDRAW;
constexpr int kIconSize = 16;

// Shell items keep their namespace order until a drive has been compared; from then on, and in
// path mode, names sort alphabetically.
// The compare function the tree calls has no browser to ask; browsing and sorting both run on the
// user-interface thread, one browse at a time.
thread_local bool g_nameOrder = false;

bool isAbsolute(const CString& path) { return path.GetLength() > 0 && path[0] == '/'; }

// A name that carries a mount point ("Name (/mnt/x)") or is itself an absolute path.
bool isDriveText(const CString& name)
{
    if (isAbsolute(name))
        return true;
    // "Data (/mnt/x)" passes: the parenthesis must be followed by a slash and closed later, so
    // "Data (old)" is a plain name.
    const int open = name.Find("(/");
    return open >= 0 && name.Find(')', open) > open;
}

// An empty side yields the other one unchanged, and a separator is added only where needed: "/"
// with "a" gives "/a", "/home" with "a" gives "/home/a".
CString joinPath(const CString& folder, const CString& name)
{
    if (folder.IsEmpty())
        return name;
    if (name.IsEmpty())
        return folder;
    return folder.Right(1) == "/" ? folder + name : folder + "/" + name;
}

CString withoutTrailingSeparator(CString path)
{
    // Stops at one character, so "/" survives while "/home//" becomes "/home".
    while (path.GetLength() > 1 && path.Right(1) == "/")
        path = path.Left(path.GetLength() - 1);
    return path;
}

CString lastPart(const CString& path)
{
    const int slash = path.ReverseFind('/');
    return slash < 0 ? path : path.Mid(slash + 1);
}

CString folderPattern(const CString& path, const char* pattern)
{
    return (path.Right(1) == "/" ? path : path + "/") + pattern;
}

CString itemText(CKLTListItem* item) { return item ? CString::FromQString(item->text(0)) : CString(); }

int compareNoCase(const CString& a, const CString& b)
{
    return QString::compare(a.ToQString(), b.ToQString(), Qt::CaseInsensitive);
}

} // namespace

CKLTBrowser::CKLTBrowser(CWnd* owner) : CButton(), CKLTControl(owner ? owner : this)
{
    // The combo's button only asks the browser for the folder drop-down.
    m_combo.SetDropDownEnabled(FALSE);
    m_tree.SetCompareFunction(&CKLTBrowser::CompareNames, 0);
    m_tree.SetSort(TRUE);
}

CKLTBrowser::~CKLTBrowser()
{
    m_placeholders.clear();
    m_pictures.clear();
    // Destroying a window destroys its children too, so the child windows still inside the browser
    // are detached first. The tests skip a child that was never created or that now has another
    // parent.
    for (CWnd* child : {static_cast<CWnd*>(&m_edit), static_cast<CWnd*>(&m_list), static_cast<CWnd*>(&m_tree),
                        static_cast<CWnd*>(&m_combo)})
        if (child->m_hWnd && ::IsWindow(child->m_hWnd) && ::GetParent(child->m_hWnd) == m_hWnd)
            ::SetParent(child->m_hWnd, nullptr);
}

BOOL CKLTBrowser::Create(UINT id, const RECT& rect, CWnd* parent)
{
    if (!parent)
        KLTTrace("");
    return CWnd::Create("BUTTON", "KLTBrowser", kOwnerDraw, rect, parent, id);
}

BOOL CKLTBrowser::AttachToPlaceholder(UINT id, CWnd* parent)
{
    const BOOL result = ReplacePlaceholder(id, parent, "SysTreeView32");
    if (IsWindowThere())
        SetStyles(DWORD(::GetWindowLongPtr(m_hWnd, GWL_STYLE)) | kOwnerDraw | WS_TABSTOP,
                  DWORD(::GetWindowLongPtr(m_hWnd, GWL_EXSTYLE)));
    return result;
}

// ---- properties passed on to the children ----

std::array<CKLTQTControl*, 4> CKLTBrowser::Children() { return {&m_combo, &m_tree, &m_list, &m_edit}; }

void CKLTBrowser::ForEachChild(const std::function<void(CKLTControl&)>& apply)
{
    for (CKLTQTControl* child : Children())
        apply(*child);
}

void CKLTBrowser::SetUseAmbientFont(BOOL use)
{
    ForEachChild([&](CKLTControl& child) { child.SetUseAmbientFont(use); });
    CKLTControl::SetUseAmbientFont(use);
}

void CKLTBrowser::SetUsePalette(BOOL use)
{
    ForEachChild([&](CKLTControl& child) { child.SetUsePalette(use); });
    CKLTControl::SetUsePalette(use);
}

void CKLTBrowser::SetBuildInactiveFromActivePalette(BOOL build)
{
    ForEachChild([&](CKLTControl& child) { child.SetBuildInactiveFromActivePalette(build); });
    CKLTControl::SetBuildInactiveFromActivePalette(build);
}

void CKLTBrowser::SetBuildDisabledFromActivePalette(BOOL build)
{
    ForEachChild([&](CKLTControl& child) { child.SetBuildDisabledFromActivePalette(build); });
    CKLTControl::SetBuildDisabledFromActivePalette(build);
}

void CKLTBrowser::SetRedrawControl(BOOL redraw)
{
    ForEachChild([&](CKLTControl& child) { child.SetRedrawControl(redraw); });
    CKLTControl::SetRedrawControl(redraw);
}

void CKLTBrowser::Refresh()
{
    if (IsWindowThere()) {
        LOGFONT lf;
        GetLogFont(&lf);
        CFont font;
        if (!font.CreateFontIndirect(&lf))
            KLTTrace("");
        CWnd::SetFont(&font, FALSE);
        ForEachChild([&](CKLTControl& child) { child.SetFont(&font); });
        ::RedrawWindow(m_hWnd, nullptr, nullptr, RDW_ERASE | RDW_INVALIDATE | RDW_UPDATENOW);
    }
    CKLTControl::Refresh();
}

void CKLTBrowser::SetFrameShadow(int type)
{
    for (CKLTQTControl* child : Children())
        child->SetFrameShadow(type);
}

void CKLTBrowser::SetChildPalette(int group, std::vector<COLORREF> colors)
{
    ForEachChild([&](CKLTControl& child) { child.SetPalette(group, colors); });
}

// Arrow keys and characters are claimed, since the dialog manager would otherwise use them for its
// own navigation.
UINT CKLTBrowser::GetDlgCodeValue() { return DLGC_WANTARROWS | DLGC_WANTCHARS; }

// ---- layout and views ----

void CKLTBrowser::Layout()
{
    if (!IsWindowThere())
        return;
    CRect c;
    CWnd::GetClientRect(&c);
    const CRect comboRect(c.left, c.top, c.right, c.top + m_comboHeight);
    m_dropRect = CRect(c.left, c.top + m_comboHeight, c.right,
                       m_dropDownHeight == -1 ? c.bottom : c.top + m_comboHeight + m_dropDownHeight);
    // Client coordinates start at 0: with a combo of 24 and a spacing of 4 pixels, list and edit
    // both begin at 28, as only one of them is shown at a time, while the tree begins at 24, right
    // under the combo.
    const int below = c.top + m_comboHeight + m_spacing;
    const CRect listRect(c.left, below, c.right, c.bottom);
    const CRect editRect(c.left, below, c.right, below + m_editHeight);
    auto place = [](CWnd& child, const CRect& r) {
        ::MoveWindow(child.m_hWnd, r.left, r.top, r.Width(), r.Height(), TRUE);
    };

    // Each child is created on the first call and only moved later. A failed creation is traced
    // and leaves its flag unset, so the next Layout tries again.
    if (m_bComboCreated) {
        place(m_combo, comboRect);
    } else if (m_combo.Create(kComboId, comboRect, this)) {
        m_bComboCreated = TRUE;
        // This single entry is what SetCurrentFolder later overwrites with the folder's path.
        m_combo.AddItem("", 0);
        QStyleOptionComboBox option;
        option.initFrom(&m_combo);
        option.rect = m_combo.rect();
        // The edit field's width, less one pixel, is the space SetCurrentFolder shortens the path
        // to.
        m_pathWidth = m_combo.style()
                          ->subControlRect(QStyle::CC_ComboBox, &option, QStyle::SC_ComboBoxEditField, &m_combo)
                          .width() -
                      1;
    } else {
        KLTTrace("");
    }
    // The folder tree drops down over the file view, inside the browser, so that its reports
    // reach the browser as a child's do.
    if (m_bTreeCreated) {
        place(m_tree, m_dropRect);
    } else if (m_tree.Create(UINT(-1), m_dropRect, this)) {
        m_bTreeCreated = TRUE;
    } else {
        KLTTrace("");
    }
    m_combo.SetBrowser(this);
    if (m_bListCreated) {
        place(m_list, listRect);
    } else if (m_list.Create(kListId, listRect, this)) {
        m_bListCreated = TRUE;
    } else {
        KLTTrace("");
    }
    if (m_bEditCreated) {
        place(m_edit, editRect);
    } else if (m_edit.Create(kEditId, editRect, this)) {
        m_bEditCreated = TRUE;
    } else {
        KLTTrace("");
    }
}

// Mode 0 shows the file list and mode 1 the name edit; any other mode is traced and leaves the
// children as they are.
void CKLTBrowser::ShowView()
{
    if (m_viewMode == 0)
        ShowFileList();
    else if (m_viewMode == 1)
        ShowFileNameEdit();
    else
        KLTTrace("");
}

void CKLTBrowser::ShowFileList()
{
    // A visible, filled list is kept so that its selection survives. Choosing a folder in the
    // drop-down needs no test of its own, as ShowFolderTree has hidden the list by then; a folder
    // selected in code may change under a visible list, hence the flag.
    const bool refill = !m_list.isVisible() || m_list.GetCount() == 0 || m_bSelectedByProgram;
    m_bSelectedByProgram = FALSE;
    if (refill) {
        m_list.ResetContent();
        // Only a file-system folder has files; a namespace name ("Desktop") lists nothing rather
        // than a folder of that name under the process's current folder.
        if (isAbsolute(m_currentFolder)) {
            const std::vector<CString> patterns = m_filters.empty() ? std::vector<CString>{"*"} : m_filters;
            CKLTListItem* after = nullptr;
            for (const CString& pattern : patterns) {
                CFileFind finder;
                BOOL more = finder.FindFile(folderPattern(m_currentFolder, pattern).c_str());
                // FindNextFile makes the next match current and says whether another follows, so
                // the body also runs for the last match, after more has turned FALSE.
                while (more) {
                    more = finder.FindNextFile();
                    if (finder.IsDirectory() || finder.IsDots())
                        continue;
                    CKLTListItem* item = m_list.CreateItem(after);
                    item->setText(0, finder.GetFileName().ToQString());
                    after = item;
                }
            }
        }
    }
    if (m_bTreeCreated)
        m_tree.CKLTControl::ShowWindow(SW_HIDE);
    if (m_bEditCreated)
        m_edit.CKLTControl::ShowWindow(SW_HIDE);
    if (m_bListCreated)
        m_list.CKLTControl::ShowWindow(SW_SHOW);
}

void CKLTBrowser::ShowFolderTree()
{
    if (m_bEditCreated)
        m_edit.CKLTControl::ShowWindow(SW_HIDE);
    if (m_bListCreated)
        m_list.CKLTControl::ShowWindow(SW_HIDE);
    if (m_bTreeCreated) {
        ::MoveWindow(m_tree.m_hWnd, m_dropRect.left, m_dropRect.top, m_dropRect.Width(), m_dropRect.Height(), TRUE);
        ::SetWindowPos(m_tree.m_hWnd, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
        m_tree.CKLTControl::ShowWindow(SW_SHOW);
    }
}

void CKLTBrowser::ShowFileNameEdit()
{
    if (m_bListCreated)
        m_list.CKLTControl::ShowWindow(SW_HIDE);
    if (m_bTreeCreated)
        m_tree.CKLTControl::ShowWindow(SW_HIDE);
    if (m_bEditCreated) {
        m_edit.SetText(m_fileName.c_str());
        m_edit.CKLTControl::ShowWindow(SW_SHOW);
    }
}

int CKLTBrowser::IsDropDownClosed() { return m_dropDownClosed; }
void CKLTBrowser::SetDropDownClosed(int closed) { m_dropDownClosed = closed; }
void CKLTBrowser::SetIgnoreNextPopup(BOOL ignore) { m_bIgnoreNextPopup = ignore; }
void CKLTBrowser::SetViewMode(int mode) { m_viewMode = mode; }
int CKLTBrowser::GetViewMode() { return m_viewMode; }
void CKLTBrowser::AddFilter(const char* pattern)
{
    if (!pattern || !*pattern) {
        KLTTrace("");
        return;
    }
    m_filters.emplace_back(pattern);
}

void CKLTBrowser::ResetContent()
{
    // The placeholder map is emptied along with the tree, because it points at items that
    // ResetContent removes.
    m_placeholders.clear();
    m_tree.ResetContent();
    m_list.ResetContent();
}

// -1 lets the drop-down reach the browser's bottom edge. The height takes effect in the next
// Layout, which Browse calls.
void CKLTBrowser::SetDropDownHeight(int pixels)
{
    if (pixels < 1 && pixels != -1)
        KLTTrace("");
    m_dropDownHeight = pixels;
}

void CKLTBrowser::SetSpacing(int pixels)
{
    if (pixels < 0)
        KLTTrace("");
    m_spacing = pixels;
}

void CKLTBrowser::SetComboHeight(int pixels)
{
    if (pixels < 1)
        KLTTrace("");
    m_comboHeight = pixels;
}

void CKLTBrowser::SetEditHeight(int pixels)
{
    if (pixels < 1)
        KLTTrace("");
    m_editHeight = pixels;
}

// ---- browsing ----

BOOL CKLTBrowser::Browse(int rootKind, const char* path)
{
    // A shell namespace starts in its own order; path mode switches to names below, before any
    // item is added.
    g_nameOrder = false;
    m_rootKind = rootKind;
    // Layout must come first, as it creates the tree and the combo entry that the rest of the
    // method fills.
    Layout();
    ResetContent();
    if (rootKind != 0) {
        m_rootPath.Empty();
        CKLTFileFind finder;
        if (finder.FindFile(nullptr, DWORD(rootKind)))
            finder.FindNextFile();
        CKLTListItem* root = m_tree.CreateChildItem(nullptr, nullptr);
        SetItemTextAndIcon(root, finder.GetDisplayName(), finder.GetIdList());
        const CString parsing = finder.GetParsingName();
        // The parsing name, where there is one, is stored in the root item, so GetItemPath can
        // return it directly if it is an absolute path. Without one the display name serves as the
        // current folder.
        if (!parsing.IsEmpty()) {
            SetCurrentFolder(parsing);
            root->SetText(parsing.c_str());
        } else {
            SetCurrentFolder(finder.GetDisplayName());
        }
        PopulateShellFolder(finder.GetItemFolder(), root);
        m_tree.Expand(root, TRUE);
    } else {
        if (!path)
            KLTTrace("");
        g_nameOrder = true;
        const CString folder = withoutTrailingSeparator(path ? path : "");
        m_browsePath = folder;
        SetCurrentFolder(folder);
        if (IsValidFolder(folder)) {
            const int slash = folder.ReverseFind('/');
            CString text = folder;
            m_rootPath.Empty();
            // "/home/user" splits into m_rootPath "/home/" and the root's text "user", and
            // GetItemPath joins them again. "/" is not split: the prefix stays empty and the text
            // is "/".
            if (folder != "/" && slash >= 0) {
                m_rootPath = folder.Left(slash + 1);
                text = folder.Mid(slash + 1);
            }
            CKLTListItem* root = m_tree.CreateChildItem(nullptr, nullptr);
            // m_rootPath must be set by now, because choosing the icon asks GetItemPath for this
            // item's path.
            SetItemTextAndIcon(root, text, nullptr);
            AddFirstChild(root);
        } else {
            m_browsePath.Empty();
        }
    }
    ShowView();
    // RouteFocus passes this focus on to the list or the edit.
    if (IsWindowThere())
        ::SetFocus(m_hWnd);
    // Any shell root kind returns TRUE; a path returns TRUE only when it names an existing folder.
    return rootKind != 0 ? TRUE : IsValidFolder(withoutTrailingSeparator(path ? path : ""));
}

// Takes both file-system paths and namespace names. Only an absolute path updates m_fullPath; for
// a name such as "Desktop" the earlier value stays.
void CKLTBrowser::SetCurrentFolder(const CString& folder)
{
    m_currentFolder = folder.IsEmpty() ? CString("Desktop") : folder;
    if (isAbsolute(m_currentFolder))
        m_fullPath = joinPath(m_currentFolder, m_fileName);
    if (m_bComboCreated && m_combo.GetCount() > 0) {
        const QFontMetrics metrics(m_combo.font());
        const QString shown = metrics.elidedText(m_currentFolder.ToQString(), Qt::ElideMiddle, std::max(m_pathWidth, 0));
        m_combo.SetItemText(0, CString::FromQString(shown).c_str());
        m_combo.setCurrentIndex(0);
        m_combo.SetToolTip(m_currentFolder.c_str());
    }
}

void CKLTBrowser::GetListItemPath(CKLTListItem* item, CString& out)
{
    if (!item) {
        KLTTrace("");
        out = m_fullPath;
        return;
    }
    m_fullPath = joinPath(m_currentFolder, itemText(item));
    out = m_fullPath;
}

int CKLTBrowser::GetSelection(CString& out)
{
    out = m_fullPath;
    if (!isAbsolute(m_fullPath))
        return kInvalid;
    const QFileInfo info(m_fullPath.ToQString());
    if (info.exists())
        return info.isDir() ? kFolder : kExistingFile;
    const int slash = m_fullPath.ReverseFind('/');
    if (slash < 0)
        return kInvalid;
    if (slash == m_fullPath.GetLength() - 1)
        return kFolder;
    // For "/home/new.txt", which does not exist, the part before the last slash is "/home"; if
    // that is a folder the result is kNewName, otherwise kInvalid. For "/new.txt" the slash is at
    // 0 and the folder is "/".
    const CString folder = slash == 0 ? CString("/") : m_fullPath.Left(slash);
    return IsValidFolder(folder) ? kNewName : kInvalid;
}

void CKLTBrowser::SetFileName(const char* text)
{
    // Null clears the name and the whole path, while an empty text keeps the folder: joinPath then
    // returns m_currentFolder itself.
    if (!text) {
        m_fileName.Empty();
        m_fullPath.Empty();
        return;
    }
    m_fileName = text;
    if (m_bEditCreated)
        m_edit.SetText(text);
    m_fullPath = joinPath(m_currentFolder, m_fileName);
}

BOOL CKLTBrowser::SelectFolder(const char* path)
{
    const CString folder = withoutTrailingSeparator(path ? path : "");
    m_fullPath = joinPath(folder, m_fileName);
    if (!IsUnderRoot(folder))
        return FALSE;
    CKLTListItem* top = m_tree.GetFirstItem();
    BOOL found = FALSE;
    if (top && GetItemPath(top) == folder) {
        SelectByProgram(top);
        found = TRUE;
    } else if (top) {
        found = SelectPathFrom(top, folder);
    }
    if (found)
        ShowView();
    return found;
}

void CKLTBrowser::SelectByProgram(CKLTListItem* item)
{
    // Raised before OnSelectionChanged, which reads it to leave out the report. In list mode it
    // stays up until ShowFileList refills; in edit mode OnSelectionChanged lowers it.
    m_bSelectedByProgram = TRUE;
    m_tree.EnsureVisible(item);
    m_tree.SetSelected(item, TRUE);
    // The program's selection sends nothing; the browser takes it as the user's, without the
    // folder report.
    OnSelectionChanged(0, item);
}

// ---- the folder tree ----

CString CKLTBrowser::GetItemPath(CKLTListItem* item)
{
    if (!item)
        return CString();
    // An absolute path stored in the item wins. Otherwise the path is built from the item names
    // upwards until something fixes its start: a mount point in a name, or a parent whose own path
    // is stored.
    const CString stored = item->GetText();
    if (isAbsolute(stored))
        return stored;
    CString p = itemText(item);
    bool anchored = false;
    for (CKLTListItem* q = m_tree.GetParentItem(item); q; q = m_tree.GetParentItem(q)) {
        CString resolved;
        if (isDriveText(p) && ResolveDisplayPath(p, resolved)) {
            p = resolved;
            anchored = true;
            break;
        }
        // A folder whose own path is known anchors the path of everything below it.
        const CString parentPath = q->GetText();
        if (isAbsolute(parentPath)) {
            p = joinPath(parentPath, p);
            anchored = true;
            break;
        }
        p = joinPath(itemText(q), p);
    }
    if (anchored)
        return p;
    // Nothing anchored the path. In path mode m_rootPath supplies the missing front, "/home/" plus
    // "user".
    if (m_rootKind == 0)
        return m_rootPath + p;
    CString resolved;
    // The topmost name has not been tested by the loop. "Data (/mnt/x)/music" resolves to
    // "/mnt/x/music"; without a mount point only the item's own name is returned, as for a
    // namespace item.
    if (isDriveText(p) && ResolveDisplayPath(p, resolved))
        return resolved;
    return itemText(item);
}

BOOL CKLTBrowser::HasSubfolders(const CString& path)
{
    if (!IsValidFolder(path) || !isAbsolute(path))
        return FALSE;
    for (const char* pattern : {"*.", "*"}) {
        CFileFind finder;
        BOOL more = finder.FindFile(folderPattern(path, pattern).c_str());
        while (more) {
            more = finder.FindNextFile();
            if (finder.IsDirectory() && !finder.IsDots())
                return TRUE;
        }
    }
    return FALSE;
}

CString CKLTBrowser::GetFirstSubfolder(const CString& path)
{
    if (!isAbsolute(path))
        return CString();
    CFileFind finder;
    BOOL more = finder.FindFile(folderPattern(path, "*").c_str());
    while (more) {
        more = finder.FindNextFile();
        if (finder.IsDirectory() && !finder.IsDots())
            return joinPath(path, finder.GetFileName());
    }
    return CString();
}

CString CKLTBrowser::GetNextSubfolder(const CString& path)
{
    const CString folder = withoutTrailingSeparator(path);
    const int slash = folder.ReverseFind('/');
    if (slash < 0 || folder == "/")
        return CString();
    const CString parent = slash == 0 ? CString("/") : folder.Left(slash);
    const CString name = folder.Mid(slash + 1);
    CFileFind finder;
    BOOL more = finder.FindFile(folderPattern(parent, "*").c_str());
    // The folder is looked up again by name among its siblings, and the next folder after it is
    // returned. The last sibling, "/" and a folder no longer there all give an empty string.
    bool passed = false;
    while (more) {
        more = finder.FindNextFile();
        if (!finder.IsDirectory() || finder.IsDots())
            continue;
        if (passed)
            return joinPath(parent, finder.GetFileName());
        passed = finder.GetFileName() == name;
    }
    return CString();
}

CKLTListItem* CKLTBrowser::AddFolderChild(CKLTListItem* parent, CKLTListItem* after, const CString& path)
{
    CKLTListItem* child = m_tree.CreateChildItem(parent, after);
    // The path is stored first, because choosing the icon reads it back through GetItemPath.
    child->SetText(path.c_str());
    SetItemTextAndIcon(child, lastPart(path), nullptr);
    return child;
}

// A lone child has two uses: it lets the tree show that the item can be opened, and it tells
// ExpandItem that the other sub-folders are not loaded yet. TRUE means only that the item had no
// child before, even if no sub-folder was found.
BOOL CKLTBrowser::AddFirstChild(CKLTListItem* item)
{
    if (!item) {
        KLTTrace("");
        return FALSE;
    }
    if (m_tree.GetChildItem(item))
        return FALSE;
    const CString first = GetFirstSubfolder(GetItemPath(item));
    if (!first.IsEmpty()) {
        if (first.ReverseFind('/') < 0)
            KLTTrace("");
        AddFolderChild(item, nullptr, first);
    }
    return TRUE;
}

BOOL CKLTBrowser::ExpandItem(CKLTListItem* item)
{
    if (!item)
        return FALSE;
    const CString path = GetItemPath(item);
    if (!HasSubfolders(path))
        return FALSE;
    const int children = m_tree.GetChildCount(item);
    if (children == 0) {
        KLTTrace("");
        return FALSE;
    }
    // Exactly one child means that AddFirstChild has run but the rest may be missing. More than
    // one means the folder is loaded, so opening it again adds no duplicates.
    if (children != 1)
        return FALSE;
    CKLTListItem* first = m_tree.GetChildItem(item);
    const CString firstPath = GetItemPath(first);
    CKLTListItem* after = first;
    CFileFind finder;
    BOOL more = finder.FindFile(folderPattern(path, "*").c_str());
    while (more) {
        more = finder.FindNextFile();
        if (!finder.IsDirectory() || finder.IsDots())
            continue;
        const CString sub = joinPath(path, finder.GetFileName());
        // The child already in the tree is met again in this search and must not be added twice.
        if (sub == firstPath)
            continue;
        after = AddFolderChild(item, after, sub);
    }
    return TRUE;
}

void CKLTBrowser::ExpandChildren(CKLTListItem* item)
{
    // The result is ignored, as the loop has work either way: each child gets its icon and a first
    // child of its own, so that the next level can be opened in turn.
    ExpandItem(item);
    for (CKLTListItem* child = m_tree.GetChildItem(item); child; child = m_tree.GetNextSiblingItem(child)) {
        if (!child->HasPixmaps())
            SetItemIcon(child, nullptr);
        AddFirstChild(child);
    }
}

void CKLTBrowser::PopulateShellFolder(const KLTShellFolderPtr& folder, CKLTListItem* parent)
{
    CKLTFileFind finder;
    if (!finder.FindInFolder(folder))
        return;
    CKLTListItem* after = nullptr;
    BOOL more = TRUE;
    while (more) {
        more = finder.FindNextFile();
        const CString name = finder.GetDisplayName();
        if (name.IsEmpty())
            continue;
        CKLTListItem* item = m_tree.CreateChildItem(parent, after);
        after = item;
        const CString parsing = finder.GetParsingName();
        if (!parsing.IsEmpty())
            item->SetText(parsing.c_str());
        CString resolved;
        if (ResolveDisplayPath(name, resolved)) {
            // No id list is passed for a drive, so SetItemIcon chooses by the item's path instead
            // of by its kind.
            SetItemTextAndIcon(item, name, nullptr);
            // The map is keyed by display name, so OnItemExpanded can find the placeholder by the
            // item's text alone.
            if (finder.IsNoProbe()) {
                // Removable media are not read until the user opens them.
                m_placeholders[name] = m_tree.CreateChildItem(item, nullptr);
            } else {
                AddFirstChild(item);
            }
        } else {
            SetItemTextAndIcon(item, name, finder.GetIdList());
            if (KLTShellFolderPtr sub = finder.GetItemFolder()) {
                // A namespace folder (the Computer) holds few items and is filled at once; a
                // file-system folder gets its first sub-folder and loads the rest when opened.
                if (parsing.IsEmpty())
                    PopulateShellFolder(sub, item);
                else
                    AddFirstChild(item);
            }
        }
    }
}

void CKLTBrowser::OnItemExpanded(CKLTListItem* item)
{
    if (!item)
        return;
    const auto placeholder = m_placeholders.find(itemText(item));
    if (placeholder != m_placeholders.end()) {
        // AddFirstChild does nothing while an item has a child, so the placeholder is deleted
        // before the real first sub-folder is looked up. The map entry goes first, so that it is
        // not left pointing at a deleted item.
        CKLTListItem* stand = placeholder->second;
        m_placeholders.erase(placeholder);
        delete stand;
        AddFirstChild(item);
    }
    if (IsValidFolder(GetItemPath(item)))
        ExpandChildren(item);
    else
        item->SetLeaf();
}

const CKLTBrowser::Picture& CKLTBrowser::KeepPicture(const QPixmap& pixmap)
{
    // Equal pictures are kept once, since a tree shows the same folder icon many times. Comparing
    // the sizes first saves converting a pixmap that cannot match.
    const QImage image = pixmap.toImage();
    for (const Picture& kept : m_pictures)
        if (kept.pixmap.size() == pixmap.size() && kept.pixmap.toImage() == image)
            return kept;
    m_pictures.push_back({pixmap, pixmap.mask()});
    return m_pictures.back();
}

void CKLTBrowser::SetItemIcon(CKLTListItem* item, const KLTItemIdList& idList)
{
    if (!item)
        return;
    QFileIconProvider provider;
    QIcon closed;
    QIcon open;
    const QIcon folderOpen = QApplication::style()->standardIcon(QStyle::SP_DirOpenIcon);
    if (idList) {
        switch (idList->kind) {
        case KLTShellItem::Kind::Desktop: closed = provider.icon(QAbstractFileIconProvider::Desktop); break;
        case KLTShellItem::Kind::Computer: closed = provider.icon(QAbstractFileIconProvider::Computer); break;
        case KLTShellItem::Kind::Volume: closed = provider.icon(QAbstractFileIconProvider::Drive); break;
        case KLTShellItem::Kind::Folder: closed = provider.icon(QFileInfo(idList->path.ToQString())); break;
        }
        open = idList->kind == KLTShellItem::Kind::Folder ? folderOpen : closed;
    } else {
        const CString path = GetItemPath(item);
        if (!isAbsolute(path))
            return;
        // A path that is the root of its own volume gets the drive icon. With a volume mounted at
        // "/mnt/x", that path matches its root, while "/mnt/x/music" has the root "/mnt/x" and
        // gets its own icon.
        const bool mountRoot = QStorageInfo(path.ToQString()).rootPath() == path.ToQString();
        closed = mountRoot ? provider.icon(QAbstractFileIconProvider::Drive) : provider.icon(QFileInfo(path.ToQString()));
        open = mountRoot ? closed : folderOpen;
    }
    if (closed.isNull() || open.isNull())
        return;
    // Both pictures are copies, so adding the second to m_pictures cannot disturb the first.
    const Picture openPicture = KeepPicture(open.pixmap(kIconSize, kIconSize));
    const Picture closedPicture = KeepPicture(closed.pixmap(kIconSize, kIconSize));
    item->SetPixmap(openPicture.pixmap, openPicture.mask);
    item->SetStatePixmap(closedPicture.pixmap, closedPicture.mask);
}

void CKLTBrowser::SetItemTextAndIcon(CKLTListItem* item, const CString& text, const KLTItemIdList& idList)
{
    if (!item)
        return;
    m_tree.SetItemText(item, text.c_str());
    SetItemIcon(item, idList);
}

// ---- paths ----

bool CKLTBrowser::IsPathPrefix(const CString& prefix, const CString& path)
{
    if (prefix.IsEmpty())
        return false;
    // "/" is handled apart, as the test below expects a slash after the prefix and "/home" has
    // none there.
    if (path == prefix || prefix == "/")
        return true;
    // The slash after the prefix keeps whole names together: "/home/a" covers "/home/a/b" but not
    // "/home/ab".
    return path.GetLength() > prefix.GetLength() && path.Left(prefix.GetLength()) == prefix &&
           path[prefix.GetLength()] == '/';
}

BOOL CKLTBrowser::IsValidFolder(const CString& path)
{
    if (!isAbsolute(path))
        return (m_rootKind != 0 && !path.IsEmpty()) ? TRUE : FALSE;
    const CString name = lastPart(path);
    if (name == "." || name == "..")
        return FALSE;
    return QFileInfo(path.ToQString()).isDir() ? TRUE : FALSE;
}

BOOL CKLTBrowser::IsUnderRoot(const CString& path)
{
    if (!isAbsolute(path) || !QFileInfo(path.ToQString()).isDir())
        return FALSE;
    // An empty m_browsePath means there is no path root to compare with; then root kinds 1 and 2
    // accept any existing folder and the other kinds none.
    if (m_browsePath.IsEmpty())
        return (m_rootKind == 1 || m_rootKind == 2) ? TRUE : FALSE;
    return IsPathPrefix(m_browsePath, path) ? TRUE : FALSE;
}

BOOL CKLTBrowser::GetDriveFromDisplayName(const CString& name, CString& out)
{
    out.Empty();
    const int open = name.Find("(/");
    if (open >= 0) {
        const int close = name.Find(')', open);
        if (close < 0)
            return FALSE;
        // In "Data (/mnt/x)" the parenthesis is at 5 and its partner at 12, so 6 characters from 6
        // give "/mnt/x".
        out = name.Mid(open + 1, close - open - 1);
        return TRUE;
    }
    if (!isAbsolute(name))
        return FALSE;
    const QStorageInfo storage(name.ToQString());
    out = storage.isValid() ? CString::FromQString(storage.rootPath()) : CString("/");
    return TRUE;
}

BOOL CKLTBrowser::ResolveDisplayPath(const CString& name, CString& out)
{
    out.Empty();
    const int open = name.Find("(/");
    if (open >= 0) {
        const int close = name.Find(')', open);
        if (close < 0)
            return FALSE;
        const CString drive = name.Mid(open + 1, close - open - 1);
        const CString rest = name.Mid(close + 1);
        // Unlike GetDriveFromDisplayName, this keeps what follows the mount point: "Data
        // (/mnt/x)/music" gives "/mnt/x/music", and without a rest the mount point alone is
        // returned.
        out = rest.Left(1) == "/" ? withoutTrailingSeparator(joinPath(drive, rest.Mid(1))) : drive;
        return TRUE;
    }
    if (!isAbsolute(name))
        return FALSE;
    out = withoutTrailingSeparator(name);
    return TRUE;
}

BOOL CKLTBrowser::SelectPathFrom(CKLTListItem* item, const CString& path)
{
    CKLTListItem* child = m_tree.GetChildItem(item);
    CKLTListItem* last = nullptr;
    for (;;) {
        for (; child; child = m_tree.GetNextSiblingItem(child)) {
            last = child;
            const CString childPath = GetItemPath(child);
            // A namespace item has no path to compare, so its whole branch is searched.
            if (!isAbsolute(childPath)) {
                if (SelectPathFrom(child, path))
                    return TRUE;
                continue;
            }
            if (childPath == path) {
                SelectByProgram(child);
                return TRUE;
            }
            if (IsPathPrefix(childPath, path) && SelectPathBelow(child, path))
                return TRUE;
        }
        // Every loaded child passed: load the rest and go on after the last one.
        if (!last || !ExpandItem(item))
            return FALSE;
        child = m_tree.GetNextSiblingItem(last);
        if (!child)
            return FALSE;
    }
}

BOOL CKLTBrowser::SelectPathBelow(CKLTListItem* item, const CString& path)
{
    // Loads the sub-folders before comparing: with no child the first is added and the rest after
    // it, with one child only the rest can be missing.
    const int children = m_tree.GetChildCount(item);
    if (children == 0) {
        AddFirstChild(item);
        ExpandItem(item);
    } else if (children == 1) {
        ExpandItem(item);
    }
    for (CKLTListItem* child = m_tree.GetChildItem(item); child; child = m_tree.GetNextSiblingItem(child)) {
        const CString childPath = GetItemPath(child);
        if (!IsPathPrefix(childPath, path))
            continue;
        if (childPath == path) {
            SelectByProgram(child);
            return TRUE;
        }
        // Only one sibling can lead to the path, so the search goes down here and does not return
        // to the loop.
        return SelectPathBelow(child, path);
    }
    return FALSE;
}

int CKLTBrowser::CompareNames(const CString* a, const CString* b)
{
    if (!a || !b)
        return 0;
    if (!isDriveText(*a))
        return g_nameOrder ? compareNoCase(*a, *b) : 1;
    g_nameOrder = true;
    // Drives sort by their mount point; a drive against a plain name by the whole names.
    if (!isDriveText(*b))
        return compareNoCase(*a, *b);
    // "Zeta (/a)" compares lower than "Alpha (/b)", because "/a)" is compared with "/b)". An
    // absolute path without such a parenthesis is used whole.
    const int openA = a->Find("(/");
    const int openB = b->Find("(/");
    return compareNoCase(openA >= 0 ? a->Mid(openA + 1) : *a, openB >= 0 ? b->Mid(openB + 1) : *b);
}

// ---- messages ----

LRESULT CKLTBrowser::Report(UINT message, const CString& text)
{
    HWND parent = IsWindowThere() ? ::GetParent(m_hWnd) : nullptr;
    if (!parent)
        return 0;
    // The parent gets a pointer to the browser's own text and must copy it if it needs it after
    // the call.
    return ::SendMessage(parent, message, WPARAM(::GetDlgCtrlID(m_hWnd)), LPARAM(text.c_str()));
}

LRESULT CKLTBrowser::ReportNoText(UINT message)
{
    HWND parent = IsWindowThere() ? ::GetParent(m_hWnd) : nullptr;
    if (!parent)
        return 0;
    return ::SendMessage(parent, message, WPARAM(::GetDlgCtrlID(m_hWnd)), 0);
}

void CKLTBrowser::OnDropDownRequest()
{
    // Swallows a single request: OnSelectionChanged sets this in edit mode when the user picks a
    // folder in the tree.
    if (m_bIgnoreNextPopup) {
        m_bIgnoreNextPopup = FALSE;
        return;
    }
    // 0 means the tree is showing, so the same button closes it and the next request opens it
    // again.
    if (m_dropDownClosed == 0) {
        m_dropDownClosed = 1;
        ShowView();
    } else {
        ShowFolderTree();
        m_dropDownClosed = 0;
    }
    m_bIgnoreNextPopup = FALSE;
}

void CKLTBrowser::OnSelectionChanged(WPARAM from, CKLTListItem* item)
{
    if (!item)
        return;
    if (from == kListId) {
        CString path;
        GetListItemPath(item, path);
        Report(WM_KLT_BROWSER_FILE_SELECTED, m_fullPath);
        return;
    }
    const CString stored = item->GetText();
    SetCurrentFolder(stored.IsEmpty() ? GetItemPath(item) : stored);
    if (!m_bSelectedByProgram) {
        // In edit mode the typed name is kept with the new folder, and m_bEditChanged makes the
        // edit's next loss of focus report the combined path. In list mode SetCurrentFolder may
        // just have built a path from the old name; it is cleared, so no file counts as chosen
        // until the list reports one.
        if (m_viewMode == 1) {
            m_bEditChanged = TRUE;
            m_bIgnoreNextPopup = TRUE;
        } else {
            m_fullPath.Empty();
        }
        Report(WM_KLT_BROWSER_FOLDER_SELECTED, m_currentFolder);
    }
    if (m_viewMode == 1)
        m_bSelectedByProgram = FALSE;
}

void CKLTBrowser::OnDoubleClick(WPARAM from, CKLTListItem* item)
{
    if (from == kListId && item) {
        if (m_viewMode != 0)
            KLTTrace("");
        // The list's selection is reported, not the item that came with the message.
        CKLTListItem* selected = m_list.GetSelectedItem();
        if (!selected) {
            // Nothing selected: there is no file to report.
            KLTTrace("");
            return;
        }
        CString path;
        GetListItemPath(selected, path);
        Report(WM_KLT_BROWSER_FILE_DBLCLK, m_fullPath);
        return;
    }
    // A folder chosen in the tree: the file view comes back and the drop-down counts as closed,
    // so the next click on the combo's button opens it again.
    m_dropDownClosed = 1;
    ShowView();
}

void CKLTBrowser::OnEditMessage(UINT message, WPARAM from, LPARAM text)
{
    // A message from another child is not taken as a file name; its loss of focus only cancels the
    // pending report.
    if (from != kEditId) {
        if (message == WM_KLT_EDIT_FOCUSLEFT)
            m_bEditChanged = FALSE;
        return;
    }
    CString name(text ? reinterpret_cast<const char*>(text) : "");
    name.TrimRight();
    // A separator is added even for an empty name, so "/home" with nothing typed gives "/home/"
    // and still reads as a folder in GetSelection.
    m_fullPath = (m_currentFolder.Right(1) == "/" ? m_currentFolder : m_currentFolder + "/") + name;
    switch (message) {
    case WM_KLT_EDIT_CHANGED:
        m_fileName = name;
        Report(WM_KLT_BROWSER_NAME_CHANGED, m_fullPath);
        break;
    case WM_KLT_EDIT_DONE: Report(WM_KLT_BROWSER_NAME_DONE, m_fullPath); break;
    case WM_KLT_EDIT_FOCUSLEFT:
        // Only a folder picked since the last loss of focus causes this report; typing alone is
        // reported by the two cases above.
        if (m_bEditChanged)
            Report(WM_KLT_BROWSER_NAME_DONE, m_fullPath);
        m_bEditChanged = FALSE;
        break;
    default: break;
    }
}

BOOL CKLTBrowser::RouteFocus(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result)
{
    (void)lParam;
    // wParam is null when no window is named as taking the focus; the drop-down is then left alone
    // and the default handling applies.
    if (message == WM_KILLFOCUS && !wParam)
        return FALSE;
    m_dropDownClosed = 1;
    CWnd& view = m_viewMode == 0 ? static_cast<CWnd&>(m_list) : static_cast<CWnd&>(m_edit);
    ShowView();
    // Only gaining the focus passes it on; setting it while losing it would pull it back from the
    // window the user went to.
    if (message == WM_SETFOCUS && view.m_hWnd)
        ::SetFocus(view.m_hWnd);
    if (result)
        *result = 0;
    return TRUE;
}

BOOL CKLTBrowser::OnWndMsg(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result)
{
    RelayToolTipEvent(message, wParam, lParam, result);
    LRESULT r = 0;
    switch (message) {
    case WM_GETDLGCODE: r = LRESULT(GetDlgCodeValue()); break;
    case WM_KLT_COMBO_DROPDOWN: OnDropDownRequest(); break;
    case WM_KLT_COMBO_EDITDONE: r = 0; break;
    case WM_KLT_LIST_EXPANDED: OnItemExpanded(reinterpret_cast<CKLTListItem*>(lParam)); break;
    case WM_KLT_LIST_SELCHANGE: OnSelectionChanged(wParam, reinterpret_cast<CKLTListItem*>(lParam)); break;
    case WM_KLT_LIST_DBLCLK: OnDoubleClick(wParam, reinterpret_cast<CKLTListItem*>(lParam)); break;
    case WM_KLT_EDIT_CHANGED:
    case WM_KLT_EDIT_DONE:
    case WM_KLT_EDIT_FOCUSLEFT: OnEditMessage(message, wParam, lParam); break;
    case WM_KLT_LIST_FOCUSLEFT:
        ReportNoText(WM_KLT_LIST_FOCUSLEFT);
        // Posted, not sent, so the tree is hidden only after the child's message has been dealt
        // with.
        if (IsWindowThere())
            ::PostMessage(m_hWnd, WM_KLT_BROWSER_CLOSE_DROPDOWN, 0, 0);
        break;
    case WM_KLT_BROWSER_CLOSE_DROPDOWN:
        m_dropDownClosed = 1;
        ShowView();
        break;
    case WM_SETFOCUS:
    case WM_KILLFOCUS:
        // Both views must exist before the focus can be routed, as RouteFocus shows one and hides
        // the other.
        if (m_bListCreated && m_bEditCreated && RouteFocus(message, wParam, lParam, result))
            return TRUE;
        return CButton::OnWndMsg(message, wParam, lParam, result);
    case WM_CHAR:
        if (wParam == VK_ESCAPE)
            break;
        return CButton::OnWndMsg(message, wParam, lParam, result);
    default: return CButton::OnWndMsg(message, wParam, lParam, result);
    }
    if (result)
        *result = r;
    return TRUE;
}
