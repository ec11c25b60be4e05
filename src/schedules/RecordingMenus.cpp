/*
 * Builds the two recording menus from one base: a camera list and a close button back to the live
 * screen, plus a column of buttons that each subclass adds. The camera list is filled at
 * construction with the current camera selected. Every added button goes through openTarget. It
 * checks the selection, stores it in gCurRecCam and then switches to the target screen.
 */
#include "RecordingMenus.h"

#include "RecordingCamera.h"
#include "core/Messages.h"
#include "core/Settings.h"
#include "core/ViewState.h"
#include "screenkit/Commands.h"
#include "screenkit/Screens.h"

#include <QHeaderView>

namespace {

// Fixed size; centred on the 1024 x 768 design area, the menu sits at (162, 174).
constexpr QSize kMenuSize(700, 420);

} // namespace

RecordingMenu::RecordingMenu(const QString& objectName, const QString& caption,
                             const QString& title) {
    setObjectName(objectName);
    setFixedSize(kMenuSize);
    Label1->setText(title);
    MakeHeading(Label1);
    lstCam->setRootIsDecorated(false);
    lstCam->setSelectionMode(QAbstractItemView::SingleSelection);
    connect(cmdClose, &QPushButton::clicked, this, &RecordingMenu::cmdClose_Click);
    Form_Load(caption);
}

void RecordingMenu::Form_Load(const QString& caption) {
    setWindowTitle(gAppName + caption);
    screens::removeCloseCommand(this);
    CentreOnDesignArea(this);
    FillCameraList(lstCam);
    // Sized after the fill, because FillCameraList is what sets the two columns and their headers.
    lstCam->header()->resizeSection(0, 170);
}

void RecordingMenu::placeButton(QPushButton* button, int index) {
    // Stacks the buttons 50 pixels apart from y 92. Index 0 sits at 92 and index 4 at 292, ending
    // at 332, above the close button at 352.
    button->setGeometry(440, 92 + index * 50, 230, 40);
}

void RecordingMenu::openTarget(screens::Name target, bool needsCamera) {
    if (RefuseCommand()) {
        return;
    }
    const qint16 selected = SelectedCamera(lstCam);
    if (needsCamera && selected == 0) {
        ShowMessage(
            QStringLiteral("カメラを選択してください。\r\nしばらくたってから再度処理ください。"),
            dialogs::Icon::Information);
        return;
    }
    // Stored even when it is 0. A target opened with needsCamera false and nothing selected
    // therefore runs with gCurRecCam 0.
    gCurRecCam = selected;
    screens::switchTo(target, this);
}

void RecordingMenu::cmdClose_Click() {
    if (RefuseCommand()) {
        return;
    }
    screens::backToLiveScreen(this);
}

frmRECResv::frmRECResv()
    : RecordingMenu(QStringLiteral("frmRECResv"), QStringLiteral("タイマー録画予約メニュー"),
                    QStringLiteral("録画予約メニュー")) {
    // The position in this array sets the button's slot in the column.
    QPushButton* buttons[] = {cmdRECinput, cmdTORIKESI, cmdSRECinput, cmdSTORIKESI};
    for (int i = 0; i < 4; ++i) {
        placeButton(buttons[i], i);
    }
    connect(cmdRECinput, &QPushButton::clicked, this, &frmRECResv::cmdRECinput_Click);
    connect(cmdTORIKESI, &QPushButton::clicked, this, &frmRECResv::cmdTORIKESI_Click);
    connect(cmdSRECinput, &QPushButton::clicked, this, &frmRECResv::cmdSRECinput_Click);
    connect(cmdSTORIKESI, &QPushButton::clicked, this, &frmRECResv::cmdSTORIKESI_Click);
}

void frmRECResv::cmdRECinput_Click() {
    openTarget(screens::name::frmRECrev, true);
}
void frmRECResv::cmdTORIKESI_Click() {
    openTarget(screens::name::frmRECdata, true);
}
void frmRECResv::cmdSRECinput_Click() {
    openTarget(screens::name::frmSRECrev, true);
}
void frmRECResv::cmdSTORIKESI_Click() {
    openTarget(screens::name::frmSRECdata, true);
}

frmRECLook::frmRECLook()
    : RecordingMenu(QStringLiteral("frmRECLook"), QStringLiteral("録画再生メニュー"),
                    QStringLiteral("録画再生メニュー")) {
    QPushButton* buttons[] = {cmdTPlay, cmdTSaveDel, cmdSPlay, cmdSSaveDel, cmdRecList};
    for (int i = 0; i < 5; ++i) {
        placeButton(buttons[i], i);
    }
    connect(cmdTPlay, &QPushButton::clicked, this, &frmRECLook::cmdTPlay_Click);
    connect(cmdTSaveDel, &QPushButton::clicked, this, &frmRECLook::cmdTSaveDel_Click);
    connect(cmdSPlay, &QPushButton::clicked, this, &frmRECLook::cmdSPlay_Click);
    connect(cmdSSaveDel, &QPushButton::clicked, this, &frmRECLook::cmdSSaveDel_Click);
    connect(cmdRecList, &QPushButton::clicked, this, &frmRECLook::cmdRecList_Click);
}

void frmRECLook::cmdTPlay_Click() {
    openTarget(screens::name::frmTrecPlay, true);
}
void frmRECLook::cmdTSaveDel_Click() {
    openTarget(screens::name::frmTrecDisp, true);
}
void frmRECLook::cmdSPlay_Click() {
    openTarget(screens::name::frmSrecPlay, true);
}
void frmRECLook::cmdSSaveDel_Click() {
    openTarget(screens::name::frmSrecDisp, true);
}
void frmRECLook::cmdRecList_Click() {
    // The storage list is the only target here that opens without a selected camera.
    openTarget(screens::name::frmRECList, false);
}
