#pragma once

#include "CameraControl.h"
#include "platform/base/HttpTransfer.h"
#include "platform/browser/BrowserView.h"
#include "platform/gui/Widgets.h"
#include "screenkit/Controls.h"
#include "screenkit/ScreenNames.h"

#include <QComboBox>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTimer>
#include <array>

class CEvent;
class QShortcut;

// The single-camera live screen, the hub of the program: one camera of the layout page at a
// time, arrows to the neighbouring positions, page buttons, automatic switching, and the ways
// to the other screens and out.
class frmLive : public QWidget {
    Q_OBJECT

public:
    explicit frmLive(QWidget* parent = nullptr);
    ~frmLive() override;

    using Label = widgets::ClickableLabel;
    static constexpr int kPages = 20;

    // Pictures go from back to front in the order declared.
    KIT_CONTROL(QLabel, LIVEBASEorg, kit::Twips({0, 0, 15360, 11520}));
    KIT_CONTROL(QLabel, lblDate, kit::Px({100, 18, 100, 20}));
    KIT_CONTROL_ARRAY(QLabel, imgNoPage, kPages, pageButton);
    KIT_CONTROL_ARRAY(Label, imgPage, kPages, pageButton);
    KIT_CONTROL_ARRAY(QLabel, imgOn, kPages, pageButton);
    KIT_CONTROL(QLabel, lblTitle, kit::Twips({300, 1050, 9600, 300}));
    KIT_CONTROL(BrowserView, ie, kit::Twips({300, 1350, 9600, 7200}));
    KIT_CONTROL(QLabel, lblNoCamera, kit::Twips({300, 1350, 9600, 7200}));
    KIT_CONTROL(BrowserView, sound, kit::Px({20, 578, 300, 40}));
    KIT_CONTROL(Label, cmdSnap, kit::Px({560, 578, 100, 34}));
    KIT_CONTROL(QFrame, picLRec, kit::Px({330, 578, 220, 180}));
    // The local recording panel: minutes, pictures a second, the recorder's commands, its state.
    KIT_CONTROL(QLabel, lblLRec, kit::Px({338, 582, 204, 20}), QStringLiteral("クライアント録画"));
    KIT_CONTROL(QLineEdit, txtLRecM, kit::Px({338, 606, 56, 24}), QStringLiteral("5"));
    KIT_CONTROL(QLabel, lblLRecM, kit::Px({398, 606, 36, 24}), QStringLiteral("分間"));
    KIT_CONTROL(QFrame, frmFC, kit::Px({438, 602, 104, 44}));
    KIT_CONTROL_ARRAY(QRadioButton, optFC, 2, ([](int i) {
                          return kit::Px{444, 604 + i * 20, 96, 20};
                      }));
    KIT_CONTROL(QPushButton, cmdLocRec, kit::Px({338, 650, 64, 28}), QStringLiteral("録画"));
    KIT_CONTROL(QPushButton, cmdLrecStop, kit::Px({406, 650, 64, 28}), QStringLiteral("停止"));
    KIT_CONTROL(QPushButton, cmdRef, kit::Px({474, 650, 68, 28}), QStringLiteral("保存先"));
    KIT_CONTROL(QPushButton, cmdLRecLook, kit::Px({338, 684, 100, 28}), QStringLiteral("再生"));
    KIT_CONTROL(QPushButton, cmdLRecDel, kit::Px({442, 684, 100, 28}), QStringLiteral("削除"));
    KIT_CONTROL(QLabel, lblLocMSG, kit::Px({338, 716, 204, 38}));
    KIT_CONTROL(QLabel, lblCam1, kit::Px({680, 72, 76, 30}), QStringLiteral("1画面"));
    KIT_CONTROL(Label, lblCam4, kit::Px({761, 72, 76, 30}), QStringLiteral("4画面"));
    KIT_CONTROL(Label, lblCam9, kit::Px({842, 72, 76, 30}), QStringLiteral("9画面"));
    KIT_CONTROL(Label, lblCam16, kit::Px({923, 72, 76, 30}), QStringLiteral("16画面"));
    KIT_CONTROL(Label, lblCamMae, kit::Px({680, 110, 158, 30}), QStringLiteral("◀ 前のカメラ"));
    KIT_CONTROL(Label, lblCamAto, kit::Px({846, 110, 158, 30}), QStringLiteral("次のカメラ ▶"));
    KIT_CONTROL(Label, lblCamAuto, kit::Px({680, 148, 76, 34}), QStringLiteral("自動切替"));
    KIT_CONTROL(QLabel, picAutoStart, kit::Px({762, 148, 150, 34}));
    KIT_CONTROL(QLabel, imgAutoStop, kit::Px({762, 148, 150, 34}));
    KIT_CONTROL(Label, lblCamStop, kit::Px({918, 148, 86, 34}), QStringLiteral("停止"));
    KIT_CONTROL(QFrame, picCamCntl, kit::Px({680, 190, 324, 300}));
    // The camera panel: each button with its pressed look on top of it.
    KIT_CONTROL(Label, cmdUp, kit::Px({732, 200, 40, 34}));
    KIT_CONTROL(QLabel, cmdUpOn, kit::Px({732, 200, 40, 34}));
    KIT_CONTROL(Label, cmdLeft, kit::Px({690, 238, 40, 34}));
    KIT_CONTROL(QLabel, cmdLeftOn, kit::Px({690, 238, 40, 34}));
    KIT_CONTROL(Label, cmdHome, kit::Px({732, 238, 40, 34}));
    KIT_CONTROL(QLabel, cmdHomeOn, kit::Px({732, 238, 40, 34}));
    KIT_CONTROL(Label, cmdRight, kit::Px({774, 238, 40, 34}));
    KIT_CONTROL(QLabel, cmdRightOn, kit::Px({774, 238, 40, 34}));
    KIT_CONTROL(Label, cmdDown, kit::Px({732, 276, 40, 34}));
    KIT_CONTROL(QLabel, cmdDownOn, kit::Px({732, 276, 40, 34}));
    KIT_CONTROL(Label, lblHOME, kit::Px({690, 316, 124, 24}));
    KIT_CONTROL(Label, cmdZoomIn, kit::Px({826, 200, 84, 30}));
    KIT_CONTROL(QLabel, cmdZoomInOn, kit::Px({826, 200, 84, 30}));
    KIT_CONTROL(Label, cmdZoomOut, kit::Px({914, 200, 84, 30}));
    KIT_CONTROL(QLabel, cmdZoomOutOn, kit::Px({914, 200, 84, 30}));
    KIT_CONTROL(Label, cmdNear, kit::Px({826, 238, 54, 30}));
    KIT_CONTROL(QLabel, cmdNearOn, kit::Px({826, 238, 54, 30}));
    KIT_CONTROL(Label, cmdFar, kit::Px({885, 238, 54, 30}));
    KIT_CONTROL(QLabel, cmdFarOn, kit::Px({885, 238, 54, 30}));
    KIT_CONTROL(Label, cmdAf, kit::Px({944, 238, 54, 30}));
    KIT_CONTROL(QLabel, cmdAfOn, kit::Px({944, 238, 54, 30}));
    KIT_CONTROL(Label, cmdBright, kit::Px({826, 276, 54, 30}));
    KIT_CONTROL(QLabel, cmdBrightOn, kit::Px({826, 276, 54, 30}));
    KIT_CONTROL(Label, cmdDark, kit::Px({885, 276, 54, 30}));
    KIT_CONTROL(QLabel, cmdDarkOn, kit::Px({885, 276, 54, 30}));
    KIT_CONTROL(Label, cmdNorm, kit::Px({944, 276, 54, 30}));
    KIT_CONTROL(QLabel, cmdNormOn, kit::Px({944, 276, 54, 30}));
    KIT_CONTROL(QLabel, Label1, kit::Px({690, 352, 90, 24}), QStringLiteral("プリセット名"));
    KIT_CONTROL(QLineEdit, txtPreNm, kit::Px({782, 350, 216, 26}));
    KIT_CONTROL(QComboBox, cmbPreGo, kit::Px({690, 428, 228, 28}));
    KIT_CONTROL(QPushButton, cmdPreGo, kit::Px({926, 428, 72, 28}), QStringLiteral("移動"));
    // The keys that steer the camera, in one line under the panel's controls.
    KIT_CONTROL(QLabel, lblKeys, kit::Px({690, 462, 308, 22}),
                QStringLiteral("キー: ↑↓←→  PgUp/PgDn ズーム  Home  Ctrl+1～8"));
    KIT_CONTROL(Label, cmdMotion, kit::Px({680, 498, 100, 32}));
    KIT_CONTROL(QLabel, cmdMotionOn, kit::Px({680, 498, 100, 32}));
    KIT_CONTROL(Label, cmdStandard, kit::Px({792, 498, 100, 32}));
    KIT_CONTROL(QLabel, cmdStandardOn, kit::Px({792, 498, 100, 32}));
    KIT_CONTROL(Label, cmdClarity, kit::Px({904, 498, 100, 32}));
    KIT_CONTROL(QLabel, cmdClarityOn, kit::Px({904, 498, 100, 32}));
    KIT_CONTROL(Label, imgCamSel, kit::Px({680, 540, 150, 40}));
    KIT_CONTROL(QLabel, imgCamSelOn, kit::Px({680, 540, 150, 40}));
    KIT_CONTROL(Label, cmdUser, kit::Px({854, 540, 150, 40}));
    KIT_CONTROL(Label, cmdRecResv, kit::Px({680, 588, 150, 40}));
    KIT_CONTROL(QLabel, cmdRecResvOn, kit::Px({680, 588, 150, 40}));
    KIT_CONTROL(Label, cmdRecLook, kit::Px({854, 588, 150, 40}));
    KIT_CONTROL(QLabel, cmdRecLookOn, kit::Px({854, 588, 150, 40}));
    KIT_CONTROL(Label, imgEnd, kit::Px({854, 700, 150, 40}));
    KIT_CONTROL(QLabel, imgEndOn, kit::Px({854, 700, 150, 40}));
    // Presets 1 to 8 by their number (slot 0 is unused): the register buttons, named
    // cmdPreSet_1 ... cmdPreSet_8, and the hidden holders of their registered and free pictures.
    std::array<QPushButton*, 9> cmdPreSet{};
    std::array<QPushButton*, 9> cmdPreSetOn{};
    std::array<QPushButton*, 9> cmdPreSetOff{};
    QTimer timerAuto;
    HttpTransfer objInet;
    // The viewer reported a navigation error since the last camera load.
    bool mNavError = false;

