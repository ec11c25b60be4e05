/*
 * Registers factories that create the local recordings list and its player whenever the navigation
 * opens them by name.
 */
#include "LocalLibraryRegistration.h"

#include "frmLRECdata.h"
#include "frmLRecPlayer.h"
#include "screenkit/Screens.h"

void registerLocalLibraryScreens() {
    using namespace screens;
    registerScreen(name::frmLRECdata, [] { return new frmLRECdata; });
    registerScreen(name::frmLRecPlayer, [] { return new frmLRecPlayer; });
}
