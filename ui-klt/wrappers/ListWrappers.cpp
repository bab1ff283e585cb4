/*
 * Finds list items by position or data and gives the list and tree controls their fonts. The two
 * helpers below walk the chain from GetFirstItem through GetNextItem for both list wrappers, and
 * GetCurSel turns the selected item into an index the same way. Nothing is cached, so an index
 * holds only until the list changes, and each lookup costs a walk.
 */
#include "ui-klt/wrappers/ListWrappers.h"

#include "ui-klt/control/KLTQtConvert.h"
#include "ui-klt/core/UiCharSet.h"

namespace {

// Follows the chain to its end; a null or empty list gives null.
CKLTListItem* LastTopLevel(CKLTListBox* list)
{
    CKLTListItem* last = nullptr;
    if (list)
        for (CKLTListItem* item = list->GetFirstItem(); item; item = list->GetNextItem(item))
            last = item;
    return last;
}

// Counts from 0, so the third item on the chain gives 2. An item the walk doesn't meet gives -1,
// as does a null list or item, which is how GetCurSel reports no selection.
int TopLevelIndex(CKLTListBox* list, CKLTListItem* item)
{
    if (!list || !item)
        return -1;
    int index = 0;
    for (CKLTListItem* walk = list->GetFirstItem(); walk; walk = list->GetNextItem(walk), ++index)
        if (walk == item)
            return index;
    return -1;
}

} // namespace

// ---- list box ----

CKLTListItem* CListBoxWrapper::FindItemByData(LPARAM data)
{
    if (!m_pControl)
        return nullptr;
    // When several items carry the same data, the first one on the chain wins.
    for (CKLTListItem* item = m_pControl->GetFirstItem(); item; item = m_pControl->GetNextItem(item))
        if (item->GetItemData() == data)
            return item;
    return nullptr;
}

CKLTListItem* CListBoxWrapper::GetLastItem() { return LastTopLevel(m_pControl); }

int CListBoxWrapper::GetItemIndex(CKLTListItem* item) { return TopLevelIndex(m_pControl, item); }

int CListBoxWrapper::GetCurSel() { return m_pControl ? GetItemIndex(m_pControl->GetSelectedItem()) : -1; }

bool CListBoxWrapper::SetItemBitmaps(CKLTListItem* item, CBitmap* picture, CBitmap* mask)
{
    // A null item counts as success, and the result is true on the other path too, so it tells
    // nothing about the conversion.
    if (!item)
        return true;
    const HBITMAP pictureHandle = picture ? HBITMAP(picture->m_hObject) : nullptr;
    const HBITMAP maskHandle = mask ? HBITMAP(mask->m_hObject) : nullptr;
    // Pass 0 sets the normal picture and pass 1 the state picture, each from a fresh conversion of
    // the same two bitmaps.
    for (int pass = 0; pass < 2; ++pass) {
        QPixmapData pixmap = BitmapToPixmap(pictureHandle);
        QBitmapData bits = BitmapToMask(maskHandle);
        // If a conversion yields no picture, an empty one is passed instead of following a null
        // pointer.
        const QPixmap p = pixmap.m_pPixmap ? *pixmap.m_pPixmap : QPixmap();
        const QBitmap m = bits.m_pBitmap ? *bits.m_pBitmap : QBitmap();
        if (pass == 0)
            item->SetPixmap(p, m);
        else
            item->SetStatePixmap(p, m);
    }
    return true;
}

CKLTListItem* CListBoxWrapper::GetItemAboveSelection()
{
    if (!m_pControl)
        return nullptr;
    CKLTListItem* selected = m_pControl->GetSelectedItem();
    if (!selected)
        return nullptr;
    CKLTListItem* above = m_pControl->GetItemAbove(selected);
    // With nothing above it, the selected item itself is returned. A caller that means to remove
    // the selection must check for that before using the result afterwards.
    return above ? above : selected;
}

void CListBoxWrapper::ApplyStyle()
{
    m_pControl->SetUseAmbientFont(FALSE);
    m_pControl->SetFont(8, "MS Sans Serif", 400);
}

// ---- list control ----

BOOL CListCtrlWrapper::LoadText(CString& out, UINT stringId) { return out.LoadString(stringId); }

void CListCtrlWrapper::AddColumn(UINT stringId, int width)
{
    if (!m_pControl)
        return;
    CString title;
    // A missing title still adds the column, with an empty heading, so the columns after it keep
    // their positions.
    if (!LoadText(title, stringId))
        title.Empty();
    m_pControl->AddColumn(title.c_str(), width);
}

CKLTListItem* CListCtrlWrapper::GetLastItem() { return LastTopLevel(m_pControl); }

int CListCtrlWrapper::GetItemIndex(CKLTListItem* item) { return TopLevelIndex(m_pControl, item); }

int CListCtrlWrapper::GetCurSel() { return m_pControl ? GetItemIndex(m_pControl->GetSelectedItem()) : -1; }

void CListCtrlWrapper::SelectItem(CKLTListItem* item, BOOL select)
{
    if (m_pControl)
        m_pControl->SetSelected(item, select);
}

int CListCtrlWrapper::GetSelectedCount()
{
    if (!m_pControl)
        return 0;
    std::vector<CKLTListItem*> selected;
    m_pControl->GetSelectedItems(selected);
    return int(selected.size());
}

void CListCtrlWrapper::ApplyStyle()
{
    m_pControl->SetUseAmbientFont(FALSE);
    // The wrapper has no text of its own: the list's font record gets an empty face name.
    m_pControl->SetFont(8, GetText().c_str(), 400);
    // The header font is replaced only if this one can be created; on failure that step is skipped
    // and the rest of the look still applies.
    CFont header;
    if (header.CreateFont(9, 0, 0, 0, 700, 0, 0, 0, UiCharSet, OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS,
                          DEFAULT_QUALITY, FF_SWISS, "Arial"))
        m_pControl->SetHeaderFont(&header);
    header.DeleteObject();
    m_pControl->SetRootIsDecorated(FALSE);
    m_pControl->SetIndent(3, 0);
}

void CListCtrlWrapperCC::ApplyStyle()
{
    // The base look goes first because it sets the rows to size 8; the call after it raises them
    // to 10 and leaves the header font alone.
    CListCtrlWrapper::ApplyStyle();
    m_pControl->SetFont(10, GetText().c_str(), 400);
}

// ---- tree ----

void CTreeCtrlWrapper::ApplyStyle()
{
    // Same font as the list box, so a change to one needs the other changed to keep them matching.
    m_pControl->SetUseAmbientFont(FALSE);
    m_pControl->SetFont(8, "MS Sans Serif", 400);
}
