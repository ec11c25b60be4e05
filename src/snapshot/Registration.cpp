/*
 * Registers a factory that makes a new frmSnap for its screen name.
 */
#include "Registration.h"

#include "frmSnap.h"
#include "screenkit/Screens.h"

void registerSnapshotScreens() {
    screens::registerScreen(screens::name::frmSnap, [] { return new frmSnap; });
}
