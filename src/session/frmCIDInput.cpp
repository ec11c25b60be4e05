#include "frmCIDInput.h"

#include "LoginFrames.h"
#include "LoginLimits.h"
#include "Settings.h"
#include "frmLogin.h"
#include "platform/Dialogs.h"
#include "platform/Screens.h"
#include "platform/Widgets.h"

#include <QLabel>
#include <QLineEdit>
#include <QPixmap>
#include <QPushButton>

frmCIDInput::frmCIDInput(frmLogin* login) : QWidget(login, Qt::Window), m_login(login) {
    setObjectName(QStringLiteral("frmCIDInput"));
    setWindowTitle(QStringLiteral("会社ID入力"));
    setAttribute(Qt::WA_DeleteOnClose);
    buildControls();
    Form_Load();
}

void frmCIDInput::buildControls() {
    const LoginFrames frames = BuildLoginFrames(this, 420, 260, 105, 140);
    LOGINBASE = frames.base;
    LOGININNER = frames.inner;
    LogoImage = frames.logo;
    LogoImage->setPixmap(QPixmap(QStringLiteral(":/session/logo.jpg")));

    Label1 = widgets::create<QLabel>(this, QStringLiteral("Label1"), {40, 120, 340, 24},
                                     QStringLiteral("配布された会社ＩＤを入力してください。"));
    lblSysKbn = widgets::create<QLabel>(this, QStringLiteral("lblSysKbn"), {60, 155, 40, 26},
                                        QStringLiteral("VQR"));
    txtCID = widgets::create<QLineEdit>(this, QStringLiteral("txtCID"), {105, 155, 200, 26});
    widgets::setupCodeField(txtCID, kCompanyIdLength);
    cmdUpd = widgets::create<QPushButton>(this, QStringLiteral("cmdUpd"), {105, 200, 95, 30},
                                          QStringLiteral("登録"));
    cmdCan = widgets::create<QPushButton>(this, QStringLiteral("cmdCan"), {210, 200, 95, 30},
                                          QStringLiteral("キャンセル"));
    widgets::enterClicksFocusedButton(this);

    connect(cmdUpd, &QPushButton::clicked, this, &frmCIDInput::cmdUpd_Click);
    connect(cmdCan, &QPushButton::clicked, this, &frmCIDInput::cmdCan_Click);
    widgets::onKeyUp(txtCID, [this] { txtCID_KeyUp(); });
}

void frmCIDInput::Form_Load() {
    screens::removeCloseCommand(this);
    txtCID->setText(gCid.mid(kSystemCodeLength));
}

void frmCIDInput::cmdUpd_Click() {
    if (txtCID->text().trimmed().isEmpty()) {
        dialogs::msgBox(QStringLiteral("会社ＩＤを入力してください。"), dialogs::Buttons::Ok,
                        dialogs::Icon::Information, gAppName);
        return;
    }
    WriteIni(QStringLiteral("CID"), kIniSection,
             lblSysKbn->text().trimmed() + txtCID->text().trimmed(), iniPath());
    m_login->txtCID->setText(txtCID->text());
    m_login->txtUID->setFocus();
    close();
}

void frmCIDInput::cmdCan_Click() {
    close();
}

void frmCIDInput::txtCID_KeyUp() {
    if (txtCID->text().size() >= kCompanyIdLength) {
        cmdUpd->setFocus();
    }
}
