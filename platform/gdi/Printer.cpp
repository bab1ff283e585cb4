#include "platform/gdi/Printer.h"

#include "platform/win/CommonDialogs.h"

#include <QDir>
#include <QPrintDialog>
#include <QPrinter>
#include <QPrinterInfo>

#include <mutex>

namespace {
std::mutex g_mutex;
QString& PdfPath()
{
    static QString path;
    return path;
}

std::unique_ptr<QPrinter> MakePdfPrinter(const QString& path)
{
    auto printer = std::make_unique<QPrinter>(QPrinter::HighResolution);
    printer->setOutputFormat(QPrinter::PdfFormat);
    printer->setOutputFileName(path);
    printer->setResolution(600);
    printer->setPageSize(QPageSize(QPageSize::A4));
    return printer;
}
} // namespace

void SetPrintToPdfFile(const QString& path)
{
    std::lock_guard lock(g_mutex);
    PdfPath() = path;
}

QString PrintToPdfFile()
{
    std::lock_guard lock(g_mutex);
    return PdfPath();
}

CPrintDialog::CPrintDialog(BOOL, DWORD flags, void* parentWnd) : m_parent(parentWnd)
{
    m_pd.Flags = flags;
}

CPrintDialog::~CPrintDialog()
{
    // A DC handed out and never taken over is ours to delete.
    if (m_pd.hDC)
        ::DeleteDC(m_pd.hDC);
}

INT_PTR CPrintDialog::DoModal()
{
    QString pdf = PrintToPdfFile();
    if (!pdf.isEmpty()) {
        m_printer = MakePdfPrinter(pdf);
        return 1;
    }
    auto printer = std::make_unique<QPrinter>(QPrinter::HighResolution);
    const QString pdfName = m_pdfFileName.isEmpty() ? QDir::home().filePath(QStringLiteral("print.pdf")) : m_pdfFileName;
    // Without a printer the PDF file is the only place a report can go: chosen already, so
    // Print writes it. With printers the PDF file is offered beside them.
    if (QPrinterInfo::availablePrinterNames().isEmpty()) {
        printer->setOutputFormat(QPrinter::PdfFormat);
        printer->setPageSize(QPageSize(QPageSize::A4));
    }
    printer->setOutputFileName(printer->outputFormat() == QPrinter::PdfFormat ? pdfName : QString());
    QPrintDialog dialog(printer.get());
    // The PDF file is always offered (a hidden print-to-file would leave a machine without a
    // printer with nothing to print to).
    QAbstractPrintDialog::PrintDialogOptions options = QAbstractPrintDialog::PrintShowPageSize | QAbstractPrintDialog::PrintToFile;
    if (!(m_pd.Flags & PD_NOSELECTION))
        options |= QAbstractPrintDialog::PrintSelection;
    if (!(m_pd.Flags & PD_NOPAGENUMS))
        options |= QAbstractPrintDialog::PrintPageRange;
    dialog.setOptions(options);
    // Run inside the program's pump so thread messages and timers go on while the dialog is open.
    HWND owner = m_parent ? static_cast<CWnd*>(m_parent)->GetSafeHwnd() : nullptr;
    if (RunQtDialogModal(dialog, owner) != QDialog::Accepted)
        return 2;
    m_printer = std::move(printer);
    return 1;
}

BOOL CPrintDialog::GetDefaults()
{
    QString pdf = PrintToPdfFile();
    if (!pdf.isEmpty()) {
        m_printer = MakePdfPrinter(pdf);
        return TRUE;
    }
    QPrinterInfo info = QPrinterInfo::defaultPrinter();
    if (info.isNull())
        return FALSE;
    m_printer = std::make_unique<QPrinter>(info, QPrinter::HighResolution);
    return TRUE;
}

HDC CPrintDialog::GetPrinterDC()
{
    if (!m_printer)
        return nullptr;
    HDC dc = ::CreatePrinterDC(std::move(m_printer));
    return dc;
}

CString CPrintDialog::GetDeviceName() const
{
    if (!m_printer)
        return CString();
    return CString(m_printer->printerName());
}
