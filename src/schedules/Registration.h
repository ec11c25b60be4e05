#pragma once

// Makes the recording menus and booking screens known to the navigation by name.
void registerScheduleScreens();
