/*
 * Registers the login screen under its name, so the navigation can create it without including it.
 */
#include "Registration.h"

#include "frmLogin.h"
#include "screenkit/Screens.h"

void registerSessionScreens() {
    screens::registerScreen(screens::name::frmLogin, [] { return new frmLogin; });
}
