/*
 * Shows the user list each time the screen is built and opens frmUserEach for the chosen row. The
 * chosen user's ID goes into gEditUserId before the switch, and the edit screen receives a copy of
 * the entry to fill its fields.
 */
#include "frmUser.h"

#include "UserList.h"
#include "core/Messages.h"
#include "core/RequestChannel.h"
#include "frmUserEach.h"
#include "platform/gui/Widgets.h"
#include "screenkit/Commands.h"
#include "screenkit/Screens.h"

frmUser::frmUser(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("frmUser"));
    setWindowTitle(QStringLiteral("Kanshiroユーザー一覧"));
    setUpControls();
    Form_Load();
}

void frmUser::setUpControls() {
    setFixedSize(560, 466);
    objInet.setObjectName(QStringLiteral("objInet"));
    objInet.setParent(this);
    widgets::makeTitleBand(lblTitle);
    connect(cmdUpd, &QPushButton::clicked, this, &frmUser::cmdUpd_Click);
    connect(cmdCan, &QPushButton::clicked, this, &frmUser::cmdCan_Click);
}

void frmUser::Form_Load() {
    screens::removeCloseCommand(this);
    LoadUserList(objInet, *flxUser);
}

void frmUser::cmdUpd_Click() {
    if (RefuseCommand()) {
        return;
    }
    const int row = flxUser->gridRow();
    // Grid row r shows gUsers[r - 1]. Row 0 is the header, and a row past the list has no user, so
    // either one asks for a choice instead.
    if (row < 1 || row > gUsers.size()) {
        ShowMessage(QStringLiteral("ユーザーを選択してください。"), dialogs::Icon::None);
        return;
    }
    const UserEntry user = gUsers[row - 1];
    gEditUserId = user.UID;
    // If switchTo returns anything other than a frmUserEach, the cast gives null and showUser is
    // skipped.
    if (auto* edit =
            qobject_cast<frmUserEach*>(screens::switchTo(screens::name::frmUserEach, this))) {
        edit->showUser(user);
    }
}

void frmUser::cmdCan_Click() {
    if (RefuseCommand()) {
        return;
    }
    // Leaves the list without sending anything. RefuseCommand can hold this back like any other
    // command.
    screens::backToLiveScreen(this);
}
