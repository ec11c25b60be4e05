#include "DemoServiceSuite.h"
#include "ProgramFolder.h"
#include "account/CameraLists.h"
#include "account/SessionModel.h"
#include "platform/Dialogs.h"
#include "platform/HttpTransfer.h"
#include "platform/ProgramServices.h"
#include "platform/Screens.h"
#include "platform/Widgets.h"
#include "session/RequestChannel.h"
#include "session/Settings.h"
#include "session/frmCIDInput.h"
#include "session/frmLogin.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <gtest/gtest.h>
#include <memory>

namespace {

using testsupport::DemoFault;
using testsupport::DemoService;
using testsupport::ProgramFolder;

struct ProgramEnded {};

const QString kDocumentPath = QStringLiteral("/xml/VQR1000000001/admin1_NO1.xml");

class LoginScreenTest : public testsupport::DemoServiceSuite {
protected:
    void SetUp() override {
        DemoServiceSuite::SetUp();
        if (HasFatalFailure()) {
            return;
        }
        demo->setVersionText("V126");
        QFile::copy(demo->settingsFile(), folder.filePath("Inet.iniorg"));
        QFile::copy(QStringLiteral(":/session/logo.jpg"), folder.filePath("logo.jpg"));
        program::setEndHook([] { throw ProgramEnded{}; });
        screens::clearRequested();
        gBusy = false;
        gServerHome.clear(); // the start-up reads it from the master copy
    }
    void TearDown() override {
        program::setEndHook({});
        HttpTransfer::setTimeouts(HttpTransfer::kDefaultConnectTimeoutMs,
                                  HttpTransfer::kDefaultStallTimeoutMs,
                                  HttpTransfer::kDefaultDeadlineMs);
    }

    // Opens the login screen as the program does at start.
    std::unique_ptr<frmLogin> open() {
        auto form = std::make_unique<frmLogin>();
        form->show();
        QApplication::setActiveWindow(form.get());
        return form;
    }
    void login(frmLogin& form, const QString& cid, const QString& uid, const QString& pwd) {
        form.txtCID->setText(cid);
        form.txtUID->setText(uid);
        form.txtPWD->setText(pwd);
        QTest::mouseClick(form.cmdLogin, Qt::LeftButton);
    }

    ProgramFolder folder;
    dialogs::Script script;
};

TEST_F(LoginScreenTest, StartUpRebuildsTheSettingsAndKeepsTheUsersChoices) {
    folder.write("Inet.ini", "[SYSTEM]\nSERVERHOME=http://127.0.0.9/old/\nCID=VQR1234567890\n"
                             "LRECDIR=/home/u/rec\n");
    auto form = open();
    EXPECT_TRUE(script.boxes.isEmpty()) << script.texts().join('|').toStdString();
    EXPECT_EQ(gServerHome, demo->baseUrl());
    EXPECT_EQ(gLRecDir, "/home/u/rec");
    EXPECT_EQ(form->txtCID->text(), "1234567890");
    EXPECT_EQ(form->windowTitle(), "Kanshiroログイン");
    EXPECT_FALSE(form->windowFlags().testFlag(Qt::WindowCloseButtonHint));
    EXPECT_EQ(form->lblVersion->text(), "Ver 1.2.6");
    EXPECT_EQ(form->lblSysKbn->text(), "VQR");
    EXPECT_FALSE(form->LogoImage->pixmap().isNull());
    EXPECT_TRUE(QDir(folder.filePath("xml")).exists());
    EXPECT_TRUE(QDir(folder.filePath("html")).exists());
    const QByteArray ini = folder.read("Inet.ini");
    EXPECT_FALSE(ini.contains("127.0.0.9"));
    EXPECT_TRUE(ini.contains("CID=VQR1234567890\r\n"));
    EXPECT_TRUE(ini.contains("LRECDIR=/home/u/rec\r\n"));
}

TEST_F(LoginScreenTest, FieldsHaveTheirLimitsAndNoStoredCompanyLeavesTheFieldEmpty) {
    auto form = open();
    EXPECT_EQ(form->txtCID->text(), "");
    EXPECT_EQ(form->txtCID->maxLength(), 10);
    EXPECT_EQ(form->txtUID->maxLength(), 6);
    EXPECT_EQ(form->txtPWD->maxLength(), 4);
    EXPECT_EQ(form->txtPWD->echoMode(), QLineEdit::Password);
    EXPECT_FALSE(form->txtCID->testAttribute(Qt::WA_InputMethodEnabled));
}

TEST_F(LoginScreenTest, MissingLogoAndMasterCopyAreReportedAndStartUpGoesOn) {
    QFile::remove(folder.filePath("logo.jpg"));
    QFile::remove(folder.filePath("Inet.iniorg"));
    folder.write("Inet.ini", "[SYSTEM]\nCID=VQR1000000001\n");
    auto form = open();
    // The logo, the master copy, then the version file (no download area is known).
    ASSERT_EQ(script.boxes.size(), 3) << script.texts().join('|').toStdString();
    EXPECT_TRUE(script.boxes[0].text.startsWith("Kanshiro ログイン:エラー発生\r\n53 "));
    EXPECT_TRUE(script.boxes[1].text.contains("エラー発生\r\n53 "));
    EXPECT_EQ(folder.read("Inet.ini"), "[SYSTEM]\r\nCID=VQR1000000001\r\n");
    EXPECT_EQ(form->txtCID->text(), "1000000001");
}

TEST_F(LoginScreenTest, ANewerPublishedVersionIsOffered) {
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
        EXPECT_EQ(form->lblVersion->text(), "Ver 1.2.6"); // start-up went on
    }
    EXPECT_TRUE(script.opened.isEmpty());
}