    // Waits for the viewer myIE: two phases of at most 5 seconds, ended early by a navigation
    // error.
    void subLiveChk1(BrowserView* myIE);

public slots:
    void lblCamMae_Click();
    void lblCamAto_MouseDown();
    void imgPage_Click(int page);
    void lblCam4_Click();
    void lblCam9_Click();
    void lblCam16_Click();
    void imgCamSel_MouseDown();
    void cmdRecResv_MouseDown();
    void cmdRecLook_Click();
    void cmdUser_Click();
    void imgEnd_MouseUp();
    void cmdSnap_Click();
    void cmdMotion_Click();
    void cmdStandard_Click();
    void cmdClarity_Click();
    void lblCamAuto_Click();
    void lblCamStop_Click();
    void timerAuto_Timer();
    // Starts automatic switching every seconds (frmAuto's start button).
    void startAutoSwitch(int seconds);
    // A button of the camera panel (kCameraButtons[which]) or lblHOME: one command.
    void cameraButton_Click(std::size_t which);
    void cmdPreSet_Click(int slot);
    void cmdPreGo_Click();
    void cmdLocRec_Click();
    void cmdLrecStop_Click();
    void cmdRef_Click();
    void cmdLRecLook_Click();
    void cmdLRecDel_Click();

private:
    static kit::Px pageButton(int page) { return {200 + page * 41, 14, 40, 28}; }

