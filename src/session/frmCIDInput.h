/*
 * Declares the company ID window: fixed pixel controls, the slots that setUpControls wires to
 * them, and the login screen it writes back to.
 */
#pragma once

#include "screenkit/Controls.h"

#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

class frmLogin;

// Stores the company ID the user was given in the settings file, beside the login screen.
class frmCIDInput : public QWidget {
    Q_OBJECT

public:
    explicit frmCIDInput(frmLogin* login);

    KIT_CONTROL(QFrame, LOGINBASE, kit::Px({0, 0, 420, 260}));
    KIT_CONTROL(QFrame, LOGININNER, kit::Px({20, 105, 380, 140}));
    KIT_CONTROL(QLabel, LogoImage, kit::Px({30, 10, 360, 90}));
    KIT_CONTROL(QLabel, Label1, kit::Px({40, 120, 340, 24}),
                QStringLiteral("配布された会社ＩＤを入力してください。"));
    // Its caption becomes the prefix of the ID stored under "CID".
    KIT_CONTROL(QLabel, lblSysKbn, kit::Px({60, 155, 40, 26}), QStringLiteral("VQR"));
    KIT_CONTROL(QLineEdit, txtCID, kit::Px({105, 155, 200, 26}));
    KIT_CONTROL(QPushButton, cmdUpd, kit::Px({105, 200, 95, 30}), QStringLiteral("登録"));
    KIT_CONTROL(QPushButton, cmdCan, kit::Px({210, 200, 95, 30}), QStringLiteral("キャンセル"));

public slots:
    void cmdUpd_Click();
    void cmdCan_Click();
    void txtCID_KeyUp();

private:
    void setUpControls();
    void Form_Load();

    // The creating login screen and also the window's parent; cmdUpd_Click fills its txtCID and
    // focuses its txtUID.
    frmLogin* m_login;
};
