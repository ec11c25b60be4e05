#pragma once

#include <QString>
#include <functional>

// What the program asks of its platform about itself.
namespace program {

struct Version {
    int major;
    int minor;
    int revision;
};

// The running program's version (this release: 1.2.6).
Version version();
// The folder of the executable; the environment variable KANSHIRO_PROGRAM_DIR overrides it.
QString programDir();
// A path inside the program folder.
QString programPath(const QString& name);

// True when another copy of the program runs. The first caller takes a lock held until the
// process ends; later copies find it taken. The lock lives in the user's runtime folder.
bool previousInstance();

// Ends the process at once: no window is closed, no further event runs.
[[noreturn]] void endProgram();
// Tests replace the end with a hook of their own (an empty function restores it). The hook
// must not return to the caller (it throws or ends the process).
void setEndHook(std::function<void()> hook);

} // namespace program