TEST_F(LoginScreenTest, AVersionFileThatIsNoVersionOffersNothing) {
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
    HttpTransfer::setTimeouts(2000, 1000, 1500);
    DemoFault drip;
    drip.body = "V999" + QByteArray(200, ' '); // 20 s at one byte per 100 ms
    drip.dripMs = 100;
    demo->setFault(QStringLiteral("/download/ver.bin"), drip);
    auto form = open();
    ASSERT_EQ(script.boxes.size(), 1) << script.texts().join('|').toStdString();
    EXPECT_TRUE(script.boxes[0].text.startsWith("エラー発生\r\n12002 "));
    EXPECT_FALSE(gBusy);
    EXPECT_TRUE(form->isVisible());
    EXPECT_EQ(form->lblVersion->text(), "Ver 1.2.6");
    EXPECT_TRUE(form->cmdLogin->isEnabled());
}

TEST_F(LoginScreenTest, AcceptingTheUpdateOpensTheDownloadPageAndEnds) {
    demo->setVersionText("V200");
    script.answerNext(dialogs::Answer::Yes);
    EXPECT_THROW(open(), ProgramEnded);
    ASSERT_EQ(script.opened.size(), 1);
    EXPECT_EQ(script.opened[0].toString(), demo->baseUrl() + "download/index.html");
}

TEST_F(LoginScreenTest, FullFieldsMoveTheFocusOn) {
    auto form = open();
    ASSERT_TRUE(QTest::qWaitForWindowActive(form.get()));
    form->txtCID->setFocus();
    QTest::keyClicks(form->txtCID, "100000000");
    EXPECT_TRUE(form->txtCID->hasFocus());
    QTest::keyClicks(form->txtCID, "1");
    QTRY_VERIFY(form->txtUID->hasFocus());
    QTest::keyClicks(form->txtUID, "admin1");
    QTRY_VERIFY(form->txtPWD->hasFocus());
    QTest::keyClicks(form->txtPWD, "1234");
    QTRY_VERIFY(form->cmdLogin->hasFocus());
    EXPECT_EQ(form->txtCID->text(), "1000000001");
    // Enter on the login button, where the focus now is, logs in.
    QTest::keyClick(form->cmdLogin, Qt::Key_Return);
    EXPECT_TRUE(script.boxes.isEmpty()) << script.texts().join('|').toStdString();
    EXPECT_EQ(screens::requested(), QStringList({"frmLive"}));
}

TEST_F(LoginScreenTest, LoginWhileBusySendsNothing) {
    auto form = open();
    demo->clearRequests();
    gBusy = true;
    login(*form, "1000000001", "admin1", "1234");
    gBusy = false;
    EXPECT_EQ(script.texts(),
              QStringList({"ただいま通信中です。\r\nしばらくたってから再度処理ください。"}));
    EXPECT_TRUE(demo->requests().isEmpty());
    EXPECT_TRUE(screens::requested().isEmpty());
}

TEST_F(LoginScreenTest, ARefusedLoginShowsOnlyTheServersReason) {
    auto form = open();
    login(*form, "1000000001", "admin1", "9999");
    EXPECT_EQ(script.texts(), QStringList({"会社ＩＤ、ユーザＩＤまたはパスワードが違います。"}));
    EXPECT_EQ(script.boxes[0].icon, dialogs::Icon::Critical);
    EXPECT_TRUE(screens::requested().isEmpty());
}

TEST_F(LoginScreenTest, ADocumentThatCannotBeLoadedIsReported) {
    auto form = open();
    DemoFault missing;
    missing.status = 404;
    demo->setFault(kDocumentPath, missing);
    login(*form, "1000000001", "admin1", "1234");
    EXPECT_EQ(script.texts(), QStringList({"ＸＭＬの読み込み失敗。"}));
    EXPECT_EQ(script.boxes[0].icon, dialogs::Icon::Critical);
    EXPECT_TRUE(screens::requested().isEmpty());
}

