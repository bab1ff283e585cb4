// CKLTBrowser: a folder-and-file chooser in one control, as the folder part of an open or save
// dialog: a path combo on top whose button drops down a folder tree, and below it either the
// current folder's files that match the filters (view 0) or a file-name entry (view 1).
//
// The tree shows either a namespace root (1 Desktop, 2 Computer, 3 Documents) or, in path mode
// (0), the folders under one file-system folder. Sub-folders load when their parent opens. Paths
// are absolute file-system paths; a mounted file system is shown as "Name (/mount/point)", and a
// name that carries such a mount point (or is itself an absolute path) counts as a drive.
//
// It tells its parent (SendMessage, wParam the browser's id; lParam a text valid during the call):
//   WM_USER+143 the folder tree lost the focus to a window outside it (lParam 0)
//   WM_USER+150 a file of the list was selected (its path)
//   WM_USER+151 the file-name entry was finished (folder + "/" + the name)
//   WM_USER+152 a file of the list was double-clicked (its path)
//   WM_USER+153 the user changed the file name (every change; folder + "/" + the name)
//   WM_USER+154 the user selected a folder in the tree (the folder)
// Nothing here changes the process's current folder. Application thread only; failed checks go
// to KLTTrace and the operation goes on.
#pragma once

#include "platform/win/Controls.h"
#include "ui-klt/controls/KLTEditBox.h"
#include "ui-klt/controls/browser/KLTBrowserCombo.h"
#include "ui-klt/controls/browser/KLTShellNamespace.h"
#include "ui-klt/controls/lists/KLTTreeView.h"

#include <QBitmap>
#include <QPixmap>

#include <array>
#include <functional>
#include <map>
#include <vector>

constexpr UINT WM_KLT_BROWSER_FILE_SELECTED = WM_USER + 150;
constexpr UINT WM_KLT_BROWSER_NAME_DONE = WM_USER + 151;
constexpr UINT WM_KLT_BROWSER_FILE_DBLCLK = WM_USER + 152;
constexpr UINT WM_KLT_BROWSER_NAME_CHANGED = WM_USER + 153;
constexpr UINT WM_KLT_BROWSER_FOLDER_SELECTED = WM_USER + 154;
constexpr UINT WM_KLT_BROWSER_CLOSE_DROPDOWN = WM_USER + 2500;

class CKLTBrowser : public CButton, public CKLTControl
{
public:
    static constexpr UINT kComboId = 1111;
    static constexpr UINT kListId = 2222;
    static constexpr UINT kEditId = 3333;
    // What GetSelection makes of the path.
    enum Selection { kFolder = 0, kInvalid = 2, kExistingFile = 3, kNewName = 4 };

    explicit CKLTBrowser(CWnd* owner = nullptr);
    ~CKLTBrowser() override;

    BOOL Create(UINT id, const RECT& rect, CWnd* parent) override;
    using CButton::Create;
    // Takes the place of the parent's "SysTreeView32" item.
    BOOL AttachToPlaceholder(UINT id, CWnd* parent) override;
    void SetUseAmbientFont(BOOL use) override;
    void SetUsePalette(BOOL use) override;
    void SetBuildInactiveFromActivePalette(BOOL build) override;
    void SetBuildDisabledFromActivePalette(BOOL build) override;
    void SetRedrawControl(BOOL redraw) override;
    void Refresh() override;
    BOOL OnWndMsg(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result) override;
    void DrawItem(LPDRAWITEMSTRUCT) override {}

    using CKLTControl::MoveWindow;
    using CKLTControl::GetClientRect;
    using CKLTControl::GetWindowRect;
    using CKLTControl::ShowWindow;
    using CKLTControl::EnableWindow;
    using CKLTControl::SetFont;
    using CKLTControl::SetFocus;
    using CKLTControl::SetText;
    using CKLTControl::GetText;

    // ---- operations ----
    // Lays out and creates the children and fills the tree. Path mode: FALSE when the path is no
    // folder (the tree stays empty).
    virtual BOOL Browse(int rootKind, const char* path);
    virtual void SetViewMode(int mode); // takes effect at the next showing
    virtual int GetViewMode();
    virtual void AddFilter(const char* pattern);
    virtual void ResetContent();
    virtual void SetDropDownHeight(int pixels); // -1: down to the bottom of the control
    virtual BOOL SelectFolder(const char* path);
    virtual void SetSpacing(int pixels);
    virtual void SetComboHeight(int pixels);
    virtual void SetEditHeight(int pixels);
    // Copies the full path and classifies it (Selection).
    virtual int GetSelection(CString& out);
    virtual void SetFileName(const char* text); // null empties the name
    virtual void SetFrameShadow(int type);      // 1 raised, 2 sunken, other plain
    virtual void SetChildPalette(int group, std::vector<COLORREF> colors);
    virtual UINT GetDlgCodeValue();

