#include "DemoServiceSuite.h"
#include "ScreenDriver.h"
#include "SessionLogin.h"
#include "account/SessionModel.h"
#include "account/ShownFaults.h"
#include "admin/Registration.h"
#include "admin/UserEdit.h"
#include "admin/UserList.h"
#include "core/Settings.h"
#include "core/ViewState.h"
#include "platform/base/Dialogs.h"
#include "platform/gui/Grid.h"
#include "screenkit/Screens.h"

#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QTest>
#include <gtest/gtest.h>

namespace {

using testsupport::click;
using testsupport::control;
using testsupport::shownWindow;
using testsupport::typeInto;

const QString kConfirm = QStringLiteral("変更します。\r\nよろしいですか？");
const QString kDone = QStringLiteral("ユーザー変更完了しました。");
const QString kChooseUser = QStringLiteral("ユーザーを選択してください。");
const QString kUserListPath = QStringLiteral("/xml/VQR1000000001/100001_NO30.xml");

// Every test starts from the demo company's three users, and only the guest has a layout of its
// own: C016 alone at page 0, position 0.
const QString kUsersSql = QStringLiteral(
    "DELETE FROM users WHERE cid = 'VQR1000000001';"
    "INSERT INTO users (cid, userid, pwd, name, kengen, spflg) VALUES"
    " ('VQR1000000001', '100001', '1234', '管理者', 0, 1),"
    " ('VQR1000000001', '100002', '5678', 'スタッフ', 0, 0),"
    " ('VQR1000000001', '100003', '0000', 'ゲスト', 3, 0);"
    "DELETE FROM selections WHERE cid = 'VQR1000000001' AND userid NOT IN ('100001', '100002');"
    "INSERT INTO selections (cid, userid, page, pos, camid) VALUES"
    " ('VQR1000000001', '100003', 0, 0, 'C016');");

class UserAdminTest : public testsupport::DemoServiceSuite {
protected:
    void SetUp() override {
        DemoServiceSuite::SetUp();
        if (HasFatalFailure()) {
            return;
        }
        demo->execute(kUsersSql);
        registerAdminScreens();
        testsupport::registerLiveStandIns();
        screens::clearRequested();
    }

    void TearDown() override {
        testsupport::deleteWindows([](const QWidget* window) {
            return window->objectName().startsWith(QLatin1String("frm"));
        });
        screens::unregisterAll();
    }

    // Logs the user in and forgets the login's requests.
    static void logIn(const QString& userId, const QString& password) {
        ASSERT_TRUE(testsupport::logInAs(userId, password));
        demo->clearRequests();
    }

    static QWidget* shown(const char* name) {
        QWidget* window = shownWindow(name);
        EXPECT_TRUE(window) << "no screen " << name << " is shown";
        return window;
    }

    // Each row of the list's grid as "ID,password,name".
    static QStringList gridRows(QWidget* list) {
        const Grid* grid = control<Grid>(list, "flxUser");
        QStringList rows;
        for (int row = 0; row < grid->rows(); ++row) {
            rows << QStringList{grid->text(row, 1), grid->text(row, 2), grid->text(row, 3)}.join(
                ',');
        }
        return rows;
    }

    // Clicks the user's row of the grid, as a person does.
    static void chooseRow(QWidget* list, int row) {
        auto* grid = control<Grid>(list, "flxUser");
        const QRect place = grid->visualItemRect(grid->item(row, 1));
        QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, place.center());
    }

    // Opens the list, chooses the row and opens its edit screen.
    QWidget* editRow(int row) {
        QWidget* list = screens::switchTo(screens::name::frmUser, nullptr);
        chooseRow(list, row);
        click(list, "cmdUpd");
        return shown("frmUserEach");
    }

    static void fill(QWidget* edit, const QString& id, const QString& password,
                     const QString& name) {
        typeInto(edit, "txtUID", id);
        typeInto(edit, "txtUPW", password);
        typeInto(edit, "txtUNM", name);
    }

    // The queries sent to a script of the web server.
    static QStringList queriesTo(const QString& script) {
        return demo->queriesTo(QStringLiteral("/main/") + script);
    }

    static QStringList storedUsers() {
        QStringList users;
        for (const QStringList& row :
             demo->query(QStringLiteral("SELECT userid, pwd, name, kengen, spflg FROM users "
                                        "WHERE cid = 'VQR1000000001' ORDER BY userid"))) {
            users << row.join(',');
        }
        return users;
    }

