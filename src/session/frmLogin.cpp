#include "frmLogin.h"

#include "LoadLogo.h"
#include "LoginFrames.h"
#include "LoginLimits.h"
#include "RequestChannel.h"
#include "ServiceAddresses.h"
#include "Settings.h"
#include "VersionCheck.h"
#include "account/CameraLists.h"
#include "account/SessionModel.h"
#include "frmCIDInput.h"
#include "platform/Dialogs.h"
#include "platform/ProgramServices.h"
#include "platform/Screens.h"
#include "platform/Widgets.h"

#include <QApplication>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace {

void showMessage(const QString& text, dialogs::Icon icon) {
    dialogs::msgBox(text, dialogs::Buttons::Ok, icon, gAppName);
}

widgets::ClickableLabel* link(QWidget* parent, const QString& name, const QRect& geometry,
                              const QString& text) {
    auto* result = widgets::create<widgets::ClickableLabel>(parent, name, geometry, text);
    result->setStyleSheet(QStringLiteral("color: #1f5fa8; text-decoration: underline;"));
    return result;
}

} // namespace

frmLogin::frmLogin(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("frmLogin"));
    setWindowTitle(QStringLiteral("Kanshiro ログイン"));
    buildControls();
    Form_Load();
}

void frmLogin::buildControls() {
    const LoginFrames frames = BuildLoginFrames(this, 420, 380, 110, 200);
    LOGINBASE = frames.base;
    LOGININNER = frames.inner;
    LogoImage = frames.logo;

    const QString captions[3] = {QStringLiteral("会社ＩＤ"), QStringLiteral("ユーザＩＤ"),
                                 QStringLiteral("パスワード")};
    for (int i = 0; i < 3; ++i) {
        Label1[i] = widgets::create<QLabel>(this, QStringLiteral("Label1_%1").arg(i),
                                            {40, 130 + i * 40, 90, 26}, captions[i]);
    }
    lblSysKbn = widgets::create<QLabel>(this, QStringLiteral("lblSysKbn"), {135, 130, 40, 26},
                                        QStringLiteral("VQR"));
    txtCID = widgets::create<QLineEdit>(this, QStringLiteral("txtCID"), {180, 130, 180, 26});
    txtUID = widgets::create<QLineEdit>(this, QStringLiteral("txtUID"), {135, 170, 120, 26});
    txtPWD = widgets::create<QLineEdit>(this, QStringLiteral("txtPWD"), {135, 210, 120, 26});
    widgets::setupCodeField(txtCID, kCompanyIdLength);
    widgets::setupCodeField(txtUID, kUserIdLength);
    widgets::setupPasswordField(txtPWD, kLoginPasswordLength);

    cmdLogin = widgets::create<QPushButton>(this, QStringLiteral("cmdLogin"), {135, 255, 110, 34},
                                            QStringLiteral("ログイン"));
    cmdEnd = widgets::create<QPushButton>(this, QStringLiteral("cmdEnd"), {255, 255, 105, 34},
                                          QStringLiteral("終了"));
    cmdCidInput = link(this, QStringLiteral("cmdCidInput"), {20, 320, 110, 22},
                       QStringLiteral("会社ＩＤ入力"));
    CangePassSW = link(this, QStringLiteral("CangePassSW"), {140, 320, 130, 22},
                       QStringLiteral("パスワードの変更"));
    KiyakuDSP = link(this, QStringLiteral("KiyakuDSP"), {280, 320, 130, 22},
                     QStringLiteral("ご利用規約の確認"));
    lblVersion = widgets::create<QLabel>(this, QStringLiteral("lblVersion"), {300, 350, 110, 22},
                                         QStringLiteral("Ver1.0.0"));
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
    if (const auto error = LoadLogo(LogoImage)) {
        ReportFormError(this, *error);
    }
    QApplication::setOverrideCursor(Qt::WaitCursor);
    RefreshSettingsFile([this](const ErrorInfo& error) { ReportFormError(this, error); });
    ReadSettings();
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
    const QString published = FetchText(objInet, service::versionFileUrl(), kVersionFileLimit);
    if (!IsNewerVersion(published, LocalVersionText())) {
        return;
    }
    const auto answer = dialogs::msgBox(
        QStringLiteral("最新のアプリケーションが見つかりました。アップデートをお奨めいたします。"),
        dialogs::Buttons::YesNo, dialogs::Icon::Information, gAppName);
    if (answer == dialogs::Answer::Yes) {
        dialogs::openInNewBrowserWindow(QUrl(service::downloadPageUrl()));
        program::endProgram();
    }
}

void frmLogin::createFolders() {
    for (const QString& folder : {xmlDir(), htmlDir()}) {
        if (!QDir().mkpath(folder)) {
            ReportFormError(this, {75, QStringLiteral("フォルダを作成できません。: ") + folder});
        }
    }
}

void frmLogin::cmdLogin_Click() {
    if (RefuseWhileBusy()) {
        return;
    }
    gCid = gSysId + txtCID->text();
    gUserId = txtUID->text();
    gPassword = txtPWD->text();
    if (!SendRequest(objInet, service::loginUrl(gCid, gUserId, gPassword))) {
        return;
    }
    gCurPage = 0;
    gSinglePos = 0;
    gQuadBlock = 0;
    gNineBlock = 0;
    gViewMode = 1;
    if (!LoadLoginData(QStringLiteral("NO1"))) {
        showMessage(QStringLiteral("ＸＭＬの読み込み失敗。"), dialogs::Icon::Critical);
        return;
    }
    BuildCameraLists();
    // The live screen restores the pointer once it has loaded.
    QApplication::setOverrideCursor(Qt::WaitCursor);
    if (!screens::switchTo(QStringLiteral("frmLive"), this)) {
        QApplication::restoreOverrideCursor();
    }
}

void frmLogin::cmdEnd_Click() {
    program::endProgram();
}

void frmLogin::cmdCidInput_Click() {
    auto* screen = new frmCIDInput(this);
    screen->show();
}

void frmLogin::CangePassSW_Click() {
    screens::showModal(QStringLiteral("ChangePASS"), this);
}

void frmLogin::KiyakuDSP_Click() {
    dialogs::openInNewBrowserWindow(QUrl(service::termsOfUseUrl()));
}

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
