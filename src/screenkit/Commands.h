#pragma once

// The guard every screen command runs first when it starts a request or changes the screen:
// while a request runs it shows the busy message, while a screen change runs it does nothing.
// True when the command must not go on.
bool RefuseCommand();
// For commands that have no guard of their own but would re-enter a running request or screen
// change (a tile title, the user button, a list click): true, silently, while one runs.
bool IgnoreReentry();
