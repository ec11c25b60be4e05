#include "DemoServiceSuite.h"
#include "admin/ChangePASS.h"
#include "platform/Dialogs.h"
#include "session/RequestChannel.h"
#include "session/Settings.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

namespace {

using testsupport::DemoService;

class ChangePasswordTest : public testsupport::DemoServiceSuite {
protected:
    void SetUp() override {
        DemoServiceSuite::SetUp();
        if (HasFatalFailure()) {
            return;
        }
        gSysId = QStringLiteral("VQR");
        gCid.clear();
    }

    void fill(ChangePASS& screen, const QStringList& texts) {
        QLineEdit* fields[] = {screen.txtCID, screen.txtUID, screen.txtNowPWD, screen.txtNewPWD1,
                               screen.txtNewPWD2};
        for (int i = 0; i < 5; ++i) {
            fields[i]->setText(texts[i]);
        }
    }
    QStringList passwordsInDatabase() const {
        return demo->query("SELECT pwd FROM users WHERE userid='staff1'").value(0);
    }

    dialogs::Script script;
};

TEST_F(ChangePasswordTest, OpensWithTheStoredCompanyAndEmptyFields) {
    gCid = QStringLiteral("VQR1000000001");
    ChangePASS screen;
    EXPECT_EQ(screen.windowTitle(), "パスワード変更");
    EXPECT_EQ(screen.lblSysID->text(), "VQR");
    EXPECT_EQ(screen.txtCID->text(), "1000000001");
    EXPECT_EQ(screen.txtUID->text(), "");
    EXPECT_EQ(screen.txtNowPWD->echoMode(), QLineEdit::Password);
    EXPECT_EQ(screen.txtNewPWD2->maxLength(), 10);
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
        fill(screen, c.fields);
        QTest::mouseClick(screen.cmdUpd, Qt::LeftButton);
        ASSERT_EQ(script.boxes.size(), 1) << c.message;
        EXPECT_EQ(script.boxes[0].text, QString::fromUtf8(c.message));
        EXPECT_EQ(script.boxes[0].icon, dialogs::Icon::Critical);
        EXPECT_EQ(script.boxes[0].title, "Kanshiro");
        EXPECT_EQ(screen.txtNowPWD->text(), c.fields[2]); // input stays as typed
    }
    EXPECT_TRUE(demo->requests().isEmpty());
}

TEST_F(ChangePasswordTest, AChangeIsSentAndConfirmedAndCanBeSentAgain) {
    ChangePASS screen;
    screen.show();
    fill(screen, {"1000000001", "staff1", "5678", "8765", "8765"});
    QTest::mouseClick(screen.cmdUpd, Qt::LeftButton);
    EXPECT_EQ(script.texts(), QStringList({"パスワードを変更しました。"}));
    EXPECT_EQ(script.boxes[0].icon, dialogs::Icon::Information);
    EXPECT_EQ(passwordsInDatabase(), QStringList({"8765"}));
    EXPECT_TRUE(screen.isVisible());

    // The same input again: the current password is no longer right, so the server refuses.
    script.boxes.clear();
    QTest::mouseClick(screen.cmdUpd, Qt::LeftButton);
    ASSERT_EQ(script.boxes.size(), 2);
    EXPECT_FALSE(script.boxes[0].text.isEmpty()); // the server's reason
    EXPECT_EQ(script.boxes[1].text, "パスワードの変更に失敗しました。");
    EXPECT_EQ(script.boxes[1].icon, dialogs::Icon::Critical);

    const auto sent = demo->requests();
    ASSERT_EQ(sent.size(), 2);
    for (const auto& request : sent) {
        EXPECT_EQ(request.path, "/main/pwdupd.php");
        EXPECT_EQ(request.query,
                  "CID=VQR1000000001&USERID=staff1&PWD=5678&AFTPASS1=8765&AFTPASS2=8765");
    }
    EXPECT_FALSE(gBusy);
}

TEST_F(ChangePasswordTest, ASecondPressWhileTheChangeIsUnderWaySendsNothing) {
    testsupport::DemoFault slow;
    slow.body = "OK";
    slow.delayMs = 1500;
    demo->setFault(QStringLiteral("/main/pwdupd.php"), slow);
    ChangePASS screen;
    screen.show();
    fill(screen, {"1000000001", "staff1", "5678", "8765", "8765"});
    QTimer::singleShot(200, &screen, [&] { QTest::mouseClick(screen.cmdUpd, Qt::LeftButton); });
    QTest::mouseClick(screen.cmdUpd, Qt::LeftButton);
    EXPECT_EQ(script.texts(),
              QStringList({"ただいま通信中です。\r\nしばらくたってから再度処理ください。",
                           "パスワードを変更しました。"}));
    EXPECT_EQ(demo->requests().size(), 1);
}

TEST_F(ChangePasswordTest, CancelClosesTheScreen) {
    ChangePASS screen;
    screen.show();
    QTest::mouseClick(screen.cmdCan, Qt::LeftButton);
    EXPECT_FALSE(screen.isVisible());
}

} // namespace
