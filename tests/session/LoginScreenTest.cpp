/*
 * Drives the login screen frmLogin and its company-ID screen against the demo web service of
 * DemoServiceSuite, with a temporary program folder holding Inet.ini, its master copy Inet.iniorg
 * and the logo. Each test opens the form as start-up does, then checks message boxes and opened
 * links through dialogs::Script, sent requests through demo->requests(), and screen changes
 * through screens::requested(). No live screen is registered, so a successful login ends in the
 * registry's error box, which marks that the change to frmLive was asked for. The end hook throws
 * ProgramEnded, so code that ends the program unwinds into EXPECT_THROW.
 */
#include "DemoServiceSuite.h"
#include "ProgramFolder.h"
#include "ScreenDriver.h"
#include "account/CameraLists.h"
#include "account/SessionModel.h"
#include "core/RequestChannel.h"
#include "core/Settings.h"
#include "core/ViewState.h"
#include "platform/base/Dialogs.h"
#include "platform/base/HttpTransfer.h"
#include "platform/base/ProgramServices.h"
#include "screenkit/Screens.h"
#include "session/frmCIDInput.h"
#include "session/frmLogin.h"

#include <QApplication>
#include <QDialog>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>
#include <memory>

namespace {

using testsupport::click;
using testsupport::control;
using testsupport::DemoFault;
using testsupport::DemoService;
using testsupport::ProgramFolder;
using testsupport::typeInto;

// An empty type thrown by the end hook, used only so EXPECT_THROW can tell the end apart from
// other exceptions.
struct ProgramEnded {};

// The per-user document fetched right after the login check; tests fault this path to change what
// the account loads.
const QString kDocumentPath = QStringLiteral("/xml/VQR1000000001/100001_NO1.xml");
// What a login shows while the live screen is not part of the program yet.
const QString kNoLiveScreen =
    QStringLiteral("画面「frmLive」を開けません。\r\n登録されていない画面です。");

class LoginScreenTest : public testsupport::DemoServiceSuite {
protected:
    void SetUp() override {
        DemoServiceSuite::SetUp();
        // Stops here when the base SetUp has already failed fatally, since the steps below need
        // demo.
        if (HasFatalFailure()) {
            return;
        }
        // The published version equals the program's own, so by default start-up offers no update
        // and raises no box.
        demo->setVersionText("V126");
        // Start-up rebuilds Inet.ini from this master copy, as the first test checks.
        QFile::copy(demo->settingsFile(), folder.filePath("Inet.iniorg"));
        QFile::copy(QStringLiteral(":/session/logo.jpg"), folder.filePath("logo.jpg"));
        // Swaps the real end for a throw, so a test can watch the program end and go on.
        program::setEndHook([] { throw ProgramEnded{}; });
        // This also keeps a value left by an earlier test from passing the start-up test's check.
        gServerHome.clear(); // the start-up reads it from the master copy
    }

    // Opens the login screen as the program does at start.
    std::unique_ptr<frmLogin> open() {
        auto form = std::make_unique<frmLogin>();
        form->show();
        // Makes the form the active window, so the focus test works without a real click.
        QApplication::setActiveWindow(form.get());
        return form;
    }
    // The whole login runs inside the click, so tests check the boxes and requests directly after
    // it returns.
    void login(const frmLogin& form, const QString& cid, const QString& uid, const QString& pwd) {
        typeInto(&form, "txtCID", cid);
        typeInto(&form, "txtUID", uid);
        typeInto(&form, "txtPWD", pwd);
        click(&form, "cmdLogin");
    }

    // Opens the company-ID screen through its link on the login screen.
    static QWidget* openCompanyScreen(const frmLogin& form) {
        click(&form, "cmdCidInput");
        return control<QWidget>(&form, "frmCIDInput");
    }

