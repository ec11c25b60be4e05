/*
 * Builds the password-change dialog with its captions, its length-limited ID and password fields
 * and two buttons, then fills in the system code and any company ID known from an earlier login.
 * cmdUpd_Click hands all five fields, exactly as typed, to ChangePassword. The dialog stays open
 * whatever the outcome, and only cmdCan closes it.
 */
#include "ChangePASS.h"

#include "PasswordChange.h"
#include "core/LoginLimits.h"
#include "core/Settings.h"
#include "platform/gui/Widgets.h"
#include "screenkit/Commands.h"
#include "screenkit/Screens.h"

#include <QKeyEvent>

ChangePASS::ChangePASS(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("ChangePASS"));
    setWindowTitle(QStringLiteral("パスワード変更"));
    setUpControls();
    Form_Load();
}

void ChangePASS::setUpControls() {
    setFixedSize(420, 300);
    const QString captions[5] = {QStringLiteral("会社ＩＤ"), QStringLiteral("ユーザＩＤ"),
                                 QStringLiteral("現在のパスワード"), QStringLiteral("新パスワード"),
                                 QStringLiteral("新パスワード (確認)")};
    for (int i = 0; i < 5; ++i) {
        Label1[i]->setText(captions[i]);
    }
    widgets::setupCodeField(txtCID, kCompanyIdLength);
    widgets::setupCodeField(txtUID, kUserIdLength);
    for (QLineEdit* password : {txtNowPWD, txtNewPWD1, txtNewPWD2}) {
        widgets::setupPasswordField(password, kPasswordChangeLength);
    }
    // No default button: Enter in a field sends nothing; on a focused button it clicks it.
    widgets::enterClicksFocusedButton(this);
    connect(cmdUpd, &QPushButton::clicked, this, &ChangePASS::cmdUpd_Click);
    connect(cmdCan, &QPushButton::clicked, this, &ChangePASS::cmdCan_Click);
}

void ChangePASS::Form_Load() {
    screens::removeCloseCommand(this);
    lblSysID->setText(gSysId);
    if (!gCid.isEmpty()) {
        // Drops the leading kSystemCodeLength characters of gCid, so the field shows only the part
        // the user types. ChangePassword puts gSysId back in front when it sends.
        txtCID->setText(gCid.mid(kSystemCodeLength));
    }
}

void ChangePASS::keyPressEvent(QKeyEvent* event) {
    // Accepting Esc and returning stops QDialog from handling it, which would reject and close the
    // dialog.
    if (event->key() == Qt::Key_Escape) {
        event->accept();
        return;
    }
    QDialog::keyPressEvent(event);
}

void ChangePASS::cmdUpd_Click() {
    // When RefuseCommand returns true, the click does nothing and no request goes out.
    if (RefuseCommand()) {
        return;
    }
    ChangePassword(objInet, {txtCID->text(), txtUID->text(), txtNowPWD->text(), txtNewPWD1->text(),
                             txtNewPWD2->text()});
}

void ChangePASS::cmdCan_Click() {
    close();
}