    dialogs::Script script;
};

TEST_F(UserAdminTest, ListShowsEveryUserWithAMaskInsteadOfThePassword) {
    logIn(QStringLiteral("100001"), QStringLiteral("1234"));
    QWidget* list = screens::switchTo(screens::name::frmUser, nullptr);
    ASSERT_TRUE(list);
    EXPECT_TRUE(script.boxes.isEmpty()) << script.texts().join('|').toStdString();
    EXPECT_EQ(list->windowTitle(), "Kanshiroユーザー一覧");
    EXPECT_FALSE(list->windowFlags().testFlag(Qt::WindowCloseButtonHint));
    EXPECT_EQ(control<QLabel>(list, "lblTitle")->text(), "ユーザー一覧");
    EXPECT_EQ(gridRows(list),
              (QStringList{"ユーザーＩＤ,パスワード,ユーザー名", "100001,****,管理者",
                           "100002,****,スタッフ", "100003,****,ゲスト"}));
    const Grid* grid = control<Grid>(list, "flxUser");
    EXPECT_EQ(grid->cols(), 4);
    EXPECT_EQ(grid->gridRow(), 0); // nothing chosen yet
    for (int col = 0; col < 4; ++col) {
        EXPECT_EQ(grid->colAlignment(col), Qt::AlignLeft | Qt::AlignVCenter) << col;
    }
    // Sized to the widest cell: the 12-byte header of the ID column, the name column's
    // "スタッフ" and its header.
    EXPECT_EQ(grid->colWidth(0), 200);
    EXPECT_EQ(grid->colWidth(1), 12 * 120 + 100);
    EXPECT_EQ(grid->colWidth(3), 10 * 120 + 100);
    EXPECT_EQ(queriesTo("usersel.php"), QStringList{"CID=VQR1000000001&USERID=100001"});

    chooseRow(list, 3);
    click(list, "cmdUpd");
    QWidget* edit = shown("frmUserEach");
    ASSERT_TRUE(edit);
    EXPECT_FALSE(shownWindow("frmUser"));
    EXPECT_EQ(edit->windowTitle(), "ユーザー更新");
    EXPECT_FALSE(edit->windowFlags().testFlag(Qt::WindowCloseButtonHint));
    EXPECT_EQ(gEditUserId, "100003");
    EXPECT_EQ(control<QLineEdit>(edit, "txtUID")->text(), "100003");
    EXPECT_EQ(control<QLineEdit>(edit, "txtUNM")->text(), "ゲスト");
    // The password field holds the password without showing it.
    const auto* password = control<QLineEdit>(edit, "txtUPW");
    EXPECT_EQ(password->echoMode(), QLineEdit::Password);
    EXPECT_EQ(password->text(), "0000");
    EXPECT_NE(password->displayText(), "0000");
    EXPECT_EQ(control<QLabel>(edit, "Label1_1")->text(), "パスワード：");

    // Back to the list, which is fetched again.
    click(edit, "cmdCan");
    ASSERT_TRUE(shown("frmUser"));
    EXPECT_EQ(queriesTo("usersel.php").size(), 2);
    EXPECT_TRUE(script.boxes.isEmpty()) << script.texts().join('|').toStdString();
}

