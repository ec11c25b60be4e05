#pragma once

#include <QString>

// The one local recording of the program. These outlive the single view, which is unloaded and
// loaded again whenever the user changes screens.

// 0 idle, 1 recording, 2 stop asked for.
extern qint16 gLocalRecState;
// The status text of the running recording: the camera's name, a line break and its state.
extern QString gLocalRecMessage;
// The name of the camera being recorded.
extern QString gLocalRecCameraName;
// How the list of local recordings opens: "L" to play one, "D" to delete one.
extern QString gLocalListMode;
