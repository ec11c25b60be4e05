#pragma once

#include "platform/HttpTransfer.h"

#include <QDialog>

class QLabel;
class QLineEdit;
class QPushButton;

// Changes the user's own password before logging in; opened modally from the login screen.
class ChangePASS : public QDialog {
    Q_OBJECT

public:
    explicit ChangePASS(QWidget* parent = nullptr);

    QLabel* lblSysID;
    QLabel* Label1[5];
    QLineEdit* txtCID;
    QLineEdit* txtUID;
    QLineEdit* txtNowPWD;
    QLineEdit* txtNewPWD1;
    QLineEdit* txtNewPWD2;
    QPushButton* cmdUpd;
    QPushButton* cmdCan;
    HttpTransfer objInet;

public slots:
    void cmdUpd_Click();
    void cmdCan_Click();

private:
    void buildControls();
    void Form_Load();
};

// The first failing input check of the password change, or an empty text when all pass.
QString PasswordChangeProblem(const QString& cid, const QString& userId, const QString& current,
                              const QString& new1, const QString& new2);