    // ---- the folder tree ----
    virtual void ExpandChildren(CKLTListItem* item);
    virtual BOOL HasSubfolders(const CString& path);
    virtual CString GetItemPath(CKLTListItem* item);
    virtual CString GetFirstSubfolder(const CString& path);
    virtual CString GetNextSubfolder(const CString& path);
    virtual BOOL AddFirstChild(CKLTListItem* item);
    virtual BOOL ExpandItem(CKLTListItem* item);
    virtual void PopulateShellFolder(const KLTShellFolderPtr& folder, CKLTListItem* parent);
    virtual void SetItemIcon(CKLTListItem* item, const KLTItemIdList& idList);
    virtual void SetItemTextAndIcon(CKLTListItem* item, const CString& text, const KLTItemIdList& idList);

    virtual void ShowFileList();
    virtual void ShowFolderTree();
    virtual void ShowFileNameEdit();
    virtual BOOL IsUnderRoot(const CString& path);
    virtual int IsDropDownClosed();
    virtual void SetDropDownClosed(int closed);
    virtual BOOL SelectPathBelow(CKLTListItem* item, const CString& path);
    virtual BOOL SelectPathFrom(CKLTListItem* item, const CString& path);
    virtual BOOL IsValidFolder(const CString& path);
    virtual BOOL GetDriveFromDisplayName(const CString& name, CString& out);
    virtual BOOL ResolveDisplayPath(const CString& name, CString& out);
    virtual void SetCurrentFolder(const CString& folder);
    virtual void GetListItemPath(CKLTListItem* item, CString& out);
    virtual void SetIgnoreNextPopup(BOOL ignore);

    // The tree's order of sibling names.
    static int CompareNames(const CString* a, const CString* b);

    // ---- state ----
    const CString& GetCurrentFolder() const { return m_currentFolder; }
    const CString& GetFullPath() const { return m_fullPath; }
    const CString& GetBrowsePath() const { return m_browsePath; }
    int GetPictureCount() const { return int(m_pictures.size()); }
    CKLTBrowserCombo& Combo() { return m_combo; }
    CKLTTreeView& Tree() { return m_tree; }
    CKLTListBox& List() { return m_list; }
    CKLTEditBox& Edit() { return m_edit; }

private:
    struct Picture
    {
        QPixmap pixmap;
        QBitmap mask;
    };
    BOOL IsWindowThere() const { return m_hWnd && ::IsWindow(m_hWnd); }
    // The combo, tree, list and entry, which take the browser's properties.
    std::array<CKLTQTControl*, 4> Children();
    void ForEachChild(const std::function<void(CKLTControl&)>& apply);
    void Layout();
    void ShowView();
    LRESULT Report(UINT message, const CString& text);
    LRESULT ReportNoText(UINT message);
    void OnDropDownRequest();
    void OnSelectionChanged(WPARAM from, CKLTListItem* item);
    void OnDoubleClick(WPARAM from, CKLTListItem* item);
    void OnEditMessage(UINT message, WPARAM from, LPARAM text);
    void OnItemExpanded(CKLTListItem* item);
    BOOL RouteFocus(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result);
    void SelectByProgram(CKLTListItem* item);
    CKLTListItem* AddFolderChild(CKLTListItem* parent, CKLTListItem* after, const CString& path);
    const Picture& KeepPicture(const QPixmap& pixmap);
    // Whether prefix names path or a folder above it.
    static bool IsPathPrefix(const CString& prefix, const CString& path);

    CKLTBrowserCombo m_combo;
    CKLTTreeView m_tree;
    CKLTListBox m_list;
    CKLTEditBox m_edit;
    BOOL m_bComboCreated = FALSE;
    BOOL m_bTreeCreated = FALSE;
    BOOL m_bListCreated = FALSE;
    BOOL m_bEditCreated = FALSE;
    CString m_rootPath;
    std::vector<CString> m_filters;
    int m_viewMode = 0;
    CString m_fullPath;
    CString m_currentFolder;
    CString m_browsePath;
    int m_rootKind = 0;
    int m_pathWidth = 0;
    CRect m_dropRect;
    int m_dropDownHeight = -1;
    int m_comboHeight = 25;
    int m_editHeight = 25;
    int m_spacing = 25;
    int m_dropDownClosed = 1;
    CString m_fileName;
    BOOL m_bEditChanged = FALSE;
    BOOL m_bIgnoreNextPopup = FALSE;
    BOOL m_bSelectedByProgram = FALSE;
    std::map<CString, CKLTListItem*> m_placeholders;
    std::vector<Picture> m_pictures;
};
