#pragma once

#include "BlockGridScreen.h"

// The 4-camera screen: 2 x 2 tiles of 320 x 240 pixels, one block of the layout page at a time.
class frmLive4 : public BlockGridScreen {
    Q_OBJECT

public:
    static constexpr int kTiles = 4;

    frmLive4();

    KIT_CONTROL_ARRAY(BrowserView, ie, kTiles, ([](int t) { return tile(t, 300, 3600); }));
    KIT_CONTROL_ARRAY(QLabel, lblNoCamera, kTiles, ([](int t) { return tile(t, 300, 3600); }));
    KIT_CONTROL_ARRAY(Label, lblTitle, kTiles, ([](int t) { return tile(t, 0, 300); }));

private:
    // The part of tile t from offset twips below the top of its title bar, height twips high.
    static kit::Twips tile(int t, int offset, int height) {
        return {980 + (t % 2) * 4800, 2025 + (t / 2) * 4250 + offset, 4800, height};
    }
};
