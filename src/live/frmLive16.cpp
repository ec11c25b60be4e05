/*
 * Lays the 16 camera tiles out as a 4 x 4 grid inside the picker picCamSel, gives the screen its
 * 1画面 button back to the single view, and then loads the screen once the tiles are handed to the
 * base.
 */
#include "frmLive16.h"

frmLive16::frmLive16() : GridScreen("frmLive16", kTiles, 2) {
    for (int t = 0; t < kTiles; ++t) {
        for (QWidget* part : {static_cast<QWidget*>(ie[t]), static_cast<QWidget*>(lblNoCamera[t]),
                              static_cast<QWidget*>(lblTitle[t])}) {
            // The geometry is read before setParent and set again afterwards, so the place tile()
            // computed becomes a place inside picCamSel. show() follows because Qt hides a widget
            // that is given a new parent.
            const QRect place = part->geometry();
            part->setParent(picCamSel);
            part->setGeometry(place);
            part->show();
        }
    }
    cmdOne->setAlignment(Qt::AlignCenter);
    cmdOne->setStyleSheet(QStringLiteral("background: #ffffff; border: 1px solid #1f3d66;"
                                         " border-radius: 4px; color: #1f3d66;"));
    connect(cmdOne, &Label::pressed, this, &frmLive16::cmdOne_MouseDown);
    // The tiles are handed over before Form_Load, so the load can work on them.
    setUpTiles({ie, lblTitle, lblNoCamera, 7});
    Form_Load();
}

void frmLive16::showOwnControls() {
    cmdOne->show();
}

// Pressing 1画面 leaves the grid for the single view.
void frmLive16::cmdOne_MouseDown() {
    backToSingleView();
}
