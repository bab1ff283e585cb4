// The print preview: the printing object fills the preview's pages through its three steps, and
// closing the preview shows the hidden program window again and clears the back-pointer.
#include "pages-zrv/pages/CViewPrintPreview.h"

#include "platform/win/Window.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QPrintPreviewDialog>

#include <gtest/gtest.h>

#include <string>

namespace {

// Logs each callback as one token, B for begin, the page number for each print and E for end, so a
// whole run can be compared as one string.
class CTwoPages : public CPreviewPrinter
{
public:
    std::string steps;
    void OnBeginPrinting(CDC*, CPrintInfo* info) override
    {
        steps += "B";
        info->SetMaxPage(5);
    }
    void OnPrint(CDC* dc, CPrintInfo* info) override
    {
        steps += std::to_string(info->m_nCurPage);
        dc->TextOut(100, 100, CString("page"));
        // The run ends here rather than at the maximum of 5: page 1 gives 1 < 2 and goes on, page
        // 2 gives 2 < 2 and stops, hence "12".
        info->m_bContinuePrinting = info->m_nCurPage < 2;
    }
    void OnEndPrinting(CDC*, CPrintInfo*) override { steps += "E"; }
};

TEST(PrintPreview, PrinterFillsThePagesAndClosingRestoresTheWindow)
{
    CWnd program;
    ASSERT_TRUE(program.CreateEx(0, nullptr, "program", WS_OVERLAPPED, 0, 0, 200, 100, nullptr, 0));
    CTwoPages printer;
    CViewPrintPreview view;
    view.m_pPrinter = &printer;
    view.m_pWndToRestore = &program;
    ASSERT_TRUE(view.PrintPreview());
    EXPECT_EQ(printer.m_pPreviewView, &view);

    QElapsedTimer waited;
    waited.start();
    // Events are pumped until the first step is logged; the 5 second limit turns a preview that
    // never prints into a failure instead of a hang.
    while (printer.steps.empty() && waited.elapsed() < 5000)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
    // Only the first four characters count, so a further run by the preview does no harm.
    EXPECT_EQ(printer.steps.substr(0, 4), "B12E");

    ASSERT_NE(view.GetPreviewWindow(), nullptr);
    view.GetPreviewWindow()->reject();
    EXPECT_TRUE(::IsWindowVisible(program.m_hWnd));
    EXPECT_EQ(printer.m_pPreviewView, nullptr);
    EXPECT_EQ(view.GetPreviewWindow(), nullptr);
    QCoreApplication::processEvents();
    program.DestroyWindow();
}

TEST(PrintPreview, WithoutAPrinterNothingOpens)
{
    CViewPrintPreview view;
    EXPECT_FALSE(view.PrintPreview());
}

} // namespace
