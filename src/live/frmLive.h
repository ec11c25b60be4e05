#pragma once

#include "platform/base/HttpTransfer.h"
#include "platform/browser/BrowserView.h"
#include "platform/gui/Widgets.h"
#include "screenkit/Controls.h"
#include "screenkit/ScreenNames.h"

#include <QFrame>
#include <QLabel>
#include <QTimer>

class CEvent;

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
    KIT_CONTROL(QLabel, lblHOME, kit::Px({692, 200, 120, 24}));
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

    CEvent* m_event = nullptr;
};
