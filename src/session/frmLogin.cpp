/*
 * Runs the login window. Form_Load does the start-up work in order under a wait cursor: logo,
 * settings refresh and read, trusted authorities, title and stored company ID, update offer, data
 * folders and version label. Each of these failures is reported and loading goes on. The login
 * button checks RefuseCommand, logs in with the three fields through objInet, and switches to
 * frmLive. The links open the company ID window, the password change screen and the terms of use.
 */
#include "frmLogin.h"

#include "LoadLogo.h"
#include "LoginFlow.h"
#include "LoginFrames.h"
#include "core/LoginLimits.h"
#include "core/Messages.h"
#include "core/RequestChannel.h"
#include "core/ServiceAddresses.h"
#include "core/Settings.h"
#include "core/VersionCheck.h"
#include "frmCIDInput.h"
#include "platform/base/ProgramServices.h"
#include "platform/base/Tls.h"
#include "screenkit/Commands.h"
#include "screenkit/Screens.h"

#include <QApplication>
#include <QDir>

frmLogin::frmLogin(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("frmLogin"));
    setWindowTitle(QStringLiteral("Kanshiro ログイン"));
    setUpControls();
    Form_Load();
}

void frmLogin::setUpControls() {
    StyleLoginFrames(this, LOGINBASE, LOGININNER);
    const QString captions[3] = {QStringLiteral("会社ＩＤ"), QStringLiteral("ユーザＩＤ"),
                                 QStringLiteral("パスワード")};
    for (int i = 0; i < 3; ++i) {
        Label1[i]->setText(captions[i]);
    }
    widgets::setupCodeField(txtCID, kCompanyIdLength);
    widgets::setupCodeField(txtUID, kUserIdLength);
    widgets::setupPasswordField(txtPWD, kLoginPasswordLength);
    for (QLabel* link : {cmdCidInput, CangePassSW, KiyakuDSP}) {
        link->setStyleSheet(QStringLiteral("color: #1f5fa8; text-decoration: underline;"));
    }
    lblVersion->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    widgets::enterClicksFocusedButton(this);

    connect(cmdLogin, &QPushButton::clicked, this, &frmLogin::cmdLogin_Click);
    connect(cmdEnd, &QPushButton::clicked, this, &frmLogin::cmdEnd_Click);
    connect(cmdCidInput, &widgets::ClickableLabel::clicked, this, &frmLogin::cmdCidInput_Click);
    connect(CangePassSW, &widgets::ClickableLabel::clicked, this, &frmLogin::CangePassSW_Click);
    connect(KiyakuDSP, &widgets::ClickableLabel::clicked, this, &frmLogin::KiyakuDSP_Click);
    widgets::onKeyUp(txtCID, [this] { txtCID_KeyUp(); });
    widgets::onKeyUp(txtUID, [this] { txtUID_KeyUp(); });
    widgets::onKeyUp(txtPWD, [this] { txtPWD_KeyUp(); });
}

void frmLogin::Form_Load() {
    screens::removeCloseCommand(this);
    // A logo that cannot be loaded is only reported; the screen still loads.
    if (const auto error = LoadLogo(LogoImage)) {
        ReportFormError(this, *error);
    }
    // The override cursor stacks, so this set is paired with the restore at the end of the load.
    QApplication::setOverrideCursor(Qt::WaitCursor);
    // Refresh errors go to ReportFormError through the callback, and the load continues.
    RefreshSettingsFile([this](const ErrorInfo& error) { ReportFormError(this, error); });
    // Runs after the refresh and before the lines below that use gCaFile, gAppName, gCid and
    // gSysId.
    ReadSettings();
    trustAuthorities();
    setWindowTitle(gAppName + QStringLiteral("ログイン"));
    txtCID->setText(gCid.mid(kSystemCodeLength));
    offerUpdate();
    createFolders();
    lblVersion->setText(VersionLabelText());
    lblSysKbn->setText(gSysId);
    update();
    QApplication::restoreOverrideCursor();
}

void frmLogin::offerUpdate() {
    // The download is capped at kVersionFileLimit and compared with the local version text.
    const QString published = FetchText(objInet, service::versionFileUrl(), kVersionFileLimit);
    if (!IsNewerVersion(published, LocalVersionText())) {
        return;
    }
    const auto answer = ShowMessage(
        QStringLiteral("最新のアプリケーションが見つかりました。アップデートをお奨めいたします。"),
        dialogs::Icon::Information, dialogs::Buttons::YesNo);
    // Yes opens the download page and ends the program; No carries on with the login screen.
    if (answer == dialogs::Answer::Yes) {
        dialogs::openInNewBrowserWindow(QUrl(service::downloadPageUrl()));
        program::endProgram();
    }
}

// Before the first request: the version check may already go to a service on https.
void frmLogin::trustAuthorities() {
    // An empty gCaFile passes an empty path; otherwise the name is resolved in the program folder.
    const QString file = gCaFile.isEmpty() ? QString() : program::programPath(gCaFile);
    if (const auto error = tls::trustAuthorityFile(file)) {
        ReportFormError(this, *error);
    }
}

void frmLogin::createFolders() {
    // mkpath also succeeds when the folder already exists; each folder that fails gets its own
    // error 75.
    for (const QString& folder : {xmlDir(), htmlDir()}) {
        if (!QDir().mkpath(folder)) {
            ReportFormError(this, {75, QStringLiteral("フォルダを作成できません。: ") + folder});
        }
    }
}

void frmLogin::cmdLogin_Click() {
    // Short-circuit: LogIn is not called when the command is refused, and a failed login leaves
    // the screen as it is.
    if (RefuseCommand() || !LogIn(objInet, txtCID->text(), txtUID->text(), txtPWD->text())) {
        return;
    }
    // The live screen restores the pointer once it has loaded.
    QApplication::setOverrideCursor(Qt::WaitCursor);
    // If the switch fails, the live screen never loads to restore the cursor, so it is restored
    // here.
    if (!screens::switchTo(screens::name::frmLive, this)) {
        QApplication::restoreOverrideCursor();
    }
}

void frmLogin::cmdEnd_Click() {
    program::endProgram();
}

void frmLogin::cmdCidInput_Click() {
    // A new window opens on each click; it is parented to this screen and deletes itself on close.
    auto* screen = new frmCIDInput(this);
    screen->show();
}

void frmLogin::CangePassSW_Click() {
    screens::showModal(screens::name::ChangePASS, this);
}

void frmLogin::KiyakuDSP_Click() {
    dialogs::openInNewBrowserWindow(QUrl(service::termsOfUseUrl()));
}

// Together with the two handlers below, focus moves CID → UID → password → login button as each
// field reaches its full length.
void frmLogin::txtCID_KeyUp() {
    if (txtCID->text().size() >= kCompanyIdLength) {
        txtUID->setFocus();
    }
}

void frmLogin::txtUID_KeyUp() {
    if (txtUID->text().size() >= kUserIdLength) {
        txtPWD->setFocus();
    }
}

void frmLogin::txtPWD_KeyUp() {
    if (txtPWD->text().size() >= kLoginPasswordLength) {
        cmdLogin->setFocus();
    }
}
