/*
 * Guards a screen command checks first; both refuse while a screen change runs.
 */
#include "Commands.h"

#include "core/RequestChannel.h"
#include "core/ViewState.h"

bool RefuseCommand() {
    return RefuseWhileBusy() || gScreenSwitching;
}

bool IgnoreReentry() {
    return gBusy || gScreenSwitching;
}
