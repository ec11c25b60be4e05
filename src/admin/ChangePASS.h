/*
 * Declares the password-change dialog: its controls at fixed pixel positions, its own HttpTransfer
 * for the request, and the two button slots. The five Label1 captions stand 42 pixels apart, at y
 * 20, 62, 104, 146 and 188, which lines each one up with its input field.
 */
#pragma once

#include "platform/base/HttpTransfer.h"
#include "screenkit/Controls.h"

#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

// Changes the user's own password before logging in; opened modally from the login screen.
class ChangePASS : public QDialog {
    Q_OBJECT

public:
    explicit ChangePASS(QWidget* parent = nullptr);

    KIT_CONTROL_ARRAY(QLabel, Label1, 5, ([](int i) { return kit::Px{30, 20 + i * 42, 150, 26}; }));
    // Sits left of txtCID on the same row and shows the system code that is sent in front of the
    // typed company ID.
    KIT_CONTROL(QLabel, lblSysID, kit::Px({150, 20, 45, 26}));
    KIT_CONTROL(QLineEdit, txtCID, kit::Px({200, 20, 160, 26}));
    KIT_CONTROL(QLineEdit, txtUID, kit::Px({200, 62, 160, 26}));
    KIT_CONTROL(QLineEdit, txtNowPWD, kit::Px({200, 104, 160, 26}));
    KIT_CONTROL(QLineEdit, txtNewPWD1, kit::Px({200, 146, 160, 26}));
    KIT_CONTROL(QLineEdit, txtNewPWD2, kit::Px({200, 188, 160, 26}));
    KIT_CONTROL(QPushButton, cmdUpd, kit::Px({150, 245, 100, 32}), QStringLiteral("変更"));
    KIT_CONTROL(QPushButton, cmdCan, kit::Px({260, 245, 100, 32}), QStringLiteral("キャンセル"));
    // The connection cmdUpd_Click passes to ChangePassword; it lives as long as the dialog.
    HttpTransfer objInet;

public slots:
    void cmdUpd_Click();
    void cmdCan_Click();

protected:
    // Esc does not close the screen: only cmdCan does.
    void keyPressEvent(QKeyEvent* event) override;

private:
    void setUpControls();
    void Form_Load();
};
