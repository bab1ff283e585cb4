/*
 * Reports a refused entry through two outlets, each skipped on its own when missing.
 */
#include "pages/control/EntryRefusal.h"

#include "session/PageSessionView.h"
#include "ui-klt/wrappers/ComboEditWrappers.h"

void RefuseEntryWithRange(CEditWrapper& box, IPageSession* session, const CString& rangeText)
{
    if (CKLTEditBox* edit = box.Ctrl())
        edit->ShowRefusal(rangeText);
    // A null session is allowed.
    if (session)
        session->PostStatusLine(rangeText, false);
}
