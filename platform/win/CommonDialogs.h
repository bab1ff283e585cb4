// The file dialog over Qt's, and the modal run of any Qt dialog inside the program's message pump
// (so thread messages, window messages and Qt timers keep running while it is open).
#pragma once

#include "platform/win/Wnd.h"

#include <QStringList>

class QDialog;

// Opens a Qt dialog modally over the owner window (disabled meanwhile) and pumps the calling
// thread's messages until it closes; QDialog's result (Accepted/Rejected). WM_QUIT closes the
// dialog as rejected and goes on to the outer loop.
int RunQtDialogModal(QDialog& dialog, HWND owner);

// Filter text of the original platform ("Config (*.qv)|*.qv|All files (*.*)|*.*||") as Qt name
// filters ("Config (*.qv)", "All files (*)"); the pattern part decides which files match.
QStringList FileDialogNameFilters(const char* filter);

constexpr DWORD OFN_READONLY = 0x1;
constexpr DWORD OFN_OVERWRITEPROMPT = 0x2;
constexpr DWORD OFN_HIDEREADONLY = 0x4;
constexpr DWORD OFN_NOCHANGEDIR = 0x8;
constexpr DWORD OFN_ALLOWMULTISELECT = 0x200;
constexpr DWORD OFN_PATHMUSTEXIST = 0x800;
constexpr DWORD OFN_FILEMUSTEXIST = 0x1000;
constexpr DWORD OFN_EXPLORER = 0x80000;

struct OPENFILENAME
{
    DWORD Flags = 0;
    DWORD nFilterIndex = 1; // 1-based, as on the original platform
    const char* lpstrInitialDir = nullptr;
    const char* lpstrTitle = nullptr;
    const char* lpstrDefExt = nullptr;
};

class CFileDialog
{
public:
    explicit CFileDialog(BOOL openFileDialog, LPCTSTR defExt = nullptr, LPCTSTR fileName = nullptr,
                         DWORD flags = OFN_HIDEREADONLY | OFN_OVERWRITEPROMPT, LPCTSTR filter = nullptr,
                         CWnd* parentWnd = nullptr);
    virtual ~CFileDialog() = default;
    // IDOK when the user chose a file, IDCANCEL otherwise.
    virtual INT_PTR DoModal();
    CString GetPathName() const;
    CString GetFileName() const;
    CString GetFileExt() const;
    CString GetFileTitle() const;
    CString GetFolderPath() const;
    // With OFN_ALLOWMULTISELECT: every chosen file.
    const std::vector<CString>& GetPathNames() const { return m_chosen; }

    OPENFILENAME m_ofn;

private:
    BOOL m_bOpen;
    CString m_defExt;
    CString m_fileName;
    CString m_filter;
    CWnd* m_pParentWnd;
    std::vector<CString> m_chosen;
};

// Message boxes (a Qt message box run inside the message pump).
constexpr UINT MB_OK = 0x0;
constexpr UINT MB_OKCANCEL = 0x1;
constexpr UINT MB_ABORTRETRYIGNORE = 0x2;
constexpr UINT MB_YESNOCANCEL = 0x3;
constexpr UINT MB_YESNO = 0x4;
constexpr UINT MB_RETRYCANCEL = 0x5;
constexpr UINT MB_ICONERROR = 0x10;
constexpr UINT MB_ICONHAND = 0x10;
constexpr UINT MB_ICONSTOP = 0x10;
constexpr UINT MB_ICONQUESTION = 0x20;
constexpr UINT MB_ICONWARNING = 0x30;
constexpr UINT MB_ICONEXCLAMATION = 0x30;
constexpr UINT MB_ICONINFORMATION = 0x40;
constexpr UINT MB_ICONASTERISK = 0x40;
constexpr UINT MB_DEFBUTTON2 = 0x100;
// The answer: IDOK, IDCANCEL, IDYES, IDNO, IDABORT, IDRETRY or IDIGNORE.
int MessageBox(HWND owner, LPCSTR text, LPCSTR caption, UINT type);
int AfxMessageBox(LPCSTR text, UINT type = MB_OK, UINT helpId = 0);
int AfxMessageBox(UINT stringId, UINT type = MB_OK, UINT helpId = 0);
// Tests answer message boxes through this hook instead of a person (null: ask the user).
void SetMessageBoxHook(int (*hook)(LPCSTR text, LPCSTR caption, UINT type));
