/*
 * Defines the shared view globals. ResetViewState restores the layout ones but leaves both switch
 * flags and gCurRecCam untouched.
 */
#include "ViewState.h"

qint16 gViewMode = 0;
qint16 gCurPage = 0;
qint16 gSinglePos = 0;
qint16 gQuadBlock = 0;
qint16 gNineBlock = 0;
bool gScreenSwitching = false;
bool gAutoSwitch = false;
qint16 gCurRecCam = 0;

void ResetViewState() {
    gViewMode = 1;
    gCurPage = 0;
    gSinglePos = 0;
    gQuadBlock = 0;
    gNineBlock = 0;
}
