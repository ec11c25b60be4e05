#pragma once

// Makes the start-up screens known to the navigation by name.
void registerSessionScreens();
