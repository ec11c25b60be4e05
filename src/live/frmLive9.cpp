/*
 * Builds the 9-tile screen: hands its tiles over, then loads.
 */
#include "frmLive9.h"

frmLive9::frmLive9() : BlockGridScreen("frmLive9", kTiles) {
    setUpTiles({ie, lblTitle, lblNoCamera, 8});
    Form_Load();
}
