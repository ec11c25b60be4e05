/*
 * Tests the INI helpers and the refresh that rebuilds Inet.ini from the master copy Inet.iniorg.
 * Each test creates a ProgramFolder, writes files into it, and reaches them through iniPath(). The
 * read tests check how values are trimmed and when a variable keeps its old content. The write
 * tests check the CRLF output and the message box raised on failure. The refresh tests pass a
 * callback that collects each ErrorInfo, then compare the file's content, the globals and the
 * files left in the folder.
 */
#include "core/Settings.h"
#include "OrdinaryUserFiles.h"
#include "ProgramFolder.h"
#include "platform/base/Dialogs.h"
#include "platform/base/LockedFile.h"

#include <QDir>
#include <QFile>
#include <gtest/gtest.h>
#include <sys/stat.h>

namespace {

using testsupport::OrdinaryUserFiles;
using testsupport::ProgramFolder;

// ReadIni assigns only when the key exists and its trimmed value is not ERROR; otherwise the
// caller's variable keeps whatever it held, so callers can preset a default.
TEST(ReadIni, MissingOrErrorValuesLeaveTheVariableAsItWas) {
    ProgramFolder folder;
    folder.write("Inet.ini", "[SYSTEM]\nA=ERROR\nB=  ERROR  \nC=\nD= value \n");
    const struct {
        const char* key;
        QString expected;
    } cases[] = {
        {"A", "before"},      // the word ERROR counts as missing
        {"B", "before"},      // also with spaces around it
        {"C", ""},            // an empty value is read as empty
        {"D", "value"},       // surrounding spaces are not part of the value
        {"ABSENT", "before"}, // an absent key keeps even a non-empty previous value
    };
    for (const auto& c : cases) {
        QString value = QStringLiteral("before");
        // Every row reads the same file through iniPath(), which has to resolve into the folder
        // written above.
        ReadIni(c.key, kIniSection, iniPath(), value);
        EXPECT_EQ(value, c.expected) << c.key;
    }
    QString untouched = QStringLiteral("kept");
    // A file that does not exist is treated like an absent key.
    ReadIni("A", kIniSection, folder.filePath("none.ini"), untouched);
    EXPECT_EQ(untouched, "kept");
}

TEST(WriteIni, CreatesAMissingFileWithOneKey) {
    ProgramFolder folder;
    // The written file gets a section header and CRLF line ends even though no file existed
    // before.
    WriteIni("CID", kIniSection, "VQR1000000001", iniPath());
    EXPECT_EQ(folder.read("Inet.ini"), "[SYSTEM]\r\nCID=VQR1000000001\r\n");
}

TEST(WriteIni, AFailedWriteIsReportedUnderItsOwnTitle) {
    ProgramFolder folder;
    // The box list of this object records the message boxes raised while it exists, so the test
    // can check their title, text and icon.
    dialogs::Script script;
    // The missing subfolder makes the write fail.
    WriteIni("CID", kIniSection, "x", folder.filePath("no/such/Inet.ini"));
    ASSERT_EQ(script.boxes.size(), 1);
    EXPECT_TRUE(script.boxes[0].text.startsWith("エラー発生\r\n"));
    EXPECT_EQ(script.boxes[0].title, "Iniファイル関連");
    EXPECT_EQ(script.boxes[0].icon, dialogs::Icon::Critical);
}

class RefreshTest : public ::testing::Test {
protected:
    // The files of the program folder but the lock file, which stays once made.
    QStringList filesBesideTheLock() const {
        QStringList files = QDir(folder.path()).entryList(QDir::Files);
        files.removeAll(lockedfile::kLockName);
        return files;
    }
    void refresh() {
        // Errors are collected rather than shown, so each test can count them and read their
        // numbers.
        RefreshSettingsFile([this](const ErrorInfo& error) { reported.append(error); });
    }
    ProgramFolder folder;
    QList<ErrorInfo> reported;
};

// CID and LRECDIR are carried over from the old file. Everything else comes from the master copy
// or is dropped, including the stale SERVERHOME and the unknown EXTRA.
TEST_F(RefreshTest, MasterCopyReplacesEverythingButCompanyAndRecordingFolder) {
    folder.write("Inet.ini", "[SYSTEM]\nSERVERHOME=http://127.0.0.9/old/\nCID=VQR1234567890\n"
                             "LRECDIR=/home/u/rec\nEXTRA=1\n");
    folder.write("Inet.iniorg", "[SYSTEM]\nSERVERHOME=http://127.0.0.1:8080/\nNAME=Kanshiro\n");
    refresh();
    EXPECT_TRUE(reported.isEmpty());
    // gCid and gLRecDir are set by the refresh itself; the other globals change only after
    // ReadSettings reads the rewritten file.
    EXPECT_EQ(gCid, "VQR1234567890");
    EXPECT_EQ(gLRecDir, "/home/u/rec");
    ReadSettings();
    EXPECT_EQ(gServerHome, "http://127.0.0.1:8080/");
    EXPECT_EQ(gAppName, "Kanshiro");
    const QByteArray written = folder.read("Inet.ini");
    EXPECT_FALSE(written.contains("old")) << written.toStdString();
    EXPECT_FALSE(written.contains("EXTRA"));
    EXPECT_TRUE(written.contains("CID=VQR1234567890\r\n"));
    EXPECT_TRUE(written.contains("LRECDIR=/home/u/rec\r\n"));
}

// With no Inet.iniorg, one error is reported, yet the file is still rewritten and holds only the
// kept keys.
TEST_F(RefreshTest, WithoutMasterCopyOnlyTheKeptKeysRemain) {
    folder.write("Inet.ini", "[SYSTEM]\nSERVERHOME=http://127.0.0.9/\nCID=VQR1\nLRECDIR=/r\n");
    refresh();
    ASSERT_EQ(reported.size(), 1);
    EXPECT_EQ(folder.read("Inet.ini"), "[SYSTEM]\r\nCID=VQR1\r\nLRECDIR=/r\r\n");
}

TEST_F(RefreshTest, NothingToKeepAndNoMasterCopyLeavesNoFile) {
    // Setting a stale value first shows that the refresh clears gCid when there is no CID to keep.
    gCid = QStringLiteral("stale");
    refresh();
    EXPECT_EQ(reported.size(), 1);
    EXPECT_TRUE(gCid.isEmpty());
    EXPECT_FALSE(QFile::exists(folder.filePath("Inet.ini")));
}

// A settings file that cannot be replaced, because the file itself or its folder may not be
// written, keeps every line; the cause is reported once, and no half-written file is left.
TEST_F(RefreshTest, ASettingsFileThatCannotBeWrittenKeepsItsContent) {
    // number is the error number expected for each cause; a read-only file and a read-only folder
    // report different numbers.
    const struct {
        const char* name;
        bool fileWritable;
        bool folderWritable;
        int number;
    } cases[] = {
        {"read-only file", false, true, 70},
        {"read-only folder", true, false, 75},
    };
    const QByteArray old = "[SYSTEM]\r\nSERVERHOME=http://127.0.0.9/old/\r\nCID=VQR1234567890\r\n";
    folder.write("Inet.iniorg", "[SYSTEM]\nSERVERHOME=http://127.0.0.1:8080/\n");
    const QByteArray folderPath = QFile::encodeName(folder.path());
    const QByteArray iniFile = QFile::encodeName(folder.filePath("Inet.ini"));
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        reported.clear();
        folder.write("Inet.ini", QString::fromLatin1(old));
        // The one whose rights apply owns what it may write; root keeps the rest.
        ASSERT_EQ(::chown(iniFile, c.fileWritable ? OrdinaryUserFiles::user() : 0, -1), 0);
        ASSERT_EQ(::chmod(iniFile, c.fileWritable ? 0644 : 0444), 0);
        ASSERT_EQ(::chown(folderPath, c.folderWritable ? OrdinaryUserFiles::user() : 0, -1), 0);
        ASSERT_EQ(::chmod(folderPath, c.folderWritable ? 0755 : 0555), 0);
        // The file list is taken before the refresh, with the lock file excluded, so any extra
        // file left behind would show up in the comparison.
        const QStringList before = filesBesideTheLock();
        {
            // The scope limits the ordinary user's rights to the refresh alone. The folder's
            // rights are then restored so the checks can read it.
            OrdinaryUserFiles ordinary;
            refresh();
        }
        ASSERT_EQ(::chmod(folderPath, 0700), 0);
        EXPECT_EQ(folder.read("Inet.ini"), old);
        EXPECT_EQ(filesBesideTheLock(), before);
        EXPECT_EQ(gCid, "VQR1234567890");
        ASSERT_EQ(reported.size(), 1);
        EXPECT_EQ(reported[0].number, c.number);
        // The description has to name the path of the settings file that could not be written.
        EXPECT_TRUE(reported[0].description.contains(folder.filePath("Inet.ini")))
            << reported[0].description.toStdString();
    }
}

