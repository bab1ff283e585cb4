/*
 * Prints into PDF files and counts their pages, so the printing path can be tested without a
 * printer. One test names the file beforehand, one checks that a memory DC refuses document calls,
 * and one goes through the modal print dialog, which a timer accepts. A job runs StartDoc, then
 * StartPage and EndPage around each page, then EndDoc, and the DC is detached and deleted before
 * the file is read.
 */
#include "platform/gdi/Printer.h"

#include "GdiTestSupport.h"

#include <QApplication>
#include <QFile>
#include <QPrintDialog>
#include <QPrinter>
#include <QPrinterInfo>
#include <QTimer>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// Counts page objects by searching the raw file for /Type /Page; the lookahead leaves out /Pages,
// the node that groups them. Latin-1 turns each byte into one character, so binary data does not
// upset the search. A file that cannot be opened gives -1.
int PdfPageCount(const QString& path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return -1;
    QByteArray data = f.readAll();
    QRegularExpression page(QStringLiteral("/Type\\s*/Page(?!s)"));
    return int(QString::fromLatin1(data).count(page));
}

TEST(Printer, PagesOfTextLinesAndABitmapGoToPdf)
{
    QTemporaryDir dir;
    QString pdf = dir.filePath("report.pdf");
    // Stays in force until the empty name set after the job, so that later tests are not sent to
    // this file.
    SetPrintToPdfFile(pdf);
    CPrintDialog dialog(FALSE, PD_NOPAGENUMS | PD_NOSELECTION | PD_USEDEVMODECOPIESANDCOLLATE | PD_HIDEPRINTTOFILE);
    ASSERT_TRUE(dialog.GetDefaults());
    CDC dc;
    ASSERT_TRUE(dc.Attach(dialog.GetPrinterDC()));
    EXPECT_TRUE(dc.IsPrinting());
    EXPECT_EQ(dc.GetDeviceCaps(LOGPIXELSX), 600);
    const int horz = dc.GetDeviceCaps(HORZRES), vert = dc.GetDeviceCaps(VERTRES);
    EXPECT_GT(horz, 4000);
    EXPECT_GT(vert, 6000);

    Surface picture(16, 16, RGB(255, 0, 0));
    DOCINFO info;
    info.lpszDocName = "report";
    ASSERT_GT(dc.StartDoc(&info), 0);
    CFont font;
    font.CreateFont(-14, 0, 0, 0, FW_NORMAL, 0, 0, 0, DEFAULT_CHARSET, OUT_CHARACTER_PRECIS, CLIP_CHARACTER_PRECIS,
                    DEFAULT_QUALITY, DEFAULT_PITCH, "Times New Roman");
    for (int page = 1; page <= 3; ++page) {
        ASSERT_GT(dc.StartPage(), 0);
        // Page units of screen pixels, scaled to the printer.
        dc.SetMapMode(MM_ANISOTROPIC);
        // The division comes first and drops the remainder: a horz of 4960 gives 4960 / 600 = 8,
        // so the window is 8 * 96 = 768 units wide.
        dc.SetWindowExt(horz / 600 * 96, vert / 600 * 96);
        dc.SetViewportExt(horz, vert);
        CFont* old = dc.SelectObject(&font);
        dc.SetBkMode(TRANSPARENT);
        CRect header(0, 0, 600, 40);
        dc.DrawText(CString("Header"), &header, DT_SINGLELINE | DT_VCENTER | DT_CENTER | DT_NOPREFIX);
        dc.MoveTo(0, 40);
        dc.LineTo(600, 40);
        dc.TextOut(10, 60, CString("Page text"));
        dc.BitBlt(10, 100, 16, 16, &picture.dc, 0, 0, SRCCOPY);
        dc.SelectObject(old);
        ASSERT_GT(dc.EndPage(), 0);
    }
    EXPECT_EQ(dc.GetPageCount(), 3);
    ASSERT_GT(dc.EndDoc(), 0);
    DeleteDC(dc.Detach());
    SetPrintToPdfFile(QString());
    EXPECT_EQ(PdfPageCount(pdf), 3);
}

TEST(Printer, NotAPrinterRefusesDocuments)
{
    Surface s(2, 2);
    EXPECT_EQ(s.dc.StartDoc("x"), SP_ERROR);
    EXPECT_EQ(s.dc.StartPage(), SP_ERROR);
    EXPECT_EQ(s.dc.EndDoc(), SP_ERROR);
}

} // namespace

namespace {
// Presses the print dialog's default button once it is open (inside its modal loop).
void AcceptPrintDialogWhenOpen(bool* seen, QString* fileName)
{
    // The timer fires inside the dialog's own event loop. If no print dialog is active yet, the
    // function arms itself again for another 20 ms, so both pointers must stay valid until the
    // dialog has been seen.
    QTimer::singleShot(20, [seen, fileName] {
        auto* dialog = qobject_cast<QPrintDialog*>(QApplication::activeModalWidget());
        if (!dialog) {
            AcceptPrintDialogWhenOpen(seen, fileName);
            return;
        }
        *seen = true;
        *fileName = dialog->printer()->outputFileName();
        dialog->accept();
    });
}
} // namespace

TEST(Printer, WithoutAPrinterTheDialogOffersTheNamedPdfFile)
{
    SetPrintToPdfFile(QString());
    if (!QPrinterInfo::availablePrinterNames().isEmpty())
        GTEST_SKIP() << "this machine has a printer";
    QTemporaryDir dir;
    const QString pdf = dir.filePath("Camera report.pdf");
    CPrintDialog dialog(FALSE, PD_NOPAGENUMS | PD_NOSELECTION | PD_USEDEVMODECOPIESANDCOLLATE | PD_HIDEPRINTTOFILE);
    dialog.SetPdfFileName(pdf);
    bool seen = false;
    QString offered;
    // Has to be armed before DoModal, which does not return until the dialog is closed.
    AcceptPrintDialogWhenOpen(&seen, &offered);
    ASSERT_EQ(dialog.DoModal(), 1);
    EXPECT_TRUE(seen);
    EXPECT_EQ(offered, pdf);
    CDC dc;
    ASSERT_TRUE(dc.Attach(dialog.GetPrinterDC()));
    DOCINFO info;
    info.lpszDocName = "report";
    ASSERT_GT(dc.StartDoc(&info), 0);
    ASSERT_GT(dc.StartPage(), 0);
    dc.TextOut(100, 100, CString("Printed without a printer"));
    ASSERT_GT(dc.EndPage(), 0);
    ASSERT_GT(dc.EndDoc(), 0);
    DeleteDC(dc.Detach());
    EXPECT_EQ(PdfPageCount(pdf), 1);
}
