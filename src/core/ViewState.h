#pragma once

#include <QtGlobal>

// The view state the live and setup screens share: which live screen, page, position and block
// is shown, and the guards of screen changes and automatic switching.

// The live layout in use: 1, 4, 9 or 16.
extern qint16 gViewMode;
// The layout page 0..19.
extern qint16 gCurPage;
// The single view's position 0..15.
extern qint16 gSinglePos;
// The 4-camera block 0..3 and the 9-camera block 0..1.
extern qint16 gQuadBlock;
extern qint16 gNineBlock;
// Set while a screen change runs; screen commands do nothing meanwhile.
extern bool gScreenSwitching;
// Set while the single view switches cameras by itself.
extern bool gAutoSwitch;
// The current recording camera: its number (from 1) in the recordable-camera lists; 0 when none
// is chosen. A recording menu button sets it; going back to a live screen clears it.
extern qint16 gCurRecCam;

// The view a login starts with: the single view at page 0, position 0, first blocks.
void ResetViewState();
