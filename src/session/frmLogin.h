#pragma once

#include "platform/HttpTransfer.h"

#include <QWidget>

class QFrame;
class QLabel;
class QLineEdit;
class QPushButton;
namespace widgets {
class ClickableLabel;
}

// The login screen: refreshes the settings at start, offers a newer program, and logs the user
// in to the service before handing over to the live screen.
class frmLogin : public QWidget {
    Q_OBJECT

public:
    explicit frmLogin(QWidget* parent = nullptr);

    QFrame* LOGINBASE;
    QFrame* LOGININNER;
    QLabel* LogoImage;
    QLabel* Label1[3];
    QLabel* lblSysKbn;
    QLineEdit* txtCID;
    QLineEdit* txtUID;
    QLineEdit* txtPWD;
    QPushButton* cmdLogin;
    QPushButton* cmdEnd;
    widgets::ClickableLabel* cmdCidInput;
    widgets::ClickableLabel* CangePassSW;
    widgets::ClickableLabel* KiyakuDSP;
    QLabel* lblVersion;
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
    void buildControls();
    void Form_Load();
    void offerUpdate();
    void createFolders();
};
