/*
 * Tests the recorder's handshake helpers against a temporary program folder. They check that the
 * program folder comes from the environment while a ProgramFolder is in scope and from the working
 * folder otherwise. They also check that rewriting LRECST in Inet.ini keeps the other keys and
 * their order, writing Shift_JIS with CRLF line ends, and that a log line goes after the last line
 * that has text.
 */
#include "lrec/Handshake.h"
#include "ProgramFolder.h"
#include "platform/base/TextCodec.h"

#include <QDir>
#include <QFile>
#include <gtest/gtest.h>

namespace {

using testsupport::ProgramFolder;

TEST(Handshake, TheProgramFolderIsTheVariableElseTheWorkingFolder) {
    {
        ProgramFolder folder;
        EXPECT_EQ(handshake::programDir(), folder.path());
    }
    // Once the ProgramFolder is gone, the working folder is the fallback.
    EXPECT_EQ(handshake::programDir(), QDir::currentPath());
}

TEST(Handshake, TheStateKeyIsWrittenAmongTheOtherKeys) {
    ProgramFolder folder;
    folder.write("Inet.ini", "[SYSTEM]\nNAME=監視\nLRECST=1\nLRECDIR=/録画/\n");
    EXPECT_EQ(handshake::readState(folder.path()), "1");
    // A false result is treated as success, so ASSERT_FALSE stops the test if the write failed.
    ASSERT_FALSE(handshake::writeState(folder.path(), "0"));
    EXPECT_EQ(folder.read("Inet.ini"),
              textcodec::toShiftJis("[SYSTEM]\r\nNAME=監視\r\nLRECST=0\r\nLRECDIR=/録画/\r\n"));
}

// The line goes after the last line with text: the list of recordings ends at an empty line.
TEST(Handshake, TheLogLineFollowsTheLastLineWithText) {
    const struct {
        const char* name;
        QByteArray before;
        QByteArray after;
    } cases[] = {
        {"no log", {}, "C001,録画\r\n"},
        {"one line", "a\r\n", "a\r\nC001,録画\r\n"},
        {"a last line without its end", "a", "a\r\nC001,録画\r\n"},
        {"empty lines at the end", "a\r\n\r\n\r\n", "a\r\nC001,録画\r\n"},
    };
    for (const auto& c : cases) {
        ProgramFolder folder;
        // A null "before" leaves LRec.log uncreated, which is a different case from an empty file.
        if (!c.before.isNull()) {
            QFile file(folder.filePath("LRec.log"));
            ASSERT_TRUE(file.open(QIODevice::WriteOnly));
            file.write(c.before);
        }
        // The trailing empty lines are dropped before the new line is written, so a reader that
        // stops at the first empty line still sees the new line.
        ASSERT_FALSE(handshake::appendLogLine(folder.path(), "C001,録画")) << c.name;
        EXPECT_EQ(folder.read("LRec.log"), textcodec::toShiftJis(QString::fromUtf8(c.after)))
            << c.name;
    }
}

} // namespace
