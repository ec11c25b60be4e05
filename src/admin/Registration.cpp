/*
 * Registers a factory lambda for each administration screen, so the navigation can create
 * ChangePASS, frmUser or frmUserEach from its name.
 */
#include "Registration.h"

#include "ChangePASS.h"
#include "frmUser.h"
#include "frmUserEach.h"
#include "screenkit/Screens.h"

void registerAdminScreens() {
    screens::registerScreen(screens::name::ChangePASS, [] { return new ChangePASS; });
    screens::registerScreen(screens::name::frmUser, [] { return new frmUser; });
    screens::registerScreen(screens::name::frmUserEach, [] { return new frmUserEach; });
}
