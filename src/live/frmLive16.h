#pragma once

#include "GridScreen.h"

#include <QFrame>

// The 16-camera screen: every position of the layout page at once, 4 x 4 tiles inside the
// picker picCamSel; a tile's title opens the single view on that camera.
class frmLive16 : public GridScreen {
    Q_OBJECT

public:
    static constexpr int kTiles = 16;

    frmLive16();

    KIT_CONTROL(QFrame, picCamSel, kit::Px({4, 32, 909, 735}));
    // Placed inside picCamSel: titles of row r at r × (2555 + 200) twips, tiles 200 below them.
    KIT_CONTROL_ARRAY(BrowserView, ie, kTiles, ([](int t) { return tile(t, 200, 2555); }));
    KIT_CONTROL_ARRAY(QLabel, lblNoCamera, kTiles, ([](int t) { return tile(t, 200, 2555); }));
    KIT_CONTROL_ARRAY(Label, lblTitle, kTiles, ([](int t) { return tile(t, 0, 200); }));
    KIT_CONTROL(Label, cmdOne, kit::Px({918, 32, 100, 40}), QStringLiteral("1画面"));

public slots:
    void cmdOne_MouseDown();

private:
    // A tile is 2555 twips high and 2555 / 3 × 4 = 3407 wide.
    static kit::Twips tile(int t, int offset, int height) {
        return {(t % 4) * 3407, (t / 4) * (2555 + 200) + offset, 3407, height};
    }
    void showOwnControls() override;
};
