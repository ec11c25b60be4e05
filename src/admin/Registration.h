#pragma once

// Makes the administration screens known to the navigation by name.
void registerAdminScreens();
