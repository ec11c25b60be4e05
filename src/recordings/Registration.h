#pragma once

// Makes the recorded-data screens, the play lists, the player and the storage list known to the
// navigation by name.
void registerRecordingScreens();
