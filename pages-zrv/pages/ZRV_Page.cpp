/*
 * Gives the pages of the tree their shared behaviour: dotted paths, window creation and teardown,
 * the search for neighbours and the forwarding of history calls to the root. Names are built by
 * climbing the parents, while selection runs the other way: Activate hands the full path to the
 * root's SelectPage. The leaf class answers the container queries as a page with no children,
 * which is what ends the recursive walks through GetCurrentPage and GetPageCount. m_pParent
 * decides the role of a page: while it is null the page is a root, has the empty path and gets no
 * window from CreatePageWindow.
 */
#include "pages-zrv/pages/ZRV_Page.h"

#include "pages-zrv/pages/CVimco_ZRV_Page.h"
#include "pages-zrv/pages/ZRV_MultiPage.h"

#include <cctype>

std::string ZRV_FirstPathComponent(const std::string& path)
{
    const auto dot = path.find('.');
    return dot == std::string::npos ? path : path.substr(0, dot);
}

// Together with ZRV_FirstPathComponent this peels a path one level at a time: "a.b.c" splits into
// "a" and "b.c", and "c" into "c" and an empty rest. An empty rest therefore means that the last
// name has been reached.
std::string ZRV_RestOfPath(const std::string& path)
{
    const auto dot = path.find('.');
    return dot == std::string::npos ? std::string() : path.substr(dot + 1);
}

// ---- ZRV_AbstractPage ----------------------------------------------------------------------

ZRV_AbstractPage::ZRV_AbstractPage(CDialog* owner, const std::string& name, int resourceId)
    : m_pOwner(owner), m_name(name), m_nResourceId(resourceId), m_rect(0, 0, 0, 0)
{
}

ZRV_AbstractPage::~ZRV_AbstractPage() = default;

BOOL ZRV_AbstractPage::Close()
{
    DestroyPageWindow();
    return TRUE;
}

void ZRV_AbstractPage::SetRect(const CRect& rect)
{
    m_rect = rect;
    // Without a live window the rectangle is only stored; CreatePageWindow applies it later.
    if (HasWindow() && !m_rect.IsRectNull())
        m_pOwner->MoveWindow(&m_rect, TRUE);
}

BOOL ZRV_AbstractPage::SelectNextPage(BOOL acrossLevels)
{
    // The neighbour is activated by its full path from the root, not through the container it was
    // found in, because with acrossLevels it may lie in another branch.
    ZRV_AbstractPage* page = FindNeighbour(TRUE, acrossLevels);
    return page && page->Activate();
}

BOOL ZRV_AbstractPage::HasNextPage(BOOL acrossLevels) { return FindNeighbour(TRUE, acrossLevels) != nullptr; }

BOOL ZRV_AbstractPage::SelectPreviousPage(BOOL acrossLevels)
{
    ZRV_AbstractPage* page = FindNeighbour(FALSE, acrossLevels);
    return page && page->Activate();
}

BOOL ZRV_AbstractPage::HasPreviousPage(BOOL acrossLevels) { return FindNeighbour(FALSE, acrossLevels) != nullptr; }

// The four history calls end at the root. A root that does not override them answers FALSE, or -1
// for the counts, which differs from 0, an empty history.
BOOL ZRV_AbstractPage::GoBack() { return IsRoot() ? FALSE : GetRoot()->GoBack(); }
int ZRV_AbstractPage::GetBackCount() { return IsRoot() ? -1 : GetRoot()->GetBackCount(); }
BOOL ZRV_AbstractPage::GoForward() { return IsRoot() ? FALSE : GetRoot()->GoForward(); }
int ZRV_AbstractPage::GetForwardCount() { return IsRoot() ? -1 : GetRoot()->GetForwardCount(); }

void ZRV_AbstractPage::ClearHistory()
{
    if (!IsRoot())
        GetRoot()->ClearHistory();
}

// For the root itself the full name is empty, so its SelectPage receives an empty path.
BOOL ZRV_AbstractPage::Activate() { return GetRoot()->SelectPage(GetFullName()); }

std::string ZRV_AbstractPage::GetCurrentPath() const
{
    const ZRV_AbstractPage* current = GetCurrentPage();
    return current ? current->GetFullName() : std::string();
}

std::string ZRV_AbstractPage::GetActiveLeafPath() const { return GetActiveLeaf()->GetFullName(); }

std::string ZRV_AbstractPage::GetFullName() const
{
    if (!m_pParent)
        return std::string();
    const std::string parentPath = m_pParent->GetFullName();
    // Children of the root get their bare name, with no leading dot: below the root, page "A" is
    // "A" and its child "B" is "A.B".
    return parentPath.empty() ? m_name : parentPath + "." + m_name;
}

