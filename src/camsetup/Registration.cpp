/*
 * Registers both camera setup screens by name, each with a factory that builds a new instance.
 */
#include "Registration.h"

#include "frmCamNmUpd.h"
#include "frmCamSel.h"
#include "screenkit/Screens.h"

void registerCamSetupScreens() {
    screens::registerScreen(screens::name::frmCamSel, [] { return new frmCamSel; });
    screens::registerScreen(screens::name::frmCamNmUpd, [] { return new frmCamNmUpd; });
}
