#pragma once

#include "GridScreen.h"

#include <QFrame>

// The twins frmLive4 and frmLive9: a grid that pages through the 16 positions of a layout page
// in blocks, with the panel of arrows, view switches, camera selection, recording buttons and
// logout beside it.
class BlockGridScreen : public GridScreen {
    Q_OBJECT

public:
    KIT_CONTROL(QLabel, lblDate, kit::Px({100, 18, 100, 20}));
    KIT_CONTROL(QFrame, picCamCntl, kit::Twips({11400, 1425, 3840, 9600}));
    KIT_CONTROL(Label, lblCam1, kit::Px({766, 105, 58, 30}), QStringLiteral("1画面"));
    KIT_CONTROL(Label, lblCam4, kit::Px({828, 105, 58, 30}), QStringLiteral("4画面"));
    KIT_CONTROL(Label, lblCam9, kit::Px({890, 105, 58, 30}), QStringLiteral("9画面"));
    KIT_CONTROL(Label, lblCam16, kit::Px({952, 105, 58, 30}), QStringLiteral("16画面"));
    KIT_CONTROL(Label, lblCamMae, kit::Px({766, 145, 120, 30}), QStringLiteral("◀ 前へ"));
    KIT_CONTROL(Label, lblCamAto, kit::Px({890, 145, 120, 30}), QStringLiteral("次へ ▶"));
    KIT_CONTROL(Label, imgCamSel, kit::Px({766, 190, 150, 40}));
    KIT_CONTROL(QLabel, imgCamSelOn, kit::Px({766, 190, 150, 40}));
    KIT_CONTROL(Label, cmdRecResv, kit::Px({766, 240, 150, 40}));
    KIT_CONTROL(QLabel, cmdRecResvOn, kit::Px({766, 240, 150, 40}));
    KIT_CONTROL(Label, cmdRecLook, kit::Px({766, 290, 150, 40}));
    KIT_CONTROL(QLabel, cmdRecLookOn, kit::Px({766, 290, 150, 40}));
    KIT_CONTROL(Label, imgEnd, kit::Px({766, 690, 150, 40}));
    KIT_CONTROL(QLabel, imgEndOn, kit::Px({766, 690, 150, 40}));

public slots:
    void lblCamMae_Click();
    void lblCamAto_MouseDown();
    void lblCam1_Click();
    void lblCam4_Click();
    void lblCam9_Click();
    void lblCam16_Click();
    void imgCamSel_Click();
    void cmdRecResv_Click();
    void cmdRecLook_Click();
    void imgEnd_MouseDown();

protected:
    BlockGridScreen(const char* name, int n);

private:
    void showOwnControls() override;
    void applyRights() override;
    // The block value of this screen: gQuadBlock or gNineBlock.
    qint16& block() const;
    void stepBlock(int step);
};
