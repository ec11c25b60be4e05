#pragma once

#include <QString>

// Where the cameras of the layout lie, as every live screen looks them up: on the page
// gCurPage, the first gSelTable row of a position counts.

// The index of the row at gCurPage and gSinglePos, or -1.
int FindCurrentCamera();
// The index of the row at gCurPage and position, or -1.
int FindCameraAt(int position);
// "①" to "⑮" for 1 to 15, "⑯" for every other number.
QString PositionMark(int n);
// Whether a camera lies on gCurPage before (step -1) or after (step +1) the position.
bool CameraBeyond(int position, int step);
// The next position after from that holds a camera on gCurPage, wrapping from 15 to 0 and
// stopping after one full cycle: -1 when the page has no camera.
int NextOccupiedPosition(int from);

// Which family of live pages a screen shows: 1 for "frmLive", 4 for "frmLive4" and
// "frmLive9", 16 for every other screen.
int PageKindOf(const QString& formName);
