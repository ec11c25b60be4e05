/*
 * Checks how chooseProgramDir picks the program's data folder from a FolderFacts value. A given
 * override always wins. Otherwise a writable folder that is not installed is used as it is. Every
 * other case, including an installed folder that is writable as root, uses the user's data folder
 * with "kanshiro" appended.
 */
#include "platform/base/ProgramServices.h"

#include <gtest/gtest.h>

namespace {

TEST(ProgramFolder, WritableCopiesKeepTheirFolderInstalledProgramsUseTheUsersOne) {
    const struct {
        const char* label;
        program::FolderFacts facts;
        const char* folder;
    } cases[] = {
        {"build tree",
         {{}, "/src/build/app", true, false, "/home/u/.local/share"},
         "/src/build/app"},
        {"read-only unpacked copy",
         {{}, "/opt/k/bin", false, false, "/home/u/.local/share"},
         "/home/u/.local/share/kanshiro"},
        {"installed, folder writable as root",
         {{}, "/usr/bin", true, true, "/root/.local/share"},
         "/root/.local/share/kanshiro"},
        {"installed",
         {{}, "/usr/bin", false, true, "/home/u/.local/share"},
         "/home/u/.local/share/kanshiro"},
        {"override", {"/tmp/p", "/usr/bin", false, true, "/home/u/.local/share"}, "/tmp/p"},
        {"override of a build tree", {"/tmp/q", "/src/build/app", true, false, "/x"}, "/tmp/q"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(program::chooseProgramDir(c.facts), QString::fromLatin1(c.folder)) << c.label;
    }
}

} // namespace
