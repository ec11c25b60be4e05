#pragma once

#include "platform/base/Dialogs.h"

// A message box titled with the application name gAppName, as every box of the program is.
dialogs::Answer ShowMessage(const QString& text, dialogs::Icon icon,
                            dialogs::Buttons buttons = dialogs::Buttons::Ok);
