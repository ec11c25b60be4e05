#pragma once

#include <functional>

namespace testsupport {

// Puts every program-wide value back as a fresh program has it: the request and view flags,
// the settings values and identity, the account model and camera lists, the transfer
// time-outs, the end hook and the message presenter (one that fails the test on any box shown
// without a dialogs::Script). The test mains run it before every test, so each test starts
// the same whether its binary runs it alone or after others.
void resetProgramState();

// Adds a reset of a layer above the core (the screens), run after the others.
void addProgramStateReset(std::function<void()> reset);

} // namespace testsupport
