// Lectern: opens the help file of the user's language and ends.
#include "help-launcher/Lectern.h"

#include <QApplication>
#include <QDesktopServices>
#include <QFileInfo>
#include <QMessageBox>
#include <QUrl>

// Supplies the real desktop behind the Environment callbacks and returns Run's result as the exit
// code. No event loop is started, since QMessageBox::critical runs its own until dismissed.
int main(int argc, char* argv[])
{
    // Must exist before applicationFilePath is asked for and before a message box is shown.
    QApplication app(argc, argv);
    lectern::Environment env;
    env.programPath = QCoreApplication::applicationFilePath();
    env.openProfile = [](int root, const QString& organisation, const QString& application) -> std::unique_ptr<QSettings> {
        auto settings = std::make_unique<QSettings>(QSettings::NativeFormat, root == 0 ? QSettings::SystemScope : QSettings::UserScope,
                                                    organisation, application);
        // QSettings can be constructed for a store that does not exist, so its file is checked.
        if (!QFileInfo::exists(settings->fileName()))
            return nullptr;
        return settings;
    };
    env.open = [](const QString& file) { return QDesktopServices::openUrl(QUrl::fromLocalFile(file)); };
    env.showMessage = [](const QString& text) { QMessageBox::critical(nullptr, QStringLiteral("Error"), text); };
    return lectern::Run(env);
}
