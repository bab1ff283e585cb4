#include "platform/win/CommonDialogs.h"

#include "platform/win/Dialog.h"

#include <QDialog>
#include <QFileDialog>
#include <QFileInfo>
#include <QPointer>

int RunQtDialogModal(QDialog& dialog, HWND owner)
{
    const bool disableOwner = owner && ::IsWindowEnabled(owner);
    if (disableOwner)
        ::EnableWindow(owner, FALSE);
    dialog.setWindowModality(Qt::ApplicationModal);
    dialog.open();
    QPointer<QDialog> guard(&dialog);
    while (guard && dialog.isVisible()) {
        if (!PumpOneMessage()) {
            const int code = AfxGetThread() ? AfxGetThread()->m_nExitCode : 0;
            dialog.reject();
            ::PostQuitMessage(code);
            break;
        }
    }
    if (disableOwner && ::IsWindow(owner))
        ::EnableWindow(owner, TRUE);
    return guard ? dialog.result() : QDialog::Rejected;
}

QStringList FileDialogNameFilters(const char* filter)
{
    QStringList result;
    if (!filter)
        return result;
    const QStringList parts = QString::fromUtf8(filter).split(QLatin1Char('|'));
    for (int i = 0; i + 1 < parts.size(); i += 2) {
        const QString description = parts[i].trimmed();
        if (description.isEmpty())
            break;
        QStringList patterns;
        for (QString p : parts[i + 1].split(QLatin1Char(';'), Qt::SkipEmptyParts)) {
            p = p.trimmed();
            if (p == QStringLiteral("*.*"))
                p = QStringLiteral("*");
            patterns << p;
        }
        if (patterns.isEmpty())
            continue;
        // Qt reads the patterns from the parentheses: keep the visible text, give it the real ones.
        QString shown = description;
        const int open = int(shown.lastIndexOf(QLatin1Char('(')));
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
        const int index = int(m_ofn.nFilterIndex) - 1;
        if (index >= 0 && index < filters.size())
            dialog.selectNameFilter(filters[index]);
    }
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
    m_chosen.clear();
    for (const QString& f : dialog.selectedFiles())
        m_chosen.emplace_back(f);
    if (m_chosen.empty())
        return IDCANCEL;
    m_fileName = m_chosen.front();
    m_ofn.nFilterIndex = DWORD(std::max<qsizetype>(filters.indexOf(dialog.selectedNameFilter()), 0) + 1);
    return IDOK;
}

CString CFileDialog::GetPathName() const { return m_fileName; }
CString CFileDialog::GetFileName() const { return CString(QFileInfo(m_fileName.ToQString()).fileName()); }
CString CFileDialog::GetFileExt() const { return CString(QFileInfo(m_fileName.ToQString()).suffix()); }
CString CFileDialog::GetFileTitle() const { return CString(QFileInfo(m_fileName.ToQString()).completeBaseName()); }
CString CFileDialog::GetFolderPath() const { return CString(QFileInfo(m_fileName.ToQString()).absolutePath()); }
