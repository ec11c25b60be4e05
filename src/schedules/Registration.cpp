/*
 * Registers a factory for each of the six schedule screens under its screen name. Each factory
 * makes a new screen object whenever it is called.
 */
#include "Registration.h"

#include "BookingEntries.h"
#include "BookingLists.h"
#include "RecordingMenus.h"
#include "screenkit/Screens.h"

void registerScheduleScreens() {
    using namespace screens;
    registerScreen(name::frmRECResv, [] { return new frmRECResv; });
    registerScreen(name::frmRECLook, [] { return new frmRECLook; });
    registerScreen(name::frmRECdata, [] { return new frmRECdata; });
    registerScreen(name::frmSRECdata, [] { return new frmSRECdata; });
    registerScreen(name::frmRECrev, [] { return new frmRECrev; });
    registerScreen(name::frmSRECrev, [] { return new frmSRECrev; });
}
