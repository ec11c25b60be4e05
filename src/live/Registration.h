#pragma once

// Makes the live screens known to the navigation by name.
void registerLiveScreens();
