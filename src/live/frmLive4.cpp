/*
 * Builds the 4-tile screen: hands its tiles over, then loads.
 */
#include "frmLive4.h"

frmLive4::frmLive4() : BlockGridScreen("frmLive4", kTiles) {
    setUpTiles({ie, lblTitle, lblNoCamera, 0});
    Form_Load();
}
