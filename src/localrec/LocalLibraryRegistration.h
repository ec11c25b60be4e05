#pragma once

// Makes the local recordings list and its player known to the navigation by name.
void registerLocalLibraryScreens();
