#pragma once

#include "platform/base/HttpTransfer.h"
#include "platform/gui/Grid.h"
#include "screenkit/Controls.h"
#include "support/Progress.h"

#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QWidget>

class RecordingDownloader;

// The recorded-data screens: the recordings the recording server holds for the current
// recording camera, saved into a local folder, deleted on the server, or both. The timer and the
// weekday screen differ only in their texts, their list and how a row names its recording.
class RecordedDataScreen : public QWidget {
    Q_OBJECT

public:
    KIT_CONTROL(QLabel, lblTitle, kit::Px({20, 12, 720, 36}));
    KIT_CONTROL(Grid, vsfgRec, kit::Px({20, 56, 720, 280}));
    KIT_CONTROL(QLabel, lblSize, kit::Px({20, 340, 720, 22}));
    KIT_CONTROL(QLabel, lblMsg, kit::Px({20, 368, 720, 22}));
    KIT_CONTROL(QFrame, picProg, kit::Px({20, 398, 620, 22}));
    KIT_CONTROL(QPushButton, cmdSaveCancel, kit::Px({650, 394, 90, 30}), QStringLiteral("中止"));
    KIT_CONTROL(QLineEdit, txtFolder, kit::Px({20, 438, 600, 30}));
    KIT_CONTROL(QPushButton, cmdRef, kit::Px({630, 437, 110, 32}), QStringLiteral("参照..."));
    KIT_CONTROL(QPushButton, cmdSave, kit::Px({20, 486, 160, 38}), QStringLiteral("保存"));
    KIT_CONTROL(QPushButton, cmdRECdel, kit::Px({190, 486, 160, 38}), QStringLiteral("削除"));
    KIT_CONTROL(QPushButton, cmdSaveDel, kit::Px({360, 486, 160, 38}),
                QStringLiteral("保存して削除"));
    KIT_CONTROL(QPushButton, cmdClose, kit::Px({620, 486, 120, 38}), QStringLiteral("閉じる"));
    HttpTransfer objInet;

public slots:
    void cmdRef_Click();
    void cmdSave_Click();
    void cmdRECdel_Click();
    void cmdSaveDel_Click();
    void cmdSaveCancel_Click();
    void cmdClose_Click();

public:
    // What sets one screen apart from the other.
    struct Kind {
        const char* objectName;
        const char* caption; // after gAppName
        const char* title;   // after the camera name
        int mode;            // kTimerMode or kWeekdayMode
        int sizeColumn;      // the grid column of the recording's size
        const char* chooseToDelete;
        const char* chooseToSave;
        const char* chooseToSaveAndDelete;
        // Loads the camera's list in recorded-data mode into the grid and the size label.
        bool (*load)(HttpTransfer&, const QString&, Grid&, int, QLabel*);
    };

protected:
    explicit RecordedDataScreen(const Kind& kind);
    // Esc stops a save that runs.
    void keyPressEvent(QKeyEvent* event) override;

private:
    void Form_Load();
    bool reload();
    // The checks every command runs first, in order; the chosen row, or 0 when one stopped it.
    int checkedRow(const char* nothingChosen, bool needsFolder);
    // Deletes the recording of the row on the server; true when the service took it.
    bool DeleteRecordedData(int row);
    // Saves every file of the row's recording into the folder; true only when each was saved.
    bool SaveRecordedData(int row);
    // The file transfers of a save, once the file list is read; kilobytes is the size the row
    // shows.
    bool saveFiles(int row, qint64 kilobytes);
    // While a save runs only its stop command is available.
    void setSaving(bool saving);

    const Kind& kind_;
    ProgressBar* m_bar = nullptr;
    RecordingDownloader* m_downloader = nullptr; // while a save transfers files
    bool m_stopRequested = false;
};

// The timer recordings of the camera.
class frmTrecDisp : public RecordedDataScreen {
    Q_OBJECT

public:
    frmTrecDisp();
};

// The weekday recordings of the camera.
class frmSrecDisp : public RecordedDataScreen {
    Q_OBJECT

public:
    frmSrecDisp();
};
