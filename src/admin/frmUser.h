#pragma once

#include "platform/base/HttpTransfer.h"
#include "platform/gui/Grid.h"
#include "screenkit/Controls.h"

#include <QLabel>
#include <QPushButton>
#include <QWidget>

// The company's users for an administrator: ID, password mask and name of each, fetched from the
// service each time the screen opens. The chosen user is changed on frmUserEach.
class frmUser : public QWidget {
    Q_OBJECT

public:
    explicit frmUser(QWidget* parent = nullptr);

    KIT_CONTROL(QLabel, lblTitle, kit::Px({0, 0, 560, 44}), QStringLiteral("ユーザー一覧"));
    KIT_CONTROL(Grid, flxUser, kit::Px({20, 60, 520, 340}));
    KIT_CONTROL(QPushButton, cmdUpd, kit::Px({280, 416, 126, 34}), QStringLiteral("変更"));
    KIT_CONTROL(QPushButton, cmdCan, kit::Px({414, 416, 126, 34}), QStringLiteral("閉じる"));
    HttpTransfer objInet;

public slots:
    void cmdUpd_Click();
    void cmdCan_Click();

private:
    void setUpControls();
    void Form_Load();
};