// The lookup goes by name and not by pointer, so it relies on the names within one container being
// distinct.
int ZRV_AbstractPage::GetIndexInParent() const { return m_pParent ? m_pParent->IndexOf(m_name) : -1; }

const ZRV_MultiPage* ZRV_AbstractPage::GetParent() const { return m_pParent; }
ZRV_MultiPage* ZRV_AbstractPage::GetParent() { return m_pParent; }
BOOL ZRV_AbstractPage::IsRoot() const { return m_pParent == nullptr; }

const ZRV_AbstractPage* ZRV_AbstractPage::GetRoot() const
{
    return m_pParent ? static_cast<const ZRV_AbstractPage*>(m_pParent)->GetRoot() : this;
}

ZRV_AbstractPage* ZRV_AbstractPage::GetRoot()
{
    return m_pParent ? static_cast<ZRV_AbstractPage*>(m_pParent)->GetRoot() : this;
}

// Follows the current pages downwards until a page has none. A container with nothing selected is
// thus its own active leaf, a result FindNeighbour tests for.
const ZRV_AbstractPage* ZRV_AbstractPage::GetActiveLeaf() const
{
    const ZRV_AbstractPage* current = GetCurrentPage();
    return current ? current->GetActiveLeaf() : this;
}

ZRV_AbstractPage* ZRV_AbstractPage::GetActiveLeaf()
{
    ZRV_AbstractPage* current = GetCurrentPage();
    return current ? current->GetActiveLeaf() : this;
}

BOOL ZRV_AbstractPage::CreatePageWindow()
{
    // A root stops here: its window is not made by this method, yet it must exist before a
    // child's, which is created inside it.
    if (!m_pOwner || !m_pParent)
        return FALSE;
    // A new dialog gives the keyboard focus to its first control; a page that comes up because the
    // user walks a tree or presses a button must leave the focus where it was.
    const HWND focus = ::GetFocus();
    if (!m_pOwner->Create(UINT(m_nResourceId), static_cast<ZRV_AbstractPage*>(m_pParent)->GetWindow()))
        return FALSE;
    // Focus is put back only if it really moved and the earlier window still exists, since
    // creating the dialog can run handlers that destroy windows.
    if (focus && ::IsWindow(focus) && ::GetFocus() != focus)
        ::SetFocus(focus);
    if (!m_rect.IsRectNull())
        m_pOwner->MoveWindow(&m_rect, TRUE);
    return TRUE;
}

// Succeeds without a window too, so a repeated call does no harm. Only the window goes; the dialog
// object stays and can create it again.
BOOL ZRV_AbstractPage::DestroyPageWindow()
{
    if (HasWindow())
        m_pOwner->DestroyWindow();
    return TRUE;
}

void ZRV_AbstractPage::OnShowPage() {}
void ZRV_AbstractPage::OnHidePage() {}

// Finds the page before or after the current one without selecting it. Across levels, with A
// holding a1 and a2, B holding b1 and b2, and a2 active, going forward finds nothing more in A,
// climbs one level, gets B and descends to b1.
ZRV_AbstractPage* ZRV_AbstractPage::FindNeighbour(BOOL forward, BOOL acrossLevels)
{
    if (!acrossLevels) {
        // With no current page, forward starts at index 0 and backward at the last page. At either
        // end the index runs out of range (3 of 3 pages, or -1), and GetPage must answer null for
        // it.
        const int current = GetCurrentIndex();
        int index;
        if (forward)
            index = IsValidIndex(current) ? current + 1 : 0;
        else
            index = IsValidIndex(current) ? current - 1 : GetPageCount() - 1;
        return GetPage(index);
    }
    ZRV_AbstractPage* leaf = GetActiveLeaf();
    // Nothing is selected below this page, so there is no position to move from.
    if (leaf == this)
        return nullptr;
    // Climb from the leaf's container until one level has a neighbour, never above this page.
    ZRV_AbstractPage* level = leaf->GetParent();
    while (level) {
        ZRV_AbstractPage* next = level->FindNeighbour(forward, FALSE);
        if (next) {
            // The result is a leaf, entered from the side of travel: first children going forward,
            // last children going backward. An empty container has a count of 0 and is returned
            // itself.
            while (next->GetPageCount() > 0)
                next = next->GetPage(forward ? 0 : next->GetPageCount() - 1);
            return next;
        }
        // Tested after the search, so this page's own children are still considered but its
        // siblings are not.
        if (level == this)
            return nullptr;
        level = level->GetParent();
    }
    return nullptr;
}

