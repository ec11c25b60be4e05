#include "Registration.h"

#include "RecordedDataScreen.h"
#include "frmRECList.h"
#include "screenkit/Screens.h"

void registerRecordingScreens() {
    using namespace screens;
    registerScreen(name::frmTrecDisp, [] { return new frmTrecDisp; });
    registerScreen(name::frmSrecDisp, [] { return new frmSrecDisp; });
    registerScreen(name::frmRECList, [] { return new frmRECList; });
}