// Every key in the file maps to exactly one global. Comparing them all as one list shows a swapped
// or missing pair in a single failure.
TEST(ReadSettings, EveryKeyReachesItsGlobal) {
    ProgramFolder folder;
    folder.write("Inet.ini", "[SYSTEM]\nSERVERHOME=http://127.0.0.1:1/\nSERVER=127.0.0.1:2121\n"
                             "RECHOME=http://127.0.0.1:1/recsrv/\nSYSID=VQR\n"
                             "APPDOWN=http://127.0.0.1:1/download/\nCID=VQR1\nNAME=監視\n"
                             "LRECDIR=/r\nFTPUSER=fu\nFTPPASS=fp\nCAMADMINUSER=cu\n"
                             "CAMADMINPASS=cp\n");
    ReadSettings();
    const QStringList read = {gServerHome, gServer,      gRecHome,      gSysId,
                              gAppDown,    gCid,         gAppName,      gLRecDir,
                              gFtpUser,    gFtpPassword, gCamAdminUser, gCamAdminPassword};
    EXPECT_EQ(read,
              QStringList({"http://127.0.0.1:1/", "127.0.0.1:2121", "http://127.0.0.1:1/recsrv/",
                           "VQR", "http://127.0.0.1:1/download/", "VQR1", "監視", "/r", "fu", "fp",
                           "cu", "cp"}));
}

} // namespace
