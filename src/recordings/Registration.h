#pragma once

// Makes the recorded-data screens and the storage list known to the navigation by name.
void registerRecordingScreens();