TEST_F(UserAdminTest, ListDocumentEdgeCases) {
    // Twelve users without names: every row shows, each name empty; nine faults are shown one
    // by one and the other three counted in one more box.
    QByteArray nameless;
    QStringList namelessRows = {"ユーザーＩＤ,パスワード,ユーザー名"};
    for (int i = 0; i < 12; ++i) {
        const QByteArray id = QByteArray::number(200001 + i);
        nameless += "<USERTBL><UID>" + id + "</UID><UPW>1234</UPW></USERTBL>";
        namelessRows.append(QString::fromLatin1(id) + ",****,");
    }
    const struct {
        const char* name;
        QByteArray users; // the rows inside the first child of the document element
        QStringList rows;
        int faults;
    } cases[] = {
        {"twelve rows without their names", nameless, namelessRows, 10},
        {"no users", "", {"ユーザーＩＤ,パスワード,ユーザー名"}, 0},
        {"a row without its name",
         "<USERTBL><UID>012345</UID><UPW>0007</UPW></USERTBL>"
         "<USERTBL><UID>100001</UID><UPW>1234</UPW><UNAME>管理者</UNAME></USERTBL>",
         {"ユーザーＩＤ,パスワード,ユーザー名", "012345,****,", "100001,****,管理者"},
         1},
    };
    logIn(QStringLiteral("100001"), QStringLiteral("1234"));
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        script.boxes.clear();
        demo->setFault(kUserListPath, {QByteArray("<?xml version=\"1.0\" encoding=\"Shift_JIS\"?>"
                                                  "<INETINF30><USERINF>") +
                                       c.users + "</USERINF></INETINF30>"});
        QWidget* list = screens::switchTo(screens::name::frmUser, nullptr);
        EXPECT_EQ(gridRows(list), c.rows);
        ASSERT_EQ(script.boxes.size(), c.faults) << script.texts().join('|').toStdString();
        if (c.faults > servicedoc::ShownFaults::kShown) {
            EXPECT_EQ(script.boxes.back().text, "ほかに 3 件の誤りがあります。");
        }
        script.boxes.clear();
        // Nothing is chosen, so the edit button asks for a user.
        click(list, "cmdUpd");
        ASSERT_EQ(script.boxes.size(), 1);
        EXPECT_EQ(script.boxes[0].text, kChooseUser);
        EXPECT_EQ(script.boxes[0].icon, dialogs::Icon::None);
        EXPECT_EQ(script.boxes[0].title, "Kanshiro");
        EXPECT_FALSE(shownWindow("frmUserEach"));
        delete list;
    }
}

TEST(UserEditDigits, OnlyAsciiDigitsOfTheLengthAsked) {
    const struct {
        const char* text;
        int length;
        bool digits;
    } cases[] = {
        {"", 0, true},        {"", 6, false},
        {"0123", 0, true},    {"012345", 6, true},
        {"01234", 6, false},  {"0123456", 6, false},
        {"01a345", 6, false}, {"０１２３４５", 6, false},
        {" 12345", 6, false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(IsDigits(QString::fromUtf8(c.text), c.length), c.digits)
            << c.text << " " << c.length;
    }
}

// The edit screen's checks, as a person types: the first failure is the one shown, and nothing
// is sent until every check passes (then the question comes, answered No here).
TEST_F(UserAdminTest, EditChecksRunInOrderAndStopAtTheFirstFailure) {
    const QString idRule = QStringLiteral("ユーザーＩＤは６桁の数字です。");
    const QString passwordRule = QStringLiteral("パスワードは４桁の数字です。");
    const struct {
        const char* id;
        const char* password;
        const char* name;
        QString shown;
    } cases[] = {
        // Empty fields first, whatever else is wrong.
        {"", "", "", QStringLiteral("ユーザーＩＤが未入力です。")},
        {"  ", "1", "<", QStringLiteral("ユーザーＩＤが未入力です。")},
        {"12", "", "<", QStringLiteral("パスワードが未入力です。")},
        {"12", "1", "   ", QStringLiteral("ユーザー名が未入力です。")},
        // Then the digits: six for the ID, four for the password.
        {"012345", "0000", "山田", kConfirm},
        {"01234", "0000", "山田", idRule},
        {"0123456", "0000", "山田", idRule},
        {"01a345", "0000", "山田", idRule},
        {"０１２３４５", "0000", "山田", idRule},
        {"012345 ", "0000", "山田", idRule},
        {"012345", "0012", "山田", kConfirm},
        {"012345", "123", "山田", passwordRule},
        {"012345", "12345", "山田", passwordRule},
        {"01234", "123", "<", idRule},
        {"012345", "123", "<", passwordRule},
        // Then the name rule with its limit of 25 characters.
        {"012345", "0000", "山田<", QStringLiteral("名称に<が含まれています。")},
        {"012345", "0000", "ａａａａａａａａａａａａａａａａａａａａａａａａａ", kConfirm},
        {"012345", "0000", "ａａａａａａａａａａａａａａａａａａａａａａａａａａ",
         QStringLiteral("名称は25文字以内にしてください。")},
    };
    gEditUserId = QStringLiteral("100003");
    QWidget* edit = screens::switchTo(screens::name::frmUserEach, nullptr);
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.id) + "/" + c.password + "/" + c.name);
        script.boxes.clear();
        script.answerNext(dialogs::Answer::No);
        fill(edit, QString::fromUtf8(c.id), QString::fromUtf8(c.password),
             QString::fromUtf8(c.name));
        click(edit, "cmdGo");
        ASSERT_EQ(script.boxes.size(), 1) << script.texts().join('|').toStdString();
        EXPECT_EQ(script.boxes[0].text, c.shown);
        EXPECT_EQ(script.boxes[0].title, "Kanshiro");
        if (c.shown == kConfirm) {
            EXPECT_EQ(script.boxes[0].buttons, dialogs::Buttons::YesNo);
            EXPECT_EQ(script.boxes[0].icon, dialogs::Icon::None);
        } else {
            script.answers.clear();
            EXPECT_EQ(script.boxes[0].icon, dialogs::Icon::Critical);
        }
        EXPECT_EQ(control<QLineEdit>(edit, "txtUID")->text(), QString::fromUtf8(c.id));
    }
    EXPECT_TRUE(queriesTo("userupd.php").isEmpty());
    EXPECT_EQ(storedUsers()[2], "100003,0000,ゲスト,3,0");
}