    void setUpControls();
    void Form_Load();
    void ShowCurrentCamera();
    void showPageButtons();
    void applyRights();
    void stepTo(int position);
    void switchScreen(screens::Name target, qint16* blockToReset);
    void WriteLivePage(BrowserView* browser, const QString& quality);
    void pressQuality(QLabel* pressedLook, const QString& quality);
    void setUpCameraPanel();
    void setUpLocalRecording();
    // Opens the list of local recordings to play ("L") or to delete ("D").
    void openLocalList(const QString& mode);
    void FillPresetList(int index);
    bool StorePresetName(const QString& cameraId, int slot, const QString& name);
    // Ctrl+slot: the move to that preset, when it is registered.
    void presetKey(int slot);
    // Whether a key of the panel may act: the panel is offered and no text is being typed.
    bool cameraKeysAllowed() const;
    // Every control of the camera panel: its frame, buttons, presets, keys line and the picture
    // quality buttons, wherever each is placed.
    QList<QWidget*> cameraPanel() const;

    CEvent* m_event = nullptr;
    // The pressed look of each button of kCameraButtons, in its order.
    std::array<QLabel*, kCameraButtons.size()> m_pressedLooks{};
    // The panel's keys: the camera buttons' and Ctrl+1..8 for the presets.
    QList<QShortcut*> m_cameraKeys;
};
