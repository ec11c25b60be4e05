/*
 * Declares the interval window: a label, a combo of intervals and two buttons, each placed by a
 * kit pixel rectangle. It also holds the live screen that receives the chosen interval.
 */
#pragma once

#include "screenkit/Controls.h"

#include <QComboBox>
#include <QLabel>
#include <QPushButton>

class frmLive;

// Chooses the interval of the automatic camera switching, beside the live screen.
class frmAuto : public QWidget {
    Q_OBJECT

public:
    explicit frmAuto(frmLive* live);

    KIT_CONTROL(QLabel, Label1, kit::Px({20, 20, 160, 24}), QStringLiteral("自動切替間隔時間"));
    KIT_CONTROL(QComboBox, cmbMin, kit::Px({20, 50, 160, 26}));
    KIT_CONTROL(QPushButton, cmdAuto, kit::Px({20, 90, 120, 30}), QStringLiteral("自動切替開始"));
    KIT_CONTROL(QPushButton, cmdCan, kit::Px({150, 90, 100, 30}), QStringLiteral("キャンセル"));

public slots:
    void cmdAuto_Click();
    void cmdCan_Click();

private:
    frmLive* m_live;
};
