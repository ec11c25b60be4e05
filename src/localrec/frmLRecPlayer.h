#pragma once

#include "PlayerWarmUp.h"
#include "platform/browser/BrowserView.h"
#include "screenkit/Controls.h"

#include <QLabel>
#include <QPushButton>
#include <QWidget>

// Plays the local recording chosen in the list (gSelectedLocalRow) in the player page, which
// the template shipped with the program becomes once filled with the recording's values.
class frmLRecPlayer : public QWidget {
    Q_OBJECT

public:
    frmLRecPlayer();

    KIT_CONTROL(QLabel, lblTitle, kit::Px({20, 8, 720, 48}));
    KIT_CONTROL(BrowserView, ie, kit::Px({20, 60, 720, 560}));
    KIT_CONTROL(QPushButton, cmdClose, kit::Px({620, 630, 120, 38}), QStringLiteral("閉じる"));

public slots:
    void cmdClose_Click();

private:
    const PlayerWarmUp warmUp;

    void Form_Load();
};
