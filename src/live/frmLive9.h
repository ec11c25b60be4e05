#pragma once

#include "BlockGridScreen.h"

// The 9-camera screen: 3 x 3 tiles of 240 x 180 pixels, one block of the layout page at a time.
class frmLive9 : public BlockGridScreen {
    Q_OBJECT

public:
    static constexpr int kTiles = 9;

    frmLive9();

    KIT_CONTROL_ARRAY(BrowserView, ie, kTiles, ([](int t) { return tile(t, 200, 2700); }));
    KIT_CONTROL_ARRAY(QLabel, lblNoCamera, kTiles, ([](int t) { return tile(t, 200, 2700); }));
    KIT_CONTROL_ARRAY(Label, lblTitle, kTiles, ([](int t) { return tile(t, 0, 200); }));

private:
    // The part of tile t from offset twips below the top of its title bar, height twips high.
    static kit::Twips tile(int t, int offset, int height) {
        return {360 + (t % 3) * 3600, 1625 + (t / 3) * 3200 + offset, 3600, height};
    }
};
