#pragma once

#include "screenkit/Controls.h"
#include "screenkit/ScreenNames.h"

#include <QLabel>
#include <QPushButton>
#include <QTreeWidget>
#include <QWidget>

// What both recording menus share: the camera list, its captions and the close button back to
// the live screen. Every other button opens its target with the chosen camera.
class RecordingMenu : public QWidget {
    Q_OBJECT

public:
    KIT_CONTROL(QLabel, Label1, kit::Px({30, 20, 400, 32}));
    KIT_CONTROL(QLabel, lblinfo, kit::Px({30, 64, 300, 24}), QStringLiteral("カメラを選ぶ"));
    KIT_CONTROL(QTreeWidget, lstCam, kit::Px({30, 92, 380, 300}));
    KIT_CONTROL(QPushButton, cmdClose, kit::Px({440, 352, 230, 40}), QStringLiteral("閉じる"));

public slots:
    void cmdClose_Click();

protected:
    RecordingMenu(const QString& objectName, const QString& caption, const QString& title);
    // The menu button rule: the busy and screen-change guards, the camera check when asked
    // for, then the target opens with the selected camera as gCurRecCam.
    void openTarget(screens::Name target, bool needsCamera);
    // Places one of the menu's buttons in the column beside the list.
    static void placeButton(QPushButton* button, int index);

private:
    void Form_Load(const QString& caption);
};

// The recording reservation menu: timer and weekday booking entry and lists.
class frmRECResv : public RecordingMenu {
    Q_OBJECT

public:
    frmRECResv();

    KIT_CONTROL(QPushButton, cmdRECinput, kit::Px({}), QStringLiteral("タイマー録画を予約する"));
    KIT_CONTROL(QPushButton, cmdTORIKESI, kit::Px({}), QStringLiteral("タイマー録画を予約確認"));
    KIT_CONTROL(QPushButton, cmdSRECinput, kit::Px({}), QStringLiteral("曜日録画を予約する"));
    KIT_CONTROL(QPushButton, cmdSTORIKESI, kit::Px({}), QStringLiteral("曜日録画を予約確認"));

public slots:
    void cmdRECinput_Click();
    void cmdTORIKESI_Click();
    void cmdSRECinput_Click();
    void cmdSTORIKESI_Click();
};

// The recorded-data menu: play, save and delete timer and weekday recordings, storage usage.
class frmRECLook : public RecordingMenu {
    Q_OBJECT

public:
    frmRECLook();

    KIT_CONTROL(QPushButton, cmdTPlay, kit::Px({}), QStringLiteral("タイマー録画を見る"));
    KIT_CONTROL(QPushButton, cmdTSaveDel, kit::Px({}), QStringLiteral("タイマー録画保存・削除"));
    KIT_CONTROL(QPushButton, cmdSPlay, kit::Px({}), QStringLiteral("曜日録画を見る"));
    KIT_CONTROL(QPushButton, cmdSSaveDel, kit::Px({}), QStringLiteral("曜日録画保存・削除"));
    KIT_CONTROL(QPushButton, cmdRecList, kit::Px({}), QStringLiteral("録画容量一覧"));

public slots:
    void cmdTPlay_Click();
    void cmdTSaveDel_Click();
    void cmdSPlay_Click();
    void cmdSSaveDel_Click();
    void cmdRecList_Click();
};
