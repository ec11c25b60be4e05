#pragma once

#include <QWidget>

class QFrame;
class QLabel;
class QLineEdit;
class QPushButton;
class frmLogin;

// Stores the company ID the user was given in the settings file, beside the login screen.
class frmCIDInput : public QWidget {
    Q_OBJECT

public:
    explicit frmCIDInput(frmLogin* login);

    QFrame* LOGINBASE;
    QFrame* LOGININNER;
    QLabel* LogoImage;
    QLabel* Label1;
    QLabel* lblSysKbn;
    QLineEdit* txtCID;
    QPushButton* cmdUpd;
    QPushButton* cmdCan;

public slots:
    void cmdUpd_Click();
    void cmdCan_Click();
    void txtCID_KeyUp();

private:
    void buildControls();
    void Form_Load();

    frmLogin* m_login;
};
