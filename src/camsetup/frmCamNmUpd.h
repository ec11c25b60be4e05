#pragma once

#include "platform/base/HttpTransfer.h"
#include "platform/gui/Grid.h"
#include "screenkit/Controls.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

// The camera rename screen: every camera of the company in a grid; a new name for the chosen
// one goes to the service and into every copy the session holds, so the live screens show it
// without a new login.
class frmCamNmUpd : public QWidget {
    Q_OBJECT

public:
    explicit frmCamNmUpd(QWidget* parent = nullptr);

    KIT_CONTROL(QLabel, Image1, kit::Px({0, 0, 700, 44}));
    KIT_CONTROL_ARRAY(QLabel, Label5, 2, ([](int i) {
                          return i == 0 ? kit::Px{20, 446, 660, 22} : kit::Px{20, 54, 660, 22};
                      }));
    KIT_CONTROL(Grid, flxCamSel, kit::Px({20, 78, 660, 360}));
    KIT_CONTROL(QLineEdit, txtCAMNM, kit::Px({20, 470, 660, 28}));
    KIT_CONTROL(QPushButton, cmdUpd, kit::Px({420, 510, 126, 34}), QStringLiteral("変更"));
    KIT_CONTROL(QPushButton, cmdCan, kit::Px({554, 510, 126, 34}), QStringLiteral("閉じる"));
    HttpTransfer objInet;

public slots:
    void flxCamSel_MouseUp();
    void cmdUpd_Click();
    void cmdCan_Click();

protected:
    // The grid's KeyPress: every typed key is discarded.
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void setUpControls();
    void Form_Load();
};