// The guest gets a new name and password from the administrator, and logs in with them.
TEST_F(UserAdminTest, UpdateSendsTheTypedValuesAndTheListShowsTheChange) {
    logIn(QStringLiteral("100001"), QStringLiteral("1234"));
    QWidget* edit = editRow(3);
    ASSERT_TRUE(edit);
    typeInto(edit, "txtUPW", QStringLiteral("0042"));
    typeInto(edit, "txtUNM", QStringLiteral(" 山田 & 花子 "));
    script.answerNext(dialogs::Answer::Yes);
    click(edit, "cmdGo");
    EXPECT_EQ(script.texts(), (QStringList{kConfirm, kDone}));
    EXPECT_EQ(script.boxes.value(1).icon, dialogs::Icon::Information);
    // The ID stays (the same before and after), the ID and password as typed, the trimmed name
    // encoded.
    EXPECT_EQ(queriesTo("userupd.php"),
              QStringList{"CID=VQR1000000001&USERID=100001&UIDB=100003&UIDA=100003&UPW=0042&"
                          "UNM=%E5%B1%B1%E7%94%B0%20%26%20%E8%8A%B1%E5%AD%90"});
    EXPECT_EQ(storedUsers()[2], "100003,0042,山田 & 花子,3,0");
    // Back on the list, fetched again from the service.
    QWidget* list = shown("frmUser");
    ASSERT_TRUE(list);
    EXPECT_FALSE(shownWindow("frmUserEach"));
    EXPECT_EQ(queriesTo("usersel.php").size(), 2);
    EXPECT_EQ(gridRows(list).value(3), "100003,****,山田 & 花子");
    EXPECT_EQ(gUserId, "100001"); // the administrator goes on as before

    // The guest logs in with the new password.
    logIn(QStringLiteral("100003"), QStringLiteral("0042"));
}

TEST_F(UserAdminTest, IdChangeTakesTheLayoutAlong) {
    logIn(QStringLiteral("100001"), QStringLiteral("1234"));
    QWidget* edit = editRow(3);
    ASSERT_TRUE(edit);
    typeInto(edit, "txtUID", QStringLiteral("012345"));
    script.answerNext(dialogs::Answer::Yes);
    click(edit, "cmdGo");
    EXPECT_EQ(script.texts(), (QStringList{kConfirm, kDone}));
    EXPECT_EQ(queriesTo("userupd.php").value(0),
              "CID=VQR1000000001&USERID=100001&UIDB=100003&UIDA=012345&UPW=0000&"
              "UNM=%E3%82%B2%E3%82%B9%E3%83%88");
    EXPECT_EQ(storedUsers(), (QStringList{"012345,0000,ゲスト,3,0", "100001,1234,管理者,0,1",
                                          "100002,5678,スタッフ,0,0"}));

    logIn(QStringLiteral("012345"), QStringLiteral("0000"));
    ASSERT_EQ(gSelTable.size(), 1);
    EXPECT_EQ(gSelTable[0].SELCAMID, "C016");
    EXPECT_EQ(gSelTable[0].SELPOS, 0);
}

