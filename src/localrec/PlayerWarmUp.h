#pragma once

#include <QtGlobal>

// While the recordings list is open for playing, or the player opened from it, a hidden browser
// view holds the page template open, so the engine keeps its process for local pages running:
// the player page then starts in that process rather than in a new one, which takes a tenth of
// a second on a quiet machine and seconds on a loaded one. The list and the player each hold
// one of these; the view opens with the first and closes with the last, and with the program.
class PlayerWarmUp {
public:
    PlayerWarmUp();
    ~PlayerWarmUp();
    Q_DISABLE_COPY_MOVE(PlayerWarmUp)
};
