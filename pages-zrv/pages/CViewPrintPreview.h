// CViewPrintPreview: runs the toolkit's print preview for an object that prints itself. It draws
// nothing of its own: the printer object's three printing steps fill the preview pages. The
// caller hides the program window, sets the printer and the window to restore, and calls
// PrintPreview; when the preview closes, the window is shown again, the printer's back-pointer
// is cleared and the preview window goes away. Application thread only.
#pragma once

#include "platform/gdi/Printer.h"
#include "platform/win/Wnd.h"

#include <memory>

class QPrintPreviewDialog;
class QPrinter;
class CViewPrintPreview;

// What the preview needs of the object it shows.
class CPreviewPrinter
{
public:
    virtual ~CPreviewPrinter() = default;
    virtual void OnBeginPrinting(CDC* dc, CPrintInfo* info) = 0;
    // One page (info->m_nCurPage); clearing info->m_bContinuePrinting ends the document.
    virtual void OnPrint(CDC* dc, CPrintInfo* info) = 0;
    virtual void OnEndPrinting(CDC* dc, CPrintInfo* info) = 0;

    CViewPrintPreview* m_pPreviewView = nullptr;
};

class CViewPrintPreview
{
public:
    CViewPrintPreview();
    virtual ~CViewPrintPreview();

    virtual void OnDraw(CDC*) {}
    virtual BOOL OnPreparePrinting(CPrintInfo* info);
    virtual void OnBeginPrinting(CDC* dc, CPrintInfo* info);
    virtual void OnPrint(CDC* dc, CPrintInfo* info);
    virtual void OnEndPrinting(CDC* dc, CPrintInfo* info);
    virtual void OnEndPrintPreview();
    // Opens the preview (without blocking); FALSE without a printer object.
    BOOL PrintPreview();

    // The preview's window while it is open.
    QPrintPreviewDialog* GetPreviewWindow() const { return m_preview.get(); }
    // Fills the pages on the given printer: begin, every page, end.
    void RenderPages(QPrinter* printer);

    CPreviewPrinter* m_pPrinter = nullptr;
    CWnd* m_pWndToRestore = nullptr;

private:
    std::unique_ptr<QPrintPreviewDialog> m_preview;
    KeyboardReturn m_keyboard{nullptr}; // where the keyboard was when the preview opened
};