TEST_F(LoginScreenTest, ASuccessfulLoginLoadsTheAccountAndOpensTheLiveScreen) {
    auto form = open();
    gCurPage = 5;
    gViewMode = 16;
    gSinglePos = 3;
    demo->clearRequests();
    login(*form, "1000000001", "admin1", "1234");
    EXPECT_TRUE(script.boxes.isEmpty()) << script.texts().join('|').toStdString();
    const auto sent = demo->requests();
    ASSERT_EQ(sent.size(), 2);
    EXPECT_EQ(sent[0].path, "/main/LoginChkNew1.php");
    EXPECT_EQ(sent[0].query, "CID=VQR1000000001&USERID=admin1&PWD=1234");
    EXPECT_EQ(sent[1].path, kDocumentPath);
    EXPECT_EQ(gCid, "VQR1000000001");
    EXPECT_EQ(gUserId, "admin1");
    EXPECT_EQ(gCurPage, 0);
    EXPECT_EQ(gSinglePos, 0);
    EXPECT_EQ(gViewMode, 1);
    const auto cameras = demo->query("SELECT camid FROM cameras ORDER BY ordering");
    ASSERT_EQ(gCamId.size(), cameras.size());
    EXPECT_EQ(gCamId[1], cameras[0][0]);
    EXPECT_EQ(gHasRecCam, 1);
    EXPECT_EQ(screens::requested(), QStringList({"frmLive"}));
}

TEST_F(LoginScreenTest, WithoutRecordableCamerasTheRecordableListsStayEmpty) {
    auto form = open();
    DemoFault document;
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
    login(*form, "1000000001", "admin1", "1234");
    EXPECT_TRUE(script.boxes.isEmpty()) << script.texts().join('|').toStdString();
    EXPECT_EQ(gCamId.size(), 1);
    EXPECT_EQ(gCamId[1], "C1");
    EXPECT_EQ(gCamNm[1], "入口");
    EXPECT_EQ(gRecCamId.size(), 0);
    EXPECT_EQ(gHasRecCam, 0);
}

TEST_F(LoginScreenTest, LinksOpenTheTermsThePasswordScreenAndTheCompanyScreen) {
    auto form = open();
    QTest::mouseClick(form->KiyakuDSP, Qt::LeftButton);
    ASSERT_EQ(script.opened.size(), 1);
    EXPECT_EQ(script.opened[0].toString(), demo->baseUrl() + "rules.pdf");
    QTest::mouseClick(form->CangePassSW, Qt::LeftButton);
    EXPECT_EQ(screens::requested(), QStringList({"ChangePASS"}));
    QTest::mouseClick(form->cmdCidInput, Qt::LeftButton);
    EXPECT_NE(form->findChild<frmCIDInput*>(), nullptr);
    EXPECT_THROW(form->cmdEnd_Click(), ProgramEnded);
    EXPECT_TRUE(demo->requests().size() == 1); // only the version file: nothing on the way out
}

TEST_F(LoginScreenTest, CompanyScreenStoresTheIdWithTheSystemCode) {
    auto form = open();
    for (const QString& blank : {QString(), QStringLiteral("   ")}) {
        script.boxes.clear();
        auto* screen = new frmCIDInput(form.get());
        screen->txtCID->setText(blank);
        QTest::mouseClick(screen->cmdUpd, Qt::LeftButton);
        EXPECT_EQ(script.texts(), QStringList({"会社ＩＤを入力してください。"}));
        EXPECT_EQ(script.boxes[0].icon, dialogs::Icon::Information);
        EXPECT_FALSE(folder.read("Inet.ini").contains("CID="));
        screen->close();
    }
    auto* screen = new frmCIDInput(form.get());
    screen->show();
    screen->txtCID->setText(" 200000002"); // ten characters with the blank
    QTest::mouseClick(screen->cmdUpd, Qt::LeftButton);
    EXPECT_TRUE(folder.read("Inet.ini").contains("CID=VQR200000002\r\n"));
    EXPECT_EQ(form->txtCID->text(), " 200000002");
    EXPECT_EQ(gCid, ""); // the next login builds it
}

TEST_F(LoginScreenTest, CompanyScreenShowsTheStoredIdAndMovesOnWhenFull) {
    folder.write("Inet.ini", "[SYSTEM]\nCID=VQR1000000001\n");
    auto form = open();
    auto* screen = new frmCIDInput(form.get());
    screen->show();
    QApplication::setActiveWindow(screen);
    ASSERT_TRUE(QTest::qWaitForWindowActive(screen));
    EXPECT_EQ(screen->txtCID->text(), "1000000001");
    EXPECT_EQ(screen->lblSysKbn->text(), "VQR");
    screen->txtCID->clear();
    screen->txtCID->setFocus();
    QTest::keyClicks(screen->txtCID, "3000000003");
    QTRY_VERIFY(screen->cmdUpd->hasFocus());
    QTest::mouseClick(screen->cmdCan, Qt::LeftButton);
    EXPECT_FALSE(folder.read("Inet.ini").contains("3000000003"));
}

} // namespace
