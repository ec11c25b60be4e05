#pragma once

#include "platform/base/HttpTransfer.h"
#include "platform/gui/Grid.h"
#include "screenkit/Controls.h"

#include <QLabel>
#include <QPushButton>
#include <QWidget>

// The recording space of every camera of the account: contracted, used and available, with the
// used share as a coloured bar, so that a camera near its limit stands out.
class frmRECList : public QWidget {
    Q_OBJECT

public:
    frmRECList();

    KIT_CONTROL(QLabel, lblTitle, kit::Px({20, 12, 660, 36}));
    KIT_CONTROL(Grid, vsfgRec, kit::Px({20, 56, 660, 330}));
    KIT_CONTROL(QPushButton, cmdClose, kit::Px({560, 400, 120, 38}), QStringLiteral("閉じる"));
    HttpTransfer objInet;

public slots:
    void cmdClose_Click();

private:
    void Form_Load();
};
