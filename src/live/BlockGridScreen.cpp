/*
 * Builds and drives the panel beside the 4- and 9-camera grids: view switches, block arrows,
 * camera selection, recording buttons and logout. The arrows change the shared block counter of
 * the screen's size and refill the grid. The switches move to another grid screen, resetting that
 * screen's block to 0 when moving to the 4 or 9 view.
 */
#include "BlockGridScreen.h"

#include "CameraGrid.h"
#include "LiveControls.h"
#include "account/SessionModel.h"
#include "core/RequestChannel.h"
#include "core/ViewState.h"
#include "screenkit/Commands.h"
#include "screenkit/Screens.h"

#include <QDate>
#include <QScopedValueRollback>

BlockGridScreen::BlockGridScreen(const char* name, int n) : GridScreen(name, n, 14) {
    lblDate->setStyleSheet(QStringLiteral("color: white;"));
    picCamCntl->setFrameShape(QFrame::StyledPanel);
    picCamCntl->lower();
    LIVEBASEorg->lower();
    // The switch for this screen's own size is drawn filled and the others outlined; any n other
    // than 4 marks the 9 switch.
    Label* const current = n == 4 ? lblCam4 : lblCam9;
    for (Label* switchLabel : {lblCam1, lblCam4, lblCam9, lblCam16, lblCamMae, lblCamAto}) {
        switchLabel->setAlignment(Qt::AlignCenter);
        switchLabel->setStyleSheet(
            switchLabel == current
                ? QStringLiteral("background: #1f3d66; border-radius: 4px; color: white;")
                : QStringLiteral("background: #ffffff; border: 1px solid #1f3d66;"
                                 " border-radius: 4px; color: #1f3d66;"));
    }
    const std::pair<QLabel*, const char*> pictures[] = {
        {imgCamSel, "imgCamSel"},   {imgCamSelOn, "imgCamSelOn"},
        {cmdRecResv, "cmdRecResv"}, {cmdRecResvOn, "cmdRecResvOn"},
        {cmdRecLook, "cmdRecLook"}, {cmdRecLookOn, "cmdRecLookOn"},
        {imgEnd, "imgEnd"},         {imgEndOn, "imgEndOn"},
    };
    // Each picture is loaded under its control's name.
    for (const auto& [control, file] : pictures) {
        control->setPixmap(picture(QLatin1String(file)));
    }
    // The pressed recording pictures start hidden; showOwnControls hides the other pressed
    // pictures each time the own controls are shown.
    cmdRecResvOn->hide();
    cmdRecLookOn->hide();

    connect(lblCamMae, &Label::clicked, this, &BlockGridScreen::lblCamMae_Click);
    // The next arrow and logout act on press; the other labels act on click.
    connect(lblCamAto, &Label::pressed, this, &BlockGridScreen::lblCamAto_MouseDown);
    connect(lblCam1, &Label::clicked, this, &BlockGridScreen::lblCam1_Click);
    connect(lblCam4, &Label::clicked, this, &BlockGridScreen::lblCam4_Click);
    connect(lblCam9, &Label::clicked, this, &BlockGridScreen::lblCam9_Click);
    connect(lblCam16, &Label::clicked, this, &BlockGridScreen::lblCam16_Click);
    connect(imgCamSel, &Label::clicked, this, &BlockGridScreen::imgCamSel_Click);
    connect(cmdRecResv, &Label::clicked, this, &BlockGridScreen::cmdRecResv_Click);
    connect(cmdRecLook, &Label::clicked, this, &BlockGridScreen::cmdRecLook_Click);
    connect(imgEnd, &Label::pressed, this, &BlockGridScreen::imgEnd_MouseDown);
}

void BlockGridScreen::showOwnControls() {
    imgCamSel->show();
    imgEnd->show();
    imgCamSelOn->hide();
    imgEndOn->hide();
    lblDate->setText(QDate::currentDate().toString(QStringLiteral("yyyy/MM/dd")));
}

void BlockGridScreen::applyRights() {
    ShowRecordingButtons(this);
}

qint16& BlockGridScreen::block() const {
    // Returns a reference, so stepBlock changes the shared counter itself: 4 selects gQuadBlock,
    // and every other size selects gNineBlock.
    return m_n == 4 ? gQuadBlock : gNineBlock;
}

// Moves one block back or forward. The views ie_0 to ie_{n-1} are stopped before FillCameraGrid
// refills the grid for the new block, and gBusy stays set throughout.
void BlockGridScreen::stepBlock(int step) {
    if (RefuseCommand()) {
        return;
    }
    const QScopedValueRollback busy(gBusy, true);
    block() = static_cast<qint16>(block() + step);
    for (int t = 0; t < m_n; ++t) {
        if (auto* view = findChild<BrowserView*>(QStringLiteral("ie_%1").arg(t))) {
            view->stop();
        }
    }
    FillCameraGrid(m_n, this);
}

void BlockGridScreen::lblCamMae_Click() {
    stepBlock(-1);
}

void BlockGridScreen::lblCamAto_MouseDown() {
    stepBlock(+1);
}

void BlockGridScreen::lblCam1_Click() {
    backToSingleView();
}

void BlockGridScreen::lblCam4_Click() {
    if (m_n != 4) {
        // Switches only from another size, and starts the 4 view at block 0; clicking the current
        // view does nothing.
        switchScreen(screens::name::frmLive4, [] { gQuadBlock = 0; });
    }
}

void BlockGridScreen::lblCam9_Click() {
    if (m_n != 9) {
        switchScreen(screens::name::frmLive9, [] { gNineBlock = 0; });
    }
}

void BlockGridScreen::lblCam16_Click() {
    // The 16 view has no block here, so nothing is reset.
    switchScreen(screens::name::frmLive16, [] {});
}

void BlockGridScreen::imgCamSel_Click() {
    // Goes through screens::switchTo directly once RefuseCommand allows it.
    if (RefuseCommand()) {
        return;
    }
    screens::switchTo(screens::name::frmCamSel, this);
}

void BlockGridScreen::cmdRecResv_Click() {
    switchScreen(screens::name::frmRECResv, [] {});
}

void BlockGridScreen::cmdRecLook_Click() {
    switchScreen(screens::name::frmRECLook, [] {});
}

void BlockGridScreen::imgEnd_MouseDown() {
    // The pressed picture is handed to logout.
    logout(imgEndOn);
}
