/*
 * Drives the ChangePASS password screen against the demo service. Setup sets the system ID to
 * "VQR" and clears the company. One test checks the fields the screen opens with. Others check
 * that the input checks stop at the first failure with a single Critical box and send nothing,
 * that a change reaches the database and an identical second press is refused by the server, that
 * a press during a pending request gets the busy message, and that only the cancel button closes
 * the screen.
 */
#include "DemoServiceSuite.h"
#include "ScreenDriver.h"
#include "admin/ChangePASS.h"
#include "core/RequestChannel.h"
#include "core/Settings.h"
#include "platform/base/Dialogs.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <gtest/gtest.h>

namespace {

using testsupport::click;
using testsupport::control;
using testsupport::DemoService;

class ChangePasswordTest : public testsupport::DemoServiceSuite {
protected:
    void SetUp() override {
        DemoServiceSuite::SetUp();
        if (HasFatalFailure()) {
            return;
        }
        // The system ID appears on lblSysID and is put before the typed company ID in the request,
        // so "1000000001" is sent as CID=VQR1000000001.
        gSysId = QStringLiteral("VQR");
        gCid.clear();
    }

    // Types five texts in field order: company, user, current password, new password, new password
    // again. texts must hold at least five entries.
    static void fill(const ChangePASS& screen, const QStringList& texts) {
        const char* fields[] = {"txtCID", "txtUID", "txtNowPWD", "txtNewPWD1", "txtNewPWD2"};
        for (int i = 0; i < 5; ++i) {
            testsupport::typeInto(&screen, fields[i], texts[i]);
        }
    }
    QStringList passwordsInDatabase() const {
        // The query selects one column, so the list holds just the stored password of user 100002.
        return demo->query("SELECT pwd FROM users WHERE userid='100002'").value(0);
    }