TEST_F(UserAdminTest, RefusedUpdateStaysWithTheEnteredValues) {
    logIn(QStringLiteral("100001"), QStringLiteral("1234"));
    QWidget* edit = editRow(3);
    ASSERT_TRUE(edit);
    fill(edit, QStringLiteral("100002"), QStringLiteral("9999"), QStringLiteral("別名"));
    script.answerNext(dialogs::Answer::Yes);
    click(edit, "cmdGo");
    // The service's reason, without its "NO".
    EXPECT_EQ(script.texts(),
              (QStringList{kConfirm, QStringLiteral("そのユーザＩＤは既に使用されています。")}));
    EXPECT_EQ(script.boxes.value(1).icon, dialogs::Icon::Critical);
    EXPECT_EQ(shown("frmUserEach"), edit);
    EXPECT_EQ(control<QLineEdit>(edit, "txtUID")->text(), "100002");
    EXPECT_EQ(control<QLineEdit>(edit, "txtUPW")->text(), "9999");
    EXPECT_EQ(control<QLineEdit>(edit, "txtUNM")->text(), "別名");
    EXPECT_EQ(storedUsers()[2], "100003,0000,ゲスト,3,0");
}

// A member of staff is refused by the service, for the list and for an update alike.
TEST_F(UserAdminTest, OnlyAnAdministratorIsServed) {
    logIn(QStringLiteral("100002"), QStringLiteral("5678"));
    QWidget* list = screens::switchTo(screens::name::frmUser, nullptr);
    const QString noRights = QStringLiteral("ユーザ管理の権限がありません。");
    EXPECT_EQ(script.texts(), (QStringList{noRights, QStringLiteral("ユーザー情報取り込み失敗")}));
    EXPECT_EQ(script.boxes.value(1).icon, dialogs::Icon::Critical);
    EXPECT_FALSE(QFileInfo::exists(demo->dataDir() + "/xml/VQR1000000001/100002_NO30.xml"));
    // Nothing of an earlier list stays: the grid holds its header alone.
    EXPECT_EQ(gridRows(list), QStringList({"ユーザーＩＤ,パスワード,ユーザー名"}));
    EXPECT_TRUE(gUsers.isEmpty());

    script.boxes.clear();
    gEditUserId = QStringLiteral("100003");
    QWidget* edit = screens::switchTo(screens::name::frmUserEach, list);
    fill(edit, QStringLiteral("100003"), QStringLiteral("1111"), QStringLiteral("ゲスト"));
    script.answerNext(dialogs::Answer::Yes);
    click(edit, "cmdGo");
    EXPECT_EQ(script.texts(), (QStringList{kConfirm, noRights}));
    EXPECT_EQ(shown("frmUserEach"), edit);
    EXPECT_EQ(storedUsers()[2], "100003,0000,ゲスト,3,0");
}

// An administrator who changes their own entry goes on under the new ID and password.
TEST_F(UserAdminTest, OwnChangeKeepsTheSessionWorking) {
    logIn(QStringLiteral("100001"), QStringLiteral("1234"));
    QWidget* edit = editRow(1);
    ASSERT_TRUE(edit);
    typeInto(edit, "txtUID", QStringLiteral("200001"));
    typeInto(edit, "txtUPW", QStringLiteral("4321"));
    script.answerNext(dialogs::Answer::Yes);
    click(edit, "cmdGo");
    EXPECT_EQ(script.texts(), (QStringList{kConfirm, kDone}));
    EXPECT_EQ(gUserId, "200001");
    EXPECT_EQ(gPassword, "4321");
    QWidget* list = shown("frmUser");
    ASSERT_TRUE(list);
    EXPECT_EQ(queriesTo("usersel.php").value(1), "CID=VQR1000000001&USERID=200001");
    EXPECT_EQ(gridRows(list).value(3), "200001,****,管理者");
}

TEST_F(UserAdminTest, CloseGoesBackToTheLiveScreenOfTheLayout) {
    const struct {
        qint16 viewMode;
        const char* screen;
    } cases[] = {
        {1, "frmLive"}, {4, "frmLive4"}, {9, "frmLive9"}, {16, "frmLive16"}, {0, "frmLive16"}};
    logIn(QStringLiteral("100001"), QStringLiteral("1234"));
    for (const auto& c : cases) {
        SCOPED_TRACE(c.screen);
        gViewMode = c.viewMode;
        gCurRecCam = 2;
        QWidget* list = screens::switchTo(screens::name::frmUser, nullptr);
        click(list, "cmdCan");
        QWidget* live = shown(c.screen);
        EXPECT_FALSE(shownWindow("frmUser"));
        EXPECT_EQ(gCurRecCam, 0);
        delete live;
    }
    EXPECT_TRUE(script.boxes.isEmpty()) << script.texts().join('|').toStdString();
}

} // namespace
