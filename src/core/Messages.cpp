/*
 * Forwards to dialogs::msgBox and returns the button the user chose.
 */
#include "Messages.h"

#include "Settings.h"

dialogs::Answer ShowMessage(const QString& text, dialogs::Icon icon, dialogs::Buttons buttons) {
    return dialogs::msgBox(text, buttons, icon, gAppName);
}
