/*
 * Runs Qt's file and message dialogs behind the interface of CFileDialog and MessageBox. Both
 * build a Qt dialog from the flags they are given and pass it to RunQtDialogModal, which disables
 * the owner and pumps the thread's messages until the dialog closes. The Qt outcome is then turned
 * back into the ID values that callers expect. A message box hook, when set, answers before any Qt
 * object is made.
 */
#include "platform/win/CommonDialogs.h"

#include "platform/WinApp.h"
#include "platform/win/Dialog.h"

#include <QDialog>
#include <QFileDialog>
#include <QFileInfo>
#include <QMessageBox>
#include <QPushButton>
#include <QPointer>

int RunQtDialogModal(QDialog& dialog, HWND owner)
{
    const KeyboardReturn keyboard;
    // An owner that was already disabled, say by an outer dialog, is left alone here and is not
    // enabled at the end either.
    const bool disableOwner = owner && ::IsWindowEnabled(owner);
    if (disableOwner)
        ::EnableWindow(owner, FALSE);
    dialog.setWindowModality(Qt::ApplicationModal);
    // open() returns at once; the loop below does the waiting.
    dialog.open();
    // A message handled in the loop may destroy the dialog. The guard then turns null, which ends
    // the loop and gives Rejected.
    QPointer<QDialog> guard(&dialog);
    while (guard && dialog.isVisible()) {
        // False means that the quit message was taken from the queue. It is posted again with the
        // same exit code, so that the outer loop ends too.
        if (!PumpOneMessage()) {
            const int code = AfxGetThread() ? AfxGetThread()->m_nExitCode : 0;
            dialog.reject();
            ::PostQuitMessage(code);
            break;
        }
    }
    // The owner may have been destroyed while messages were pumped.
    if (disableOwner && ::IsWindow(owner))
        ::EnableWindow(owner, TRUE);
    keyboard.GiveBack();
    return guard ? dialog.result() : QDialog::Rejected;
}

QStringList FileDialogNameFilters(const char* filter)
{
    QStringList result;
    if (!filter)
        return result;
    const QStringList parts = QString::fromUtf8(filter).split(QLatin1Char('|'));
    // Parts go in pairs of description and patterns. "Config (*.qv)|*.qv|All files (*.*)|*.*||"
    // splits into six parts; the pairs at 0 and 2 give filters, and the empty description at 4
    // ends the list.
    for (int i = 0; i + 1 < parts.size(); i += 2) {
        const QString description = parts[i].trimmed();
        if (description.isEmpty())
            break;
        QStringList patterns;
        for (QString p : parts[i + 1].split(QLatin1Char(';'), Qt::SkipEmptyParts)) {
            p = p.trimmed();
            // In Qt "*.*" matches just the names that contain a dot, while here it has to mean
            // every file.
            if (p == QStringLiteral("*.*"))
                p = QStringLiteral("*");
            patterns << p;
        }
        if (patterns.isEmpty())
            continue;
        // Qt reads the patterns from the parentheses: keep the visible text, give it the real ones.
        QString shown = description;
        const int open = int(shown.lastIndexOf(QLatin1Char('(')));
        // Drops the old parentheses before the real patterns are added: "Config (*.qv)" with
        // "*.qv;*.txt" becomes "Config (*.qv *.txt)". A description that is nothing but
        // parentheses has open at 0 and is kept as it is.
        if (open > 0 && shown.endsWith(QLatin1Char(')')))
            shown = shown.left(open).trimmed();
        result << QStringLiteral("%1 (%2)").arg(shown, patterns.join(QLatin1Char(' ')));
    }
    return result;
}

CFileDialog::CFileDialog(BOOL openFileDialog, LPCTSTR defExt, LPCTSTR fileName, DWORD flags, LPCTSTR filter,
                         CWnd* parentWnd)
    : m_bOpen(openFileDialog), m_defExt(defExt), m_fileName(fileName), m_filter(filter), m_pParentWnd(parentWnd)
{
    m_ofn.Flags = flags;
}

