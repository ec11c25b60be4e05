/*
 * Tests LogoutAndExit, which asks a Yes/No question and, on Yes, retitles the window, deletes the
 * files in the html and xml folders, tells the service through LogOut.php and ends the program.
 * The fixture fills a temporary program folder with one page, one document and Inet.ini, sets the
 * logged-in company and user, and swaps the end hook for a throw of ProgramEnded so the end can be
 * caught. An unreachable server must still let the program end with the folders emptied.
 */
#include "session/Logout.h"
#include "DemoServiceSuite.h"
#include "ProgramFolder.h"
#include "core/RequestChannel.h"
#include "core/Settings.h"
#include "platform/base/Dialogs.h"
#include "platform/base/HttpTransfer.h"
#include "platform/base/ProgramServices.h"

#include <QDir>
#include <QWidget>
#include <gtest/gtest.h>

namespace {

using testsupport::DemoService;
using testsupport::ProgramFolder;

struct ProgramEnded {};

class LogoutTest : public testsupport::DemoServiceSuite {
protected:
    void SetUp() override {
        DemoServiceSuite::SetUp();
        // Stops here when the base SetUp failed fatally, since demo is used below.
        if (HasFatalFailure()) {
            return;
        }
        gCid = QStringLiteral("VQR1000000001");
        gUserId = QStringLiteral("100001");
        QDir(folder.path()).mkpath("html");
        // A subfolder is made so the Yes test can check that folders are kept while their files
        // go.
        QDir(folder.path()).mkpath("xml/VQR1000000001");
        folder.write("html/C01_LIVE.html", "<html/>");
        folder.write("xml/100001_NO1.xml", "<a/>");
        folder.write("Inet.ini", "[SYSTEM]\nCID=VQR1000000001\n");
        form.setWindowTitle(QStringLiteral("Kanshiro"));
        program::setEndHook([] { throw ProgramEnded{}; });
    }
    // Resets the end hook to empty after each test.
    void TearDown() override { program::setEndHook({}); }

    // Lists only files, so a kept subfolder does not count as content.
    QStringList files(const QString& sub) const {
        return QDir(folder.filePath(sub)).entryList(QDir::Files);
    }

    ProgramFolder folder;
    dialogs::Script script;
    // A transfer of the test's own, handed to LogoutAndExit.
    HttpTransfer inet;
    QWidget form;
};

TEST_F(LogoutTest, NoLeavesEverythingAsItWas) {
    LogoutAndExit(inet, &form); // unscripted question: No
    ASSERT_EQ(script.boxes.size(), 1);
    EXPECT_EQ(script.boxes[0].text, "ログアウトしてアプリケーションを終了しますか？");
    EXPECT_EQ(script.boxes[0].icon, dialogs::Icon::Question);
    EXPECT_EQ(script.boxes[0].buttons, dialogs::Buttons::YesNo);
    EXPECT_EQ(form.windowTitle(), "Kanshiro");
    EXPECT_EQ(files("html"), QStringList({"C01_LIVE.html"}));
    EXPECT_EQ(files("xml"), QStringList({"100001_NO1.xml"}));
    EXPECT_TRUE(demo->requests().isEmpty());
}

TEST_F(LogoutTest, YesEmptiesTheFoldersTellsTheServiceAndEnds) {
    script.answerNext(dialogs::Answer::Yes);
    EXPECT_THROW(LogoutAndExit(inet, &form), ProgramEnded);
    // The window is retitled before the end, so the user sees the program closing.
    EXPECT_EQ(form.windowTitle(), "Kanshiro Client アプリケーションの終了中 ");
    EXPECT_TRUE(files("html").isEmpty());
    EXPECT_TRUE(files("xml").isEmpty());
    EXPECT_TRUE(QDir(folder.filePath("xml/VQR1000000001")).exists()); // only files go
    const auto sent = demo->requests();
    ASSERT_EQ(sent.size(), 1);
    EXPECT_EQ(sent[0].path, "/main/LogOut.php");
    // The logout carries the company and user set in SetUp.
    EXPECT_EQ(sent[0].query, "CID=VQR1000000001&USERID=100001");
    EXPECT_EQ(demo->query("SELECT cid, userid FROM logouts"),
              QList<QStringList>({{"VQR1000000001", "100001"}}));
    // Inet.ini keeps the CID and is written back with CRLF line ends.
    EXPECT_EQ(folder.read("Inet.ini"), "[SYSTEM]\r\nCID=VQR1000000001\r\n");
    EXPECT_EQ(script.boxes.size(), 1);
}

TEST_F(LogoutTest, AnUnreachableServerIsShownAndTheProgramStillEnds) {
    // With the server refusing connections, three boxes appear: the question, an error, then one
    // with empty text.
    gServerHome = testsupport::refusedBaseUrl();
    script.answerNext(dialogs::Answer::Yes);
    EXPECT_THROW(LogoutAndExit(inet, &form), ProgramEnded);
    ASSERT_EQ(script.boxes.size(), 3);
    EXPECT_TRUE(script.boxes[1].text.startsWith("エラー発生\r\n"));
    EXPECT_EQ(script.boxes[2].text, "");
    EXPECT_TRUE(files("html").isEmpty());
    // The busy flag must be cleared even though the request failed.
    EXPECT_FALSE(gBusy);
}

} // namespace
