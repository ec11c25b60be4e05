/*
 * Edits one user chosen on frmUser and sends the change. showUser fills the fields. cmdGo_Click
 * then validates the input, asks for confirmation, sends the update keyed by gEditUserId (the ID
 * the user had before) and switches back to the list. cmdCan_Click returns to the list without
 * sending.
 */
#include "frmUserEach.h"

#include "UserEdit.h"
#include "core/Messages.h"
#include "core/RequestChannel.h"
#include "core/ServiceAddresses.h"
#include "core/Settings.h"
#include "platform/base/TextCodec.h"
#include "platform/gui/Widgets.h"
#include "screenkit/Commands.h"
#include "screenkit/Screens.h"

frmUserEach::frmUserEach(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("frmUserEach"));
    setWindowTitle(QStringLiteral("ユーザー更新"));
    setUpControls();
    Form_Load();
}

void frmUserEach::setUpControls() {
    setFixedSize(440, 270);
    objInet.setObjectName(QStringLiteral("objInet"));
    objInet.setParent(this);
    widgets::makeTitleBand(lblTitle);
    const QString captions[3] = {QStringLiteral("ユーザーID："), QStringLiteral("パスワード："),
                                 QStringLiteral("ユーザー名：")};
    for (int i = 0; i < 3; ++i) {
        Label1[i]->setText(captions[i]);
    }
    // Masked as every password box; as long as a person types it, so the digit rule can say
    // what is wrong with a password of the wrong length.
    widgets::setupPasswordField(txtUPW, txtUPW->maxLength());
    widgets::enterClicksFocusedButton(this);
    connect(cmdGo, &QPushButton::clicked, this, &frmUserEach::cmdGo_Click);
    connect(cmdCan, &QPushButton::clicked, this, &frmUserEach::cmdCan_Click);
}

void frmUserEach::Form_Load() {
    screens::removeCloseCommand(this);
}

void frmUserEach::showUser(const UserEntry& user) {
    txtUID->setText(user.UID);
    txtUPW->setText(user.UPW);
    txtUNM->setText(user.UNAME);
}

void frmUserEach::cmdGo_Click() {
    // This guard is RefuseWhileBusy, not the RefuseCommand used by cmdCan_Click and the other
    // screens.
    if (RefuseWhileBusy()) {
        return;
    }
    const QString userId = txtUID->text();
    const QString password = txtUPW->text();
    if (!ValidateUserEdit(userId, password, txtUNM->text())) {
        return;
    }
    if (ShowMessage(QStringLiteral("変更します。\r\nよろしいですか？"), dialogs::Icon::None,
                    dialogs::Buttons::YesNo) != dialogs::Answer::Yes) {
        return;
    }
    // Only the name is trimmed. The ID and password go exactly as typed, and ValidateUserEdit has
    // already required them to be six and four plain digits.
    if (!SendRequest(objInet, service::userUpdateUrl({gCid, gUserId, gEditUserId, userId, password,
                                                      textcodec::trimSpaces(txtUNM->text())}))) {
        // On failure the screen keeps the typed values, so the user can correct them and send
        // again.
        return;
    }
    // Whoever changed their own entry goes on as the user they now are.
    if (gEditUserId == gUserId) {
        gUserId = userId;
        gPassword = password;
    }
    ShowMessage(QStringLiteral("ユーザー変更完了しました。"), dialogs::Icon::Information);
    // The switch happens only after the success box is dismissed.
    screens::switchTo(screens::name::frmUser, this);
}

void frmUserEach::cmdCan_Click() {
    if (RefuseCommand()) {
        return;
    }
    screens::switchTo(screens::name::frmUser, this);
}