INT_PTR CFileDialog::DoModal()
{
    QFileDialog dialog;
    dialog.setOption(QFileDialog::DontUseNativeDialog, true);
    dialog.setAcceptMode(m_bOpen ? QFileDialog::AcceptOpen : QFileDialog::AcceptSave);
    // Multiple selection applies to opening; a save dialog ignores the flag and accepts a name
    // that does not exist yet.
    if (m_bOpen)
        dialog.setFileMode((m_ofn.Flags & OFN_ALLOWMULTISELECT) ? QFileDialog::ExistingFiles : QFileDialog::ExistingFile);
    else
        dialog.setFileMode(QFileDialog::AnyFile);
    dialog.setOption(QFileDialog::DontConfirmOverwrite, !(m_ofn.Flags & OFN_OVERWRITEPROMPT));
    if (m_ofn.lpstrTitle)
        dialog.setWindowTitle(QString::fromUtf8(m_ofn.lpstrTitle));
    const QStringList filters = FileDialogNameFilters(m_filter);
    if (!filters.isEmpty()) {
        dialog.setNameFilters(filters);
        // nFilterIndex counts from 1. With 0 or a number past the end, Qt's own first choice
        // stays.
        const int index = int(m_ofn.nFilterIndex) - 1;
        if (index >= 0 && index < filters.size())
            dialog.selectNameFilter(filters[index]);
    }
    // An extension set in m_ofn takes precedence over the one given to the constructor.
    const char* ext = m_ofn.lpstrDefExt ? m_ofn.lpstrDefExt : m_defExt.c_str();
    if (ext && *ext)
        dialog.setDefaultSuffix(QString::fromUtf8(ext));
    if (m_ofn.lpstrInitialDir && *m_ofn.lpstrInitialDir)
        dialog.setDirectory(QString::fromUtf8(m_ofn.lpstrInitialDir));
    if (!m_fileName.IsEmpty())
        dialog.selectFile(m_fileName.ToQString());
    HWND owner = m_pParentWnd ? ::GetTopLevelWindow(m_pParentWnd->m_hWnd) : ::GetActiveWindow();
    if (RunQtDialogModal(dialog, owner) != QDialog::Accepted)
        return IDCANCEL;
    // Cleared after acceptance, so cancelling a second run keeps the files chosen in the first.
    m_chosen.clear();
    for (const QString& f : dialog.selectedFiles())
        m_chosen.emplace_back(f);
    if (m_chosen.empty())
        return IDCANCEL;
    m_fileName = m_chosen.front();
    // Reports the chosen filter back, counted from 1: the second filter gives 2. A filter that is
    // not in the list gives -1, which is raised to 0 and reported as 1.
    m_ofn.nFilterIndex = DWORD(std::max<qsizetype>(filters.indexOf(dialog.selectedNameFilter()), 0) + 1);
    return IDOK;
}

// The getters work on the first chosen file, or on the constructor's name before a successful
// DoModal. For "/data/car.v2.qv" they give the name "car.v2.qv", the extension "qv", the title
// "car.v2" and the folder "/data".
CString CFileDialog::GetPathName() const { return m_fileName; }
CString CFileDialog::GetFileName() const { return CString(QFileInfo(m_fileName.ToQString()).fileName()); }
CString CFileDialog::GetFileExt() const { return CString(QFileInfo(m_fileName.ToQString()).suffix()); }
CString CFileDialog::GetFileTitle() const { return CString(QFileInfo(m_fileName.ToQString()).completeBaseName()); }
CString CFileDialog::GetFolderPath() const { return CString(QFileInfo(m_fileName.ToQString()).absolutePath()); }

namespace {
int (*g_messageBoxHook)(LPCSTR, LPCSTR, UINT) = nullptr;
} // namespace