    dialogs::Script script;
};

TEST_F(ChangePasswordTest, OpensWithTheStoredCompanyAndEmptyFields) {
    gCid = QStringLiteral("VQR1000000001");
    ChangePASS screen;
    EXPECT_EQ(screen.windowTitle(), "パスワード変更");
    EXPECT_FALSE(screen.windowFlags().testFlag(Qt::WindowCloseButtonHint));
    EXPECT_EQ(control<QLabel>(&screen, "lblSysID")->text(), "VQR");
    // The stored company "VQR1000000001" shows without the system ID "VQR", as "1000000001".
    EXPECT_EQ(control<QLineEdit>(&screen, "txtCID")->text(), "1000000001");
    EXPECT_EQ(control<QLineEdit>(&screen, "txtUID")->text(), "");
    EXPECT_EQ(control<QLineEdit>(&screen, "txtNowPWD")->echoMode(), QLineEdit::Password);
    EXPECT_EQ(control<QLineEdit>(&screen, "txtNewPWD2")->maxLength(), 10);
}

TEST_F(ChangePasswordTest, InputChecksStopAtTheFirstFailureAndSendNothing) {
    const struct {
        QStringList fields; // company, user, current, new, new again
        const char* message;
    } cases[] = {
        {{"", "", "", "", ""}, "会社ＩＤが入力されていません。"},
        {{"1", "", "a", "b", "b"}, "ユーザＩＤが入力されていません。"},
        {{"1", "u", "", "b", "b"}, "現在のパスワードが入力されていません。"},
        {{"1", "u", "a", "", "b"}, "新パスワードが入力されていません。"},
        {{"1", "u", "a", "b", ""}, "新パスワード(確認)が入力されていません。"},
        {{"1", "u", "a", "Pass", "pass"}, "新パスワードとその確認入力が一致しません。"},
        {{"1", "u", "same", "same", "same"}, "新パスワードと旧パスワードが同一です。"},
    };
    ChangePASS screen;
    for (const auto& c : cases) {
        script.boxes.clear();
        // Every case fills all five fields, so no text from the previous case is left behind.
        fill(screen, c.fields);
        click(&screen, "cmdUpd");
        ASSERT_EQ(script.boxes.size(), 1) << c.message;
        EXPECT_EQ(script.boxes[0].text, QString::fromUtf8(c.message));
        EXPECT_EQ(script.boxes[0].icon, dialogs::Icon::Critical);
        EXPECT_EQ(script.boxes[0].title, "Kanshiro");
        // input stays as typed
        EXPECT_EQ(control<QLineEdit>(&screen, "txtNowPWD")->text(), c.fields[2]);
    }
    // No case reached the service, since each stopped at a check.
    EXPECT_TRUE(demo->requests().isEmpty());
}

TEST_F(ChangePasswordTest, AChangeIsSentAndConfirmedAndCanBeSentAgain) {
    ChangePASS screen;
    // Shown, so that the later checks can tell whether the update closed it.
    screen.show();
    fill(screen, {"1000000001", "100002", "5678", "8765", "8765"});
    click(&screen, "cmdUpd");
    EXPECT_EQ(script.texts(), QStringList({"パスワードを変更しました。"}));
    EXPECT_EQ(script.boxes[0].icon, dialogs::Icon::Information);
    EXPECT_EQ(passwordsInDatabase(), QStringList({"8765"}));
    EXPECT_TRUE(screen.isVisible());

    // The same input again: the current password is no longer right, so the server refuses.
    script.boxes.clear();
    click(&screen, "cmdUpd");
    // The refusal gives two boxes: the server's text first, then the screen's own failure message.
    ASSERT_EQ(script.boxes.size(), 2);
    EXPECT_FALSE(script.boxes[0].text.isEmpty()); // the server's reason
    EXPECT_EQ(script.boxes[1].text, "パスワードの変更に失敗しました。");
    EXPECT_EQ(script.boxes[1].icon, dialogs::Icon::Critical);

    const auto sent = demo->requests();
    ASSERT_EQ(sent.size(), 2);
    for (const auto& request : sent) {
        EXPECT_EQ(request.path, "/main/pwdupd.php");
        // Both presses send the same query, which shows the screen keeps the typed values after a
        // success.
        EXPECT_EQ(request.query,
                  "CID=VQR1000000001&USERID=100002&PWD=5678&AFTPASS1=8765&AFTPASS2=8765");
    }
    // gBusy is cleared after both the success and the refusal.
    EXPECT_FALSE(gBusy);
}

TEST_F(ChangePasswordTest, ASecondPressWhileTheChangeIsUnderWaySendsNothing) {
    testsupport::DemoFault slow;
    slow.body = "OK";
    slow.delayMs = 300; // the second press comes as soon as the wait has begun
    demo->setFault(QStringLiteral("/main/pwdupd.php"), slow);
    ChangePASS screen;
    screen.show();
    fill(screen, {"1000000001", "100002", "5678", "8765", "8765"});
    // The click given to duringNextRequest comes while the first request is pending. It meets the
    // busy state and shows the busy box, which is why that box comes before the success box and
    // why only one request reaches the service.
    testsupport::duringNextRequest(&screen, [&] { click(&screen, "cmdUpd"); });
    click(&screen, "cmdUpd");
    EXPECT_EQ(script.texts(),
              QStringList({"ただいま通信中です。\r\nしばらくたってから再度処理ください。",
                           "パスワードを変更しました。"}));
    EXPECT_EQ(demo->requests().size(), 1);
}

TEST_F(ChangePasswordTest, OnlyCancelClosesTheScreen) {
    ChangePASS screen;
    screen.show();
    // Escape in a field leaves the screen open; the screen also has no close button, as the
    // opening test shows.
    QTest::keyClick(control<QLineEdit>(&screen, "txtUID"), Qt::Key_Escape);
    EXPECT_TRUE(screen.isVisible());
    click(&screen, "cmdCan");
    EXPECT_FALSE(screen.isVisible());
}

} // namespace
