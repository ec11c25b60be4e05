#pragma once

class QWidget;

// The local-recording controls of the live screens, driven by name as the screens hold them.

// Sets the single view's controls as gLocalRecState says: while a recording runs the start, list,
// delete and folder buttons and the logout (imgEnd) are locked, lblLocMSG shows gLocalRecMessage
// and the stop button acts only in state 1; otherwise all those act, the stop button does not
// and lblLocMSG is empty.
void ApplyLocalRecState(QWidget* singleView);
// The end of a recording: gLocalRecState 0, the logout of every open live screen but the 16-camera
// one released, and the single view's controls as ApplyLocalRecState leaves them in state 0.
void ReleaseLiveScreens();
