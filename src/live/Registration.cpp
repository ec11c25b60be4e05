#include "Registration.h"

#include "frmLive.h"
#include "screenkit/Screens.h"

void registerLiveScreens() {
    screens::registerScreen(screens::name::frmLive, [] { return new frmLive; });
}