void SetMessageBoxHook(int (*hook)(LPCSTR text, LPCSTR caption, UINT type)) { g_messageBoxHook = hook; }

int MessageBox(HWND owner, LPCSTR text, LPCSTR caption, UINT type)
{
    // The hook receives the caller's pointers unchanged, so text or caption may be null there; the
    // defaults below apply to the Qt box.
    if (g_messageBoxHook)
        return g_messageBoxHook(text, caption, type);
    QMessageBox box;
    box.setText(QString::fromUtf8(text ? text : ""));
    box.setWindowTitle(QString::fromUtf8(caption ? caption : "Error"));
    // The type packs icon, buttons and default into separate digits: 0x124 is the question icon
    // (0x20), Yes and No (0x4) and the second button as default (0x100), so Enter answers No.
    switch (type & 0xF0) {
    case MB_ICONERROR: box.setIcon(QMessageBox::Critical); break;
    case MB_ICONQUESTION: box.setIcon(QMessageBox::Question); break;
    case MB_ICONWARNING: box.setIcon(QMessageBox::Warning); break;
    case MB_ICONINFORMATION: box.setIcon(QMessageBox::Information); break;
    default: break;
    }
    struct Choice
    {
        QMessageBox::StandardButton button;
        int id;
    };
    std::vector<Choice> choices;
    switch (type & 0xF) {
    case MB_OKCANCEL: choices = {{QMessageBox::Ok, IDOK}, {QMessageBox::Cancel, IDCANCEL}}; break;
    case MB_ABORTRETRYIGNORE: choices = {{QMessageBox::Abort, IDABORT}, {QMessageBox::Retry, IDRETRY}, {QMessageBox::Ignore, IDIGNORE}}; break;
    case MB_YESNOCANCEL: choices = {{QMessageBox::Yes, IDYES}, {QMessageBox::No, IDNO}, {QMessageBox::Cancel, IDCANCEL}}; break;
    case MB_YESNO: choices = {{QMessageBox::Yes, IDYES}, {QMessageBox::No, IDNO}}; break;
    case MB_RETRYCANCEL: choices = {{QMessageBox::Retry, IDRETRY}, {QMessageBox::Cancel, IDCANCEL}}; break;
    default: choices = {{QMessageBox::Ok, IDOK}}; break;
    }
    QMessageBox::StandardButtons buttons;
    for (const auto& c : choices)
        buttons |= c.button;
    box.setStandardButtons(buttons);
    // With a single button the flag is ignored, which keeps the index inside choices.
    const std::size_t def = (type & MB_DEFBUTTON2) && choices.size() > 1 ? 1 : 0;
    box.setDefaultButton(choices[def].button);
    RunQtDialogModal(box, owner ? ::GetTopLevelWindow(owner) : ::GetActiveWindow());
    // Without a clicked button this is NoButton, which matches no choice.
    const auto clicked = box.standardButton(box.clickedButton());
    for (const auto& c : choices)
        if (c.button == clicked)
            return c.id;
    // Closed without a button: the cancelling answer where there is one.
    for (const auto& c : choices)
        if (c.id == IDCANCEL || c.id == IDNO)
            return c.id;
    // Reached by sets with neither Cancel nor No: a plain OK box gives IDOK, and Abort, Retry,
    // Ignore gives IDABORT.
    return choices.front().id;
}

int AfxMessageBox(LPCSTR text, UINT type, UINT)
{
    CWinApp* app = AfxGetApp();
    return MessageBox(::GetActiveWindow(), text, app ? app->m_pszAppName.c_str() : "Vimco", type);
}

int AfxMessageBox(UINT stringId, UINT type, UINT helpId)
{
    // The loaded text is a temporary that lives until the full expression ends, so its pointer
    // stays valid while the box is open.
    return AfxMessageBox(LoadStringById(stringId).c_str(), type, helpId);
}
