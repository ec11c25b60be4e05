#pragma once

#include "PlaybackTarget.h"
#include "platform/base/HttpTransfer.h"
#include "platform/gui/Grid.h"
#include "screenkit/Controls.h"

#include <QLabel>
#include <QPushButton>
#include <QWidget>

// The play lists: the recordings the recording server holds for the current recording camera,
// one of which the player plays. The timer and the weekday list differ only in their texts, their
// list and what a row tells the player.
class PlayListScreen : public QWidget {
    Q_OBJECT

public:
    KIT_CONTROL(QLabel, lblTitle, kit::Px({20, 12, 720, 36}));
    KIT_CONTROL(Grid, vsfgRec, kit::Px({20, 56, 720, 300}));
    KIT_CONTROL(QLabel, lblSize, kit::Px({20, 362, 720, 22}));
    KIT_CONTROL(QPushButton, cmdPlay, kit::Px({20, 398, 160, 38}), QStringLiteral("再生"));
    KIT_CONTROL(QPushButton, cmdClose, kit::Px({620, 398, 120, 38}), QStringLiteral("閉じる"));
    HttpTransfer objInet;

public slots:
    void cmdPlay_Click();
    void cmdClose_Click();

public:
    // What sets one list apart from the other.
    struct Kind {
        const char* objectName;
        const char* caption; // after gAppName
        const char* title;   // after the camera name
        // Loads the camera's list in recorded-data mode into the grid and the size label.
        bool (*load)(HttpTransfer&, const QString&, Grid&, int, QLabel*);
        // The recording of a grid row (from 1) of the list loaded last, for the current camera.
        PlaybackTarget (*target)(int row);
    };

protected:
    explicit PlayListScreen(const Kind& kind);

private:
    void Form_Load();

    const Kind& kind_;
};

// The timer recordings of the camera.
class frmTrecPlay : public PlayListScreen {
    Q_OBJECT

public:
    frmTrecPlay();
};

// The weekday recordings of the camera.
class frmSrecPlay : public PlayListScreen {
    Q_OBJECT

public:
    frmSrecPlay();
};
