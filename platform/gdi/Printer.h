// Printing: the print information a print loop keeps, and the print dialog that yields a printer
// DC. The dialog runs Qt's print dialog; GetDefaults takes the default printer. Tests (and a
// headless run) can make every print job go to a PDF file instead (SetPrintToPdfFile).
#pragma once

#include "platform/gdi/DC.h"

#include <QString>

constexpr DWORD PD_ALLPAGES = 0x0, PD_SELECTION = 0x1, PD_PAGENUMS = 0x2, PD_NOSELECTION = 0x4,
                PD_NOPAGENUMS = 0x8, PD_COLLATE = 0x10, PD_PRINTTOFILE = 0x20, PD_PRINTSETUP = 0x40,
                PD_RETURNDC = 0x100, PD_RETURNDEFAULT = 0x400, PD_HIDEPRINTTOFILE = 0x100000,
                PD_USEDEVMODECOPIESANDCOLLATE = 0x40000;

class CPrintInfo
{
public:
    BOOL m_bPreview = FALSE;
    BOOL m_bDirect = FALSE;
    BOOL m_bContinuePrinting = TRUE;
    UINT m_nCurPage = 1;
    UINT m_nNumPreviewPages = 1;
    CRect m_rectDraw;
    void SetMinPage(UINT page) { m_nMinPage = page; }
    void SetMaxPage(UINT page) { m_nMaxPage = page; }
    UINT GetMinPage() const { return m_nMinPage; }
    UINT GetMaxPage() const { return m_nMaxPage; }
    UINT GetFromPage() const { return m_nMinPage; }
    UINT GetToPage() const { return m_nMaxPage; }

private:
    UINT m_nMinPage = 1;
    UINT m_nMaxPage = 0xFFFF;
};

class CPrintDialog
{
public:
    explicit CPrintDialog(BOOL printSetupOnly, DWORD flags = PD_ALLPAGES | PD_USEDEVMODECOPIESANDCOLLATE | PD_NOPAGENUMS | PD_HIDEPRINTTOFILE | PD_NOSELECTION,
                          void* parentWnd = nullptr);
    virtual ~CPrintDialog();
    // IDOK (1) when the user chose a printer, IDCANCEL (2) otherwise. The dialog lists the
    // system's printers and always a PDF file; without a printer the PDF file is chosen already.
    virtual INT_PTR DoModal();
    // The PDF file the dialog offers (it can be changed there); empty: "print.pdf" in the home folder.
    void SetPdfFileName(const QString& path) { m_pdfFileName = path; }
    // TRUE when a default printer exists (or printing goes to a PDF file).
    BOOL GetDefaults();
    // A new printer DC for the chosen printer (the caller deletes it with DeleteDC, or attaches it
    // to a CDC that does); null when nothing was chosen.
    HDC GetPrinterDC();
    HDC CreatePrinterDC() { return GetPrinterDC(); }
    CString GetDeviceName() const;

    struct
    {
        DWORD Flags = 0;
        HDC hDC = nullptr;
    } m_pd;

private:
    std::unique_ptr<QPrinter> m_printer;
    void* m_parent = nullptr; // the owner CWnd*
    QString m_pdfFileName;
};

// Makes every print dialog and default printer print to this PDF file (empty: real printers).
void SetPrintToPdfFile(const QString& path);
QString PrintToPdfFile();