    ProgramFolder folder;
    dialogs::Script script;
};

TEST_F(LoginScreenTest, StartUpRebuildsTheSettingsAndKeepsTheUsersChoices) {
    // Inet.ini starts with an old server address and LF line ends; start-up must replace the
    // address from the master copy, keep the user's CID and LRECDIR, and write CRLF line ends.
    folder.write("Inet.ini", "[SYSTEM]\nSERVERHOME=http://127.0.0.9/old/\nCID=VQR1234567890\n"
                             "LRECDIR=/home/u/rec\n");
    auto form = open();
    EXPECT_TRUE(script.boxes.isEmpty()) << script.texts().join('|').toStdString();
    EXPECT_EQ(gServerHome, demo->baseUrl());
    EXPECT_EQ(gLRecDir, "/home/u/rec");
    // The field drops the three-letter system code, which lblSysKbn shows instead: "VQR1234567890"
    // becomes "1234567890".
    EXPECT_EQ(control<QLineEdit>(form.get(), "txtCID")->text(), "1234567890");
    EXPECT_EQ(form->windowTitle(), "Kanshiroログイン");
    EXPECT_FALSE(form->windowFlags().testFlag(Qt::WindowCloseButtonHint));
    EXPECT_EQ(control<QLabel>(form.get(), "lblVersion")->text(), "Ver 1.2.6");
    EXPECT_EQ(control<QLabel>(form.get(), "lblSysKbn")->text(), "VQR");
    EXPECT_FALSE(control<QLabel>(form.get(), "LogoImage")->pixmap().isNull());
    // Start-up creates the xml and html folders in the program folder.
    EXPECT_TRUE(QDir(folder.filePath("xml")).exists());
    EXPECT_TRUE(QDir(folder.filePath("html")).exists());
    const QByteArray ini = folder.read("Inet.ini");
    EXPECT_FALSE(ini.contains("127.0.0.9"));
    EXPECT_TRUE(ini.contains("CID=VQR1234567890\r\n"));
    EXPECT_TRUE(ini.contains("LRECDIR=/home/u/rec\r\n"));
}

TEST_F(LoginScreenTest, FieldsHaveTheirLimitsAndNoStoredCompanyLeavesTheFieldEmpty) {
    auto form = open();
    // No Inet.ini was written, so there is no stored company and the field stays empty.
    EXPECT_EQ(control<QLineEdit>(form.get(), "txtCID")->text(), "");
    EXPECT_EQ(control<QLineEdit>(form.get(), "txtCID")->maxLength(), 10);
    EXPECT_EQ(control<QLineEdit>(form.get(), "txtUID")->maxLength(), 6);
    EXPECT_EQ(control<QLineEdit>(form.get(), "txtPWD")->maxLength(), 4);
    EXPECT_EQ(control<QLineEdit>(form.get(), "txtPWD")->echoMode(), QLineEdit::Password);
    // The company-ID field has the input method switched off.
    EXPECT_FALSE(
        control<QLineEdit>(form.get(), "txtCID")->testAttribute(Qt::WA_InputMethodEnabled));
}

TEST_F(LoginScreenTest, MissingLogoAndMasterCopyAreReportedAndStartUpGoesOn) {
    // Both the logo and the master copy are removed, yet start-up must go on and still read CID
    // from Inet.ini.
    QFile::remove(folder.filePath("logo.jpg"));
    QFile::remove(folder.filePath("Inet.iniorg"));
    folder.write("Inet.ini", "[SYSTEM]\nCID=VQR1000000001\n");
    auto form = open();
    // The logo, the master copy, then the version file (no download area is known).
    ASSERT_EQ(script.boxes.size(), 3) << script.texts().join('|').toStdString();
    EXPECT_TRUE(script.boxes[0].text.startsWith("Kanshiro ログイン:エラー発生\r\n53 "));
    EXPECT_TRUE(script.boxes[1].text.contains("エラー発生\r\n53 "));
    // Without a master copy, Inet.ini keeps its content but is written back with CRLF line ends.
    EXPECT_EQ(folder.read("Inet.ini"), "[SYSTEM]\r\nCID=VQR1000000001\r\n");
    EXPECT_EQ(control<QLineEdit>(form.get(), "txtCID")->text(), "1000000001");
}

TEST_F(LoginScreenTest, ANewerPublishedVersionIsOffered) {
    // The number is compared as a number, not as text: V127 and V1000 are newer than 126, V99 is
    // not although "V99" sorts after "V126", and a trailing CRLF on V126 still counts as equal.
    const struct {
        QByteArray published;
        bool offered;
    } cases[] = {
        {"V127", true}, {"V126", false}, {"V99", false}, {"V126\r\n", false}, {"V1000", true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.published.toStdString());
        demo->setVersionText(c.published);
        script.boxes.clear();
        auto form = open(); // unscripted: the offer is declined
        if (!c.offered) {
            EXPECT_TRUE(script.boxes.isEmpty());
            continue;
        }
        ASSERT_EQ(script.boxes.size(), 1);
        EXPECT_EQ(script.boxes[0].text, "最新のアプリケーションが見つかりました。"
                                        "アップデートをお奨めいたします。");
        EXPECT_EQ(script.boxes[0].buttons, dialogs::Buttons::YesNo);
        EXPECT_EQ(script.boxes[0].icon, dialogs::Icon::Information);
        EXPECT_EQ(control<QLabel>(form.get(), "lblVersion")->text(),
                  "Ver 1.2.6"); // start-up went on
    }
    // Each offer was declined, so across all cases no page was opened.
    EXPECT_TRUE(script.opened.isEmpty());
}

TEST_F(LoginScreenTest, AVersionFileThatIsNoVersionOffersNothing) {
    // Bytes before the version or a NUL inside make the text no version and pass silently, while a
    // body over 4 MiB ends the fetch with one error box.
    const struct {
        const char* name;
        QByteArray published;
        int errors; // boxes reporting the fetch
    } cases[] = {
        {"binary", QByteArray::fromHex("ffd8ffe0") + "V999", 0},
        {"NUL inside", QByteArray("V999\0\0", 6), 0},
        {"past the cap", "V999" + QByteArray(4 * 1024 * 1024, ' '), 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        demo->setVersionText(c.published);
        script.boxes.clear();
        auto form = open();
        ASSERT_EQ(script.boxes.size(), c.errors) << script.texts().join('|').toStdString();
        if (c.errors > 0) {
            EXPECT_TRUE(script.boxes[0].text.startsWith("エラー発生\r\n12017 "));
        }
        EXPECT_EQ(form->lblVersion->text(), "Ver 1.2.6"); // start-up went on
    }
}

// A download area that drips its version file one byte at a time never stalls; the overall
// deadline ends the wait, and the login screen is ready.
TEST_F(LoginScreenTest, ADrippingVersionFileEndsAtTheDeadlineAndTheScreenAppears) {
    // Shortened timeouts, so the deadline ends the wait long before the 20 s the drip would take.
    HttpTransfer::setTimeouts(2000, 1000, 1500);
    DemoFault drip;
    drip.body = "V999" + QByteArray(200, ' '); // 20 s at one byte per 100 ms
    drip.dripMs = 100;
    demo->setFault(QStringLiteral("/download/ver.bin"), drip);
    auto form = open();
    ASSERT_EQ(script.boxes.size(), 1) << script.texts().join('|').toStdString();
    EXPECT_TRUE(script.boxes[0].text.startsWith("エラー発生\r\n12002 "));
    // The busy flag must be cleared after the failed fetch, or a later login would be refused as
    // busy.
    EXPECT_FALSE(gBusy);
    EXPECT_TRUE(form->isVisible());
    EXPECT_EQ(form->lblVersion->text(), "Ver 1.2.6");
    EXPECT_TRUE(form->cmdLogin->isEnabled());
}

TEST_F(LoginScreenTest, AcceptingTheUpdateOpensTheDownloadPageAndEnds) {
    // V200 is newer than the program, and answering Yes opens the download page and ends the
    // program during open().
    demo->setVersionText("V200");
    script.answerNext(dialogs::Answer::Yes);
    EXPECT_THROW(open(), ProgramEnded);
    ASSERT_EQ(script.opened.size(), 1);
    EXPECT_EQ(script.opened[0].toString(), demo->baseUrl() + "download/index.html");
}

TEST_F(LoginScreenTest, FullFieldsMoveTheFocusOn) {
    auto form = open();
    ASSERT_TRUE(QTest::qWaitForWindowActive(form.get()));
    control<QLineEdit>(form.get(), "txtCID")->setFocus();
    // Nine digits leave the focus in place; the tenth fills the 10-character limit and moves the
    // focus to the user ID.
    QTest::keyClicks(control<QLineEdit>(form.get(), "txtCID"), "100000000");
    EXPECT_TRUE(control<QLineEdit>(form.get(), "txtCID")->hasFocus());
    QTest::keyClicks(control<QLineEdit>(form.get(), "txtCID"), "1");
    // QTRY_VERIFY polls, since the focus may move only after queued events run.
    QTRY_VERIFY(control<QLineEdit>(form.get(), "txtUID")->hasFocus());
    QTest::keyClicks(control<QLineEdit>(form.get(), "txtUID"), "100001");
    QTRY_VERIFY(control<QLineEdit>(form.get(), "txtPWD")->hasFocus());
    QTest::keyClicks(control<QLineEdit>(form.get(), "txtPWD"), "1234");
    QTRY_VERIFY(control<QPushButton>(form.get(), "cmdLogin")->hasFocus());
    EXPECT_EQ(control<QLineEdit>(form.get(), "txtCID")->text(), "1000000001");
    // Enter on the login button, where the focus now is, logs in.
    QTest::keyClick(control<QPushButton>(form.get(), "cmdLogin"), Qt::Key_Return);
    // The demo accepts these credentials, so the only box is the registry's error for frmLive.
    EXPECT_EQ(script.texts(), QStringList({kNoLiveScreen}));
    EXPECT_EQ(screens::requested(), QStringList({"frmLive"}));
}

TEST_F(LoginScreenTest, LoginWhileBusySendsNothing) {
    auto form = open();
    typeInto(form.get(), "txtCID", "1000000001");
    typeInto(form.get(), "txtUID", "100001");
    typeInto(form.get(), "txtPWD", "1234");
    demo->clearRequests();
    // Raised only around the click to stand for a transfer in progress, and lowered at once so
    // later steps and tests are not refused.
    gBusy = true;
    click(form.get(), "cmdLogin");
    gBusy = false;
    EXPECT_EQ(script.texts(),
              QStringList({"ただいま通信中です。\r\nしばらくたってから再度処理ください。"}));
    EXPECT_TRUE(demo->requests().isEmpty());
    EXPECT_TRUE(screens::requested().isEmpty());
}

TEST_F(LoginScreenTest, ARefusedLoginShowsOnlyTheServersReason) {
    auto form = open();
    // A wrong password of 9999 must show the server's reason alone, with no screen change.
    login(*form, "1000000001", "100001", "9999");
    EXPECT_EQ(script.texts(), QStringList({"会社ＩＤ、ユーザＩＤまたはパスワードが違います。"}));
    EXPECT_EQ(script.boxes[0].icon, dialogs::Icon::Critical);
    EXPECT_TRUE(screens::requested().isEmpty());
}

TEST_F(LoginScreenTest, ADocumentThatCannotBeLoadedIsReported) {
    auto form = open();
    DemoFault missing;
    // A 404 on the document gives the load-failure message, and no screen change is asked for.
    missing.status = 404;
    demo->setFault(kDocumentPath, missing);
    login(*form, "1000000001", "100001", "1234");
    EXPECT_EQ(script.texts(), QStringList({"ＸＭＬの読み込み失敗。"}));
    EXPECT_EQ(script.boxes[0].icon, dialogs::Icon::Critical);
    EXPECT_TRUE(screens::requested().isEmpty());
}

TEST_F(LoginScreenTest, ASuccessfulLoginLoadsTheAccountAndOpensTheLiveScreen) {
    auto form = open();
    // The view state is set away from its defaults so the test can see a login reset it: page,
    // positions and blocks to 0, view mode to 1.
    gCurPage = 5;
    gViewMode = 16;
    gSinglePos = 3;
    gQuadBlock = 2;
    gNineBlock = 1;
    demo->clearRequests();
    login(*form, "1000000001", "100001", "1234");
    // Until the live screen exists, the login's change to it fails loudly.
    EXPECT_EQ(script.texts(), QStringList({kNoLiveScreen}));
    EXPECT_EQ(script.boxes[0].icon, dialogs::Icon::Critical);
    const auto sent = demo->requests();
    ASSERT_EQ(sent.size(), 2);
    EXPECT_EQ(sent[0].path, "/main/LoginChkNew1.php");
    // The CID sent is the system code plus the typed ID: "VQR" + "1000000001".
    EXPECT_EQ(sent[0].query, "CID=VQR1000000001&USERID=100001&PWD=1234");
    EXPECT_EQ(sent[1].path, kDocumentPath);
    EXPECT_EQ(gCid, "VQR1000000001");
    EXPECT_EQ(gUserId, "100001");
    EXPECT_EQ(gCurPage, 0);
    EXPECT_EQ(gSinglePos, 0);
    EXPECT_EQ(gQuadBlock, 0);
    EXPECT_EQ(gNineBlock, 0);
    EXPECT_EQ(gViewMode, 1);
    const auto cameras = demo->query("SELECT camid FROM cameras ORDER BY ordering");
    ASSERT_EQ(gCamId.size(), cameras.size());
    // gCamId[1] holds the first camera by ordering, while the size matches the number of rows.
    EXPECT_EQ(gCamId[1], cameras[0][0]);
    EXPECT_EQ(gHasRecCam, 1);
    EXPECT_EQ(screens::requested(), QStringList({"frmLive"}));
}

TEST_F(LoginScreenTest, WithoutRecordableCamerasTheRecordableListsStayEmpty) {
    auto form = open();
    DemoFault document;
    // A document with one camera whose id and name are padded with blanks and whose record mode is
    // 0; the login must trim both values and leave the recordable lists empty.
    document.body =
        "<?xml version=\"1.0\" encoding=\"Shift_JIS\"?><R>"
        "<C><COMPANYNM>c</COMPANYNM><RECUMU>0</RECUMU><RECSIZE>0</RECSIZE>"
        "<KENGEN>0</KENGEN><SPFLG>0</SPFLG><BID>b</BID></C><L>"
        "<M><USERBID>S1</USERBID><USERBURL>127.0.0.1</USERBURL><USERBNM>本店</USERBNM>"
        "<USERCAMID> C1 </USERCAMID><USERCAMUID>u</USERCAMUID><USERCAMPWD>p</USERCAMPWD>"
        "<USERCAMNM> 入口 </USERCAMNM><USERCAMURL>127.0.0.1</USERCAMURL>"
        "<USERCAMGURL>127.0.0.1</USERCAMGURL><USERCAMPORT>80</USERCAMPORT>"
        "<USERCAMTYPE>T</USERCAMTYPE><USERSOUND>0</USERSOUND>"
        "<USERRECMODE>0</USERRECMODE><USERRECSTRGSIZE>0</USERRECSTRGSIZE><P/></M>"
        "</L></R>";
    demo->setFault(kDocumentPath, document);
    login(*form, "1000000001", "100001", "1234");
    EXPECT_EQ(script.texts(), QStringList({kNoLiveScreen}));
    EXPECT_EQ(gCamId.size(), 1);
    EXPECT_EQ(gCamId[1], "C1");
    EXPECT_EQ(gCamNm[1], "入口");
    EXPECT_EQ(gRecCamId.size(), 0);
    EXPECT_EQ(gHasRecCam, 0);
}

TEST_F(LoginScreenTest, LinksOpenTheTermsThePasswordScreenAndTheCompanyScreen) {
    auto form = open();
    click(form.get(), "KiyakuDSP");
    ASSERT_EQ(script.opened.size(), 1);
    EXPECT_EQ(script.opened[0].toString(), demo->baseUrl() + "rules.pdf");
    // ChangePASS is registered only for this step; the single shot closes the active modal widget
    // once the dialog's loop runs, so the click returns.
    screens::registerScreen(screens::name::ChangePASS, [] { return new QDialog; });
    QTimer::singleShot(0, form.get(), [] { QApplication::activeModalWidget()->close(); });
    click(form.get(), "CangePassSW");
    // Unregisters again, so the rest of this test runs with an empty registry.
    screens::unregisterAll();
    EXPECT_EQ(screens::requested(), QStringList({"ChangePASS"}));
    click(form.get(), "cmdCidInput");
    EXPECT_NE(form->findChild<frmCIDInput*>(), nullptr);
    // Ending from here throws through the hook.
    EXPECT_THROW(control<QPushButton>(form.get(), "cmdEnd")->click(), ProgramEnded);
    EXPECT_TRUE(demo->requests().size() == 1); // only the version file: nothing on the way out
}

TEST_F(LoginScreenTest, CompanyScreenStoresTheIdWithTheSystemCode) {
    auto form = open();
    // Empty and blank-only input are both refused with an information box, and no CID is written.
    for (const QString& blank : {QString(), QStringLiteral("   ")}) {
        script.boxes.clear();
        const QWidget* screen = openCompanyScreen(*form);
        typeInto(screen, "txtCID", blank);
        click(screen, "cmdUpd");
        EXPECT_EQ(script.texts(), QStringList({"会社ＩＤを入力してください。"}));
        EXPECT_EQ(script.boxes[0].icon, dialogs::Icon::Information);
        EXPECT_FALSE(folder.read("Inet.ini").contains("CID="));
        click(screen, "cmdCan");
    }
    const QWidget* screen = openCompanyScreen(*form);
    typeInto(screen, "txtCID", " 200000002"); // ten characters with the blank
    click(screen, "cmdUpd");
    EXPECT_TRUE(folder.read("Inet.ini").contains("CID=VQR200000002\r\n"));
    // The login field keeps the leading blank, while the stored value drops it: " 200000002" is
    // stored as CID=VQR200000002.
    EXPECT_EQ(control<QLineEdit>(form.get(), "txtCID")->text(), " 200000002");
    EXPECT_EQ(gCid, ""); // the next login builds it
}

TEST_F(LoginScreenTest, CompanyScreenShowsTheStoredIdAndMovesOnWhenFull) {
    folder.write("Inet.ini", "[SYSTEM]\nCID=VQR1000000001\n");
    auto form = open();
    QWidget* screen = openCompanyScreen(*form);
    // The company screen is made active so the focus move can be checked.
    QApplication::setActiveWindow(screen);
    ASSERT_TRUE(QTest::qWaitForWindowActive(screen));
    EXPECT_FALSE(screen->windowFlags().testFlag(Qt::WindowCloseButtonHint));
    EXPECT_EQ(control<QLineEdit>(screen, "txtCID")->text(), "1000000001");
    EXPECT_EQ(control<QLabel>(screen, "lblSysKbn")->text(), "VQR");
    typeInto(screen, "txtCID", "3000000003");
    // Ten digits fill the field, so the focus moves on to cmdUpd.
    QTRY_VERIFY(control<QPushButton>(screen, "cmdUpd")->hasFocus());
    click(screen, "cmdCan");
    // Cancel leaves Inet.ini unchanged and hides the screen.
    EXPECT_FALSE(folder.read("Inet.ini").contains("3000000003"));
    EXPECT_FALSE(screen->isVisible());
}

} // namespace
