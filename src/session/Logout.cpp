/*
 * Confirms and performs the logout: only a Yes answer goes on. The local html and xml folders are
 * then emptied and the service is told, and the program ends whether or not that request
 * succeeded.
 */
#include "Logout.h"

#include "core/RequestChannel.h"
#include "core/ServiceAddresses.h"
#include "core/Settings.h"
#include "platform/base/Dialogs.h"
#include "platform/base/ProgramServices.h"
#include "platform/base/Waits.h"

#include <QCoreApplication>
#include <QDir>
#include <QWidget>

namespace {

// Deletes every file of the folder; a file that cannot be deleted is reported and skipped.
void emptyFolder(const QString& path) {
    QDir folder(path);
    // Hidden and system files are removed as well; subfolders are not entered, because only files
    // are listed.
    for (const QString& name : folder.entryList(QDir::Files | QDir::Hidden | QDir::System)) {
        QFile file(folder.filePath(name));
        if (!file.remove()) {
            ReportError(
                {file.error(), file.errorString() + QStringLiteral(": ") + file.fileName()});
        }
    }
}

} // namespace

void LogoutAndExit(HttpTransfer& inet, QWidget* form) {
    const auto answer =
        dialogs::msgBox(QStringLiteral("ログアウトしてアプリケーションを終了しますか？"),
                        dialogs::Buttons::YesNo, dialogs::Icon::Question, gAppName);
    if (answer != dialogs::Answer::Yes) {
        return;
    }
    form->setWindowTitle(gAppName + QStringLiteral(" Client アプリケーションの終了中 "));
    emptyFolder(htmlDir());
    emptyFolder(xmlDir());
    if (SendRequest(inet, service::logoutUrl(gCid, gUserId))) {
        // Pending events are handled once inside a wait, during which switchTo refuses any screen
        // change.
        const waits::Scope waiting;
        QCoreApplication::processEvents();
    }
    program::endProgram();
}
