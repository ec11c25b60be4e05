#pragma once

// While the recordings list is open for playing, a hidden browser view holds the page template
// open, so the engine keeps its process for local pages running: the player page opened from the
// list then starts in that process rather than in a new one, which takes a tenth of a second on a
// quiet machine and seconds on a loaded one. The process goes when the list closes.
namespace playerwarmup {

// Opens the hidden view; while one is open, nothing more.
void hold();
// Closes the hidden view, if one is open.
void release();

} // namespace playerwarmup
