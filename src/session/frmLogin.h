/*
 * Declares the login window. It has fixed pixel controls, three link labels, the slots wired in
 * setUpControls, and the HttpTransfer used for the version check and the login.
 */
#pragma once

#include "platform/base/HttpTransfer.h"
#include "platform/gui/Widgets.h"
#include "screenkit/Controls.h"

#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

// The login screen: refreshes the settings at start, offers a newer program, and logs the user
// in to the service before handing over to the live screen.
class frmLogin : public QWidget {
    Q_OBJECT

public:
    explicit frmLogin(QWidget* parent = nullptr);

    KIT_CONTROL(QFrame, LOGINBASE, kit::Px({0, 0, 420, 380}));
    KIT_CONTROL(QFrame, LOGININNER, kit::Px({20, 110, 380, 200}));
    KIT_CONTROL(QLabel, LogoImage, kit::Px({30, 10, 360, 90}));
    // Three caption labels 40 px apart at y 130, 170 and 210, level with txtCID, txtUID and
    // txtPWD; setUpControls sets their captions.
    KIT_CONTROL_ARRAY(QLabel, Label1, 3, ([](int i) { return kit::Px{40, 130 + i * 40, 90, 26}; }));
    // Form_Load replaces the default caption with gSysId.
    KIT_CONTROL(QLabel, lblSysKbn, kit::Px({135, 130, 40, 26}), QStringLiteral("VQR"));
    KIT_CONTROL(QLineEdit, txtCID, kit::Px({180, 130, 180, 26}));
    KIT_CONTROL(QLineEdit, txtUID, kit::Px({135, 170, 120, 26}));
    KIT_CONTROL(QLineEdit, txtPWD, kit::Px({135, 210, 120, 26}));
    KIT_CONTROL(QPushButton, cmdLogin, kit::Px({135, 255, 110, 34}), QStringLiteral("ログイン"));
    KIT_CONTROL(QPushButton, cmdEnd, kit::Px({255, 255, 105, 34}), QStringLiteral("終了"));
    KIT_CONTROL(widgets::ClickableLabel, cmdCidInput, kit::Px({20, 320, 110, 22}),
                QStringLiteral("会社ＩＤ入力"));
    KIT_CONTROL(widgets::ClickableLabel, CangePassSW, kit::Px({140, 320, 130, 22}),
                QStringLiteral("パスワードの変更"));
    KIT_CONTROL(widgets::ClickableLabel, KiyakuDSP, kit::Px({280, 320, 130, 22}),
                QStringLiteral("ご利用規約の確認"));
    // Form_Load replaces the default with VersionLabelText.
    KIT_CONTROL(QLabel, lblVersion, kit::Px({300, 350, 110, 22}), QStringLiteral("Ver1.0.0"));
    // Used for the version file fetch and passed to LogIn.
    HttpTransfer objInet;

public slots:
    void cmdLogin_Click();
    void cmdEnd_Click();
    void cmdCidInput_Click();
    void CangePassSW_Click();
    void KiyakuDSP_Click();
    void txtCID_KeyUp();
    void txtUID_KeyUp();
    void txtPWD_KeyUp();

private:
    void setUpControls();
    void Form_Load();
    void offerUpdate();
    void trustAuthorities();
    void createFolders();
};
