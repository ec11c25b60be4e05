#pragma once

// Makes the snapshot screen known to the navigation by name.
void registerSnapshotScreens();