void ZRV_AbstractPage::RecordHistory()
{
    if (!IsRoot())
        GetRoot()->RecordHistory();
}

void ZRV_AbstractPage::EnableHistory(BOOL enable)
{
    if (!IsRoot())
        GetRoot()->EnableHistory(enable);
}

// Asks the system about the handle as well, because a child window also disappears when its parent
// window is destroyed.
BOOL ZRV_AbstractPage::HasWindow() const
{
    if (!m_pOwner)
        return FALSE;
    HWND hwnd = m_pOwner->GetSafeHwnd();
    return hwnd && ::IsWindow(hwnd);
}

// Walks from the root along the path and drops one name per level until it stands on this page.
// For page "A" the path "A.B.C" gives "B.C". A path that ends exactly here gives an empty text as
// well, so callers cannot tell that from a path that goes elsewhere.
std::string ZRV_AbstractPage::GetRelativePath(const std::string& pathFromRoot) const
{
    const ZRV_AbstractPage* page = GetRoot();
    std::string rest = pathFromRoot;
    while (page) {
        if (page == this)
            return rest;
        if (rest.empty())
            return std::string();
        const std::string first = ZRV_FirstPathComponent(rest);
        const int index = page->IndexOf(first);
        // An unknown name has no valid index; the null page that results ends the loop.
        page = page->GetPage(index);
        rest = ZRV_RestOfPath(rest);
    }
    return std::string();
}

BOOL ZRV_AbstractPage::IsValidName(const std::string& name)
{
    // The character must be unsigned: std::isalnum is undefined for negative values, which bytes
    // above 127 would be as plain char. An empty name passes the test.
    for (unsigned char c : name)
        if (!std::isalnum(c) && c != '-' && c != '_')
            return FALSE;
    return TRUE;
}

// ---- ZRV_Page ------------------------------------------------------------------------------

ZRV_Page::ZRV_Page(CDialog* owner, const std::string& name, int resourceId)
    : ZRV_AbstractPage(owner, name, resourceId)
{
}

ZRV_Page::~ZRV_Page() = default;

BOOL ZRV_Page::AddPage(ZRV_AbstractPage*, int) { return FALSE; }
BOOL ZRV_Page::RemovePage(int) { return FALSE; }
// Succeeds because a leaf is already empty, whereas adding or removing a single page is refused.
BOOL ZRV_Page::RemoveAllPages() { return TRUE; }
BOOL ZRV_Page::SelectPage(const std::string&) { return FALSE; }
BOOL ZRV_Page::SelectPageAt(int) { return FALSE; }
int ZRV_Page::GetCurrentIndex() const { return -1; }
BOOL ZRV_Page::IsMultiPage() const { return FALSE; }
int ZRV_Page::GetPageCount() const { return 0; }
int ZRV_Page::GetTotalPageCount() const { return 0; }
int ZRV_Page::IndexOf(const std::string&) const { return -1; }
const ZRV_AbstractPage* ZRV_Page::GetCurrentPage() const { return nullptr; }
ZRV_AbstractPage* ZRV_Page::GetCurrentPage() { return nullptr; }
const ZRV_AbstractPage* ZRV_Page::GetPage(int) const { return nullptr; }
ZRV_AbstractPage* ZRV_Page::GetPage(int) { return nullptr; }
const ZRV_AbstractPage* ZRV_Page::FindPage(const std::string&) const { return nullptr; }
ZRV_AbstractPage* ZRV_Page::FindPage(const std::string&) { return nullptr; }

// A leaf hands itself to the callback, although its page counts are 0.
void ZRV_Page::ForEachPage(ZRV_ConstPageCallback callback, DWORD data) const
{
    if (callback)
        callback(this, data);
}

void ZRV_Page::ForEachPage(ZRV_PageCallback callback, DWORD data)
{
    if (callback)
        callback(this, data);
}

BOOL ZRV_Page::IsValidIndex(int) const { return FALSE; }
void ZRV_Page::SyncSelector() {}
BOOL ZRV_Page::ShowCurrentPage(BOOL, BOOL) { return TRUE; }

// ---- CVimco_ZRV_Page -----------------------------------------------------------------------

CVimco_ZRV_Page::CVimco_ZRV_Page(CDialog* owner, const std::string& name, int resourceId)
    : ZRV_Page(owner, name, resourceId)
{
}

CVimco_ZRV_Page::~CVimco_ZRV_Page() = default;

void CVimco_ZRV_Page::WriteReport(ReportContext) {}
