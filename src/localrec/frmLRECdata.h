#pragma once

#include "PlayerWarmUp.h"
#include "platform/gui/Grid.h"
#include "screenkit/Controls.h"

#include <QLabel>
#include <QPushButton>
#include <QWidget>
#include <optional>

// The recordings made on this PC, with their sizes: opened to play one (gLocalListMode "L") or
// to delete one ("D").
class frmLRECdata : public QWidget {
    Q_OBJECT

public:
    frmLRECdata();

    KIT_CONTROL(QLabel, lblTitle, kit::Px({20, 12, 760, 36}));
    KIT_CONTROL(Grid, vsfgRec, kit::Px({20, 56, 760, 330}));
    KIT_CONTROL(QLabel, lblSize, kit::Px({20, 394, 400, 24}));
    KIT_CONTROL(QPushButton, cmdLook, kit::Px({20, 430, 160, 38}), QStringLiteral("録画を見る"));
    KIT_CONTROL(QPushButton, cmdDel, kit::Px({20, 430, 160, 38}), QStringLiteral("録画を消す"));
    KIT_CONTROL(QPushButton, cmdExport, kit::Px({190, 430, 160, 38}), QStringLiteral("書き出し…"));
    KIT_CONTROL(QPushButton, cmdClose, kit::Px({660, 430, 120, 38}), QStringLiteral("閉じる"));

public slots:
    void cmdLook_Click();
    void cmdDel_Click();
    // Opens the export dialog on the selected recording, the whole of it preset.
    void cmdExport_Click();
    void cmdClose_Click();

private:
    // Held while the list is open for playing.
    std::optional<PlayerWarmUp> warmUp;

    void Form_Load();
    void reload();
    // The chosen row of a play or delete, after the guard and its two refusals; 0 when none.
    int checkedRow(const QString& noRecording, const QString& noneChosen);
};
