#pragma once

#include "platform/base/HttpTransfer.h"
#include "screenkit/Controls.h"

#include <QDialog>
#include <QLabel>
#include <QPushButton>

// A still picture of the camera shown on the single view: the service takes it, the screen
// downloads it into the program folder, shows it and saves copies; closing deletes the download.
// Opened modally over frmLive, one picture per opening.
class frmSnap : public QDialog {
    Q_OBJECT

public:
    explicit frmSnap(QWidget* parent = nullptr);

    KIT_CONTROL(QLabel, pic, kit::Px({10, 10, 640, 480}));
    KIT_CONTROL(QPushButton, cmdSave, kit::Px({440, 502, 100, 32}), QStringLiteral("保存"));
    KIT_CONTROL(QPushButton, cmdCan, kit::Px({550, 502, 100, 32}), QStringLiteral("閉じる"));
    HttpTransfer objInet;

public slots:
    void cmdSave_Click();
    void cmdCan_Click();
    // Closing the screen, by any way: the downloaded picture goes.
    void done(int result) override;

private:
    void setUpControls();
    void Form_Load();
    void Form_Unload();
    static QString localPath();

    // The gSelTable row of the camera shot; -1 when there was none at the position.
    int m_camera = -1;
};
