#pragma once

#include "UserList.h"
#include "platform/base/HttpTransfer.h"
#include "screenkit/Controls.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QWidget>

// Changes one user's ID, password and name on the service, then goes back to the list. The
// password field shows its characters as "*".
class frmUserEach : public QWidget {
    Q_OBJECT

public:
    explicit frmUserEach(QWidget* parent = nullptr);

    KIT_CONTROL(QLabel, lblTitle, kit::Px({0, 0, 440, 44}), QStringLiteral("ユーザー変更"));
    KIT_CONTROL_ARRAY(QLabel, Label1, 3, ([](int i) { return kit::Px{30, 70 + i * 44, 120, 28}; }));
    KIT_CONTROL(QLineEdit, txtUID, kit::Px({150, 70, 120, 28}));
    KIT_CONTROL(QLineEdit, txtUPW, kit::Px({150, 114, 120, 28}));
    KIT_CONTROL(QLineEdit, txtUNM, kit::Px({150, 158, 260, 28}));
    KIT_CONTROL(QPushButton, cmdGo, kit::Px({150, 214, 126, 34}), QStringLiteral("登録"));
    KIT_CONTROL(QPushButton, cmdCan, kit::Px({284, 214, 126, 34}), QStringLiteral("戻る"));
    HttpTransfer objInet;

    // Fills the fields with the user chosen in the list.
    void showUser(const UserEntry& user);

public slots:
    void cmdGo_Click();
    void cmdCan_Click();

private:
    void setUpControls();
    void Form_Load();
};
