#pragma once

// Makes the camera setup screens known to the navigation by name.
void registerCamSetupScreens();
