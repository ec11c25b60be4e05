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
// Where the program keeps its settings file, "xml" and "html": the environment variable
// KANSHIRO_PROGRAM_DIR when set; otherwise the executable's folder while it is a writable folder
// outside an installation (a build tree, an unpacked copy); otherwise, for an installed program,
// the user's data folder + "/kanshiro", made when first asked for.
QString programDir();
// A path inside the program folder.
QString programPath(const QString& name);
// The master copy of the settings file: the installation's (its etc folder + "/kanshiro/
// Inet.iniorg", the operator's file) when installed, else "Inet.iniorg" in the program folder.
QString masterSettingsPath();
// A read-only file shipped with the program (the logo): from the installation's share folder
// when installed, else from the program folder.
QString shippedFilePath(const QString& name);

// What programDir decides by; chooseProgramDir is its rule, apart for its tests.
struct FolderFacts {
    QString override;      // KANSHIRO_PROGRAM_DIR
    QString executableDir; // the executable's folder
    bool executableDirWritable;
    bool installed;      // an installation's master copy lies beside the executable's tree
    QString userDataDir; // the user's data folder (XDG data home)
};
QString chooseProgramDir(const FolderFacts& facts);

// True when another copy of the program runs. The first caller takes a lock held until the
// process ends; later copies find it taken. The lock lives in the user's runtime folder.
bool previousInstance();

// Ends the process at once: no window is closed, no further event runs.
[[noreturn]] void endProgram();
// Tests replace the end with a hook of their own (an empty function restores it). The hook
// must not return to the caller (it throws or ends the process).
void setEndHook(std::function<void()> hook);

} // namespace program
