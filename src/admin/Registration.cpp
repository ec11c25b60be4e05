#include "Registration.h"

#include "ChangePASS.h"
#include "screenkit/Screens.h"

void registerAdminScreens() {
    screens::registerScreen(screens::name::ChangePASS, [] { return new ChangePASS; });
}
