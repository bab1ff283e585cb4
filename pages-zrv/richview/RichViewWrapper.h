// Binds a template item to the rich text frame that shows report markup (main dialog, overview
// page, dome logs page): the caller attaches it at a placeholder's rectangle and writes through
// Ctrl()->Printf.
#pragma once

#include "pages-zrv/report/ReportMarkup.h"
#include "pages-zrv/richview/KLTRichView.h"
#include "ui-klt/wrappers/WrapperBase.h"

class CRichViewWrapper : public CWrapperBaseTemplate<CKLTRichViewWnd>
{
public:
    // The background of the view, its frame and both scroll bars.
    static constexpr COLORREF kBackground = 0xE5DBD5;

    void ApplyStyle() override;

    // Text from a device or a file, made safe for "%s" in markup: every "$" doubled.
    static CString EscapeMarkup(const CString& text) { return ::EscapeMarkup(text); }
};
