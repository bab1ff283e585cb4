/*
 * Connects a toolkit preview dialog to a printer object's begin, page and end steps. PrintPreview
 * opens the dialog and returns; each paintRequested signal then runs RenderPages, which wraps the
 * QPrinter in a device context and forwards to m_pPrinter. The dialog's finished signal leads to
 * OnEndPrintPreview, which undoes what PrintPreview set up.
 */
#include "pages-zrv/pages/CViewPrintPreview.h"

#include "platform/win/Window.h"

#include <QPainter>
#include <QPrintPreviewDialog>
#include <QPrinter>

CViewPrintPreview::CViewPrintPreview() = default;

CViewPrintPreview::~CViewPrintPreview()
{
    // Cleared only while it still names this view, as another view may have taken the printer
    // object over.
    if (m_pPrinter && m_pPrinter->m_pPreviewView == this)
        m_pPrinter->m_pPreviewView = nullptr;
    // The connected lambdas hold this, so they are cut before the member dialog is destroyed.
    if (m_preview)
        QObject::disconnect(m_preview.get(), nullptr, nullptr, nullptr);
}

BOOL CViewPrintPreview::OnPreparePrinting(CPrintInfo* info)
{
    if (info)
        info->m_bPreview = TRUE;
    return info != nullptr;
}

void CViewPrintPreview::OnBeginPrinting(CDC* dc, CPrintInfo* info)
{
    if (m_pPrinter)
        m_pPrinter->OnBeginPrinting(dc, info);
}

void CViewPrintPreview::OnPrint(CDC* dc, CPrintInfo* info)
{
    if (m_pPrinter)
        m_pPrinter->OnPrint(dc, info);
}

void CViewPrintPreview::OnEndPrinting(CDC* dc, CPrintInfo* info)
{
    if (m_pPrinter)
        m_pPrinter->OnEndPrinting(dc, info);
}

void CViewPrintPreview::RenderPages(QPrinter* printer)
{
    CPrintInfo info;
    if (!printer || !OnPreparePrinting(&info))
        return;
    QPainter painter(printer);
    if (!painter.isActive())
        return;
    HDC handle = CreatePainterDC(&painter);
    {
        CDC dc;
        dc.Attach(handle);
        const QRect page = printer->pageLayout().paintRectPixels(printer->resolution());
        info.m_rectDraw = CRect(0, 0, page.width(), page.height());
        // Runs before the page range is read, so the printer object can still set it in info.
        OnBeginPrinting(&dc, &info);
        for (UINT n = info.GetMinPage(); n <= info.GetMaxPage() && info.m_bContinuePrinting; ++n) {
            // Only between pages: a range of 1 to 3 calls newPage twice, and no blank sheet comes
            // first.
            if (n != info.GetMinPage())
                printer->newPage();
            info.m_nCurPage = n;
            OnPrint(&dc, &info);
        }
        OnEndPrinting(&dc, &info);
        // Detached before the CDC goes out of scope, leaving DeleteDC to release the handle while
        // the painter still exists.
        dc.Detach();
    }
    DeleteDC(handle);
}

BOOL CViewPrintPreview::PrintPreview()
{
    if (!m_pPrinter)
        return FALSE;
    m_pPrinter->m_pPreviewView = this;
    m_keyboard = KeyboardReturn();
    m_preview = std::make_unique<QPrintPreviewDialog>();
    m_preview->setWindowTitle("Print Preview");
    QObject::connect(m_preview.get(), &QPrintPreviewDialog::paintRequested, [this](QPrinter* printer) { RenderPages(printer); });
    QObject::connect(m_preview.get(), &QDialog::finished, [this](int) { OnEndPrintPreview(); });
    // open() returns at once, which is why the dialog lives in a member and not on the stack.
    m_preview->open();
    return TRUE;
}

void CViewPrintPreview::OnEndPrintPreview()
{
    if (m_pWndToRestore && ::IsWindow(m_pWndToRestore->m_hWnd))
        m_pWndToRestore->ShowWindow(SW_SHOW);
    if (m_pPrinter)
        m_pPrinter->m_pPreviewView = nullptr;
    // The preview window goes once its own signal handling has finished.
    if (m_preview) {
        QObject::disconnect(m_preview.get(), nullptr, nullptr, nullptr);
        m_preview.release()->deleteLater();
    }
    m_keyboard.GiveBack();
}
