/*
 * Registers frmLive, frmLive4, frmLive9 and frmLive16 with the screen navigation under their
 * names. Each factory lambda makes a new screen with new on every call.
 */
#include "Registration.h"

#include "frmLive.h"
#include "frmLive16.h"
#include "frmLive4.h"
#include "frmLive9.h"
#include "screenkit/Screens.h"

void registerLiveScreens() {
    screens::registerScreen(screens::name::frmLive, [] { return new frmLive; });
    screens::registerScreen(screens::name::frmLive4, [] { return new frmLive4; });
    screens::registerScreen(screens::name::frmLive9, [] { return new frmLive9; });
    screens::registerScreen(screens::name::frmLive16, [] { return new frmLive16; });
}
