#pragma once

#include <QString>

// How the local recordings list opens: "L" to play a recording, "D" to delete one. The live
// screen's list buttons set it before they open the list; the player keeps it for the way back.
extern QString gLocalListMode;
