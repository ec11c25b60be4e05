/*
 * Makes six screens reachable by name: each registerScreen call pairs a name from screens::name
 * with a lambda that builds a new instance of that screen every time it runs.
 */
#include "Registration.h"

#include "PlayListScreen.h"
#include "RecAviPlayerf.h"
#include "RecordedDataScreen.h"
#include "frmRECList.h"
#include "screenkit/Screens.h"

void registerRecordingScreens() {
    using namespace screens;
    registerScreen(name::frmTrecDisp, [] { return new frmTrecDisp; });
    registerScreen(name::frmSrecDisp, [] { return new frmSrecDisp; });
    registerScreen(name::frmTrecPlay, [] { return new frmTrecPlay; });
    registerScreen(name::frmSrecPlay, [] { return new frmSrecPlay; });
    registerScreen(name::RecAviPlayerf, [] { return new RecAviPlayerf; });
    registerScreen(name::frmRECList, [] { return new frmRECList; });
}
