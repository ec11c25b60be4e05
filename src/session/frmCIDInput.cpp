#include "frmCIDInput.h"

#include "LoginLimits.h"
#include "Settings.h"
#include "frmLogin.h"
#include "platform/Dialogs.h"
#include "platform/Screens.h"
#include "platform/Widgets.h"

#include <QFrame>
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
    setFixedSize(420, 260);
    LOGINBASE = new QFrame(this);
    LOGINBASE->setObjectName(QStringLiteral("LOGINBASE"));
    LOGINBASE->setGeometry(0, 0, 420, 260);
    LOGINBASE->setStyleSheet(QStringLiteral("#LOGINBASE { background: #e8eef5; }"));
    LOGININNER = new QFrame(this);
    LOGININNER->setObjectName(QStringLiteral("LOGININNER"));
    LOGININNER->setGeometry(20, 105, 380, 140);
    LOGININNER->setFrameShape(QFrame::StyledPanel);
    LogoImage = new QLabel(this);
    LogoImage->setObjectName(QStringLiteral("LogoImage"));
    LogoImage->setGeometry(30, 10, 360, 90);
    LogoImage->setPixmap(QPixmap(QStringLiteral(":/session/logo.jpg")));

    Label1 = new QLabel(QStringLiteral("配布された会社ＩＤを入力してください。"), this);
    Label1->setObjectName(QStringLiteral("Label1"));
    Label1->setGeometry(40, 120, 340, 24);
    lblSysKbn = new QLabel(QStringLiteral("VQR"), this);
    lblSysKbn->setObjectName(QStringLiteral("lblSysKbn"));
    lblSysKbn->setGeometry(60, 155, 40, 26);
    txtCID = new QLineEdit(this);
    txtCID->setObjectName(QStringLiteral("txtCID"));
    txtCID->setGeometry(105, 155, 200, 26);
    widgets::setupCodeField(txtCID, kCompanyIdLength);
    cmdUpd = new QPushButton(QStringLiteral("登録"), this);
    cmdUpd->setObjectName(QStringLiteral("cmdUpd"));
    cmdUpd->setGeometry(105, 200, 95, 30);
    cmdCan = new QPushButton(QStringLiteral("キャンセル"), this);
    cmdCan->setObjectName(QStringLiteral("cmdCan"));
    cmdCan->setGeometry(210, 200, 95, 30);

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
