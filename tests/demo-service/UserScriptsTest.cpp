/*
 * Drives the demo service's user list script (usersel) and user update script (userupd) over HTTP,
 * then checks the replies along with the database rows and data files behind them. The UserScripts
 * fixture shares one DemoService across the whole suite. Each test logs in, calls the scripts
 * through the login, list, fetchList and update helpers, and reads state back through the
 * service's SQL query and data folder. TearDown then drops everything the test added and resets
 * the seeded users. Tests that need their own lifetime option or data folder start a private
 * service instead. The last test opens SQLite files directly to check how a database without a
 * version is set aside at start.
 */
#include "DemoHttp.h"
#include "DemoService.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>
#include <memory>
#include <pugixml.hpp>
#include <sqlite3.h>

using namespace demohttp;
using testsupport::DemoService;

namespace {

// The company the service is seeded with; TearDown deletes every other company and its users.
// otherCid only ever names a company a test inserts itself.
const QString demoCid = "VQR1000000001";
const QString otherCid = "VQR1000000002";

// Refusal replies, compared whole. Each begins with NO, while a success reply is exactly OK.
const QString unknownUser = "NO会社ＩＤまたはユーザＩＤが違います。";
const QString noRights = "NOユーザ管理の権限がありません。";
const QString notLoggedIn = "NOログインしていません。ログインし直してください。";
const QString wrongAccount = "NO会社ＩＤ、ユーザＩＤまたはパスワードが違います。";

// A user as the list shows it: UID, UPW, UNAME.
using ListedUser = QStringList;

// Kept in UID order, which is the order the list's rows come in, so a fetched list can be compared
// to this directly. TearDown writes these passwords and names back after each test.
const QList<ListedUser> seedUsers = {
    {"100001", "1234", "管理者"}, {"100002", "5678", "スタッフ"}, {"100003", "0000", "ゲスト"}};

// Takes the base URL rather than the fixture's service so tests running a private service can log
// in too. The reply body is Shift_JIS and is decoded before comparing.
QString loginAt(const QString& base, const QString& cid, const QString& userid,
                const QString& password) {
    return fromShiftJis(get(base, loginTarget(cid, userid, password)).body);
}

// Only asks the service to build the list; the reply is just the OK or NO text. The list itself is
// read separately from listPath.
QString listAt(const QString& base, const QString& cid, const QString& userid) {
    return fromShiftJis(
        get(base, "/main/usersel.php?CID=" + encoded(cid) + "&USERID=" + encoded(userid)).body);
}

// For example, cid VQR1000000001 and userid 100001 give /xml/VQR1000000001/100001_NO30.xml.
std::string listPath(const QString& cid, const QString& userid) {
    return "/xml/" + cid.toStdString() + "/" + userid.toStdString() + "_NO30.xml";
}

// The users of a fetched list, or a failure when it is not the Shift_JIS document the client
// reads.
QList<ListedUser> listedUsers(const Reply& reply) {
    QList<ListedUser> users;
    // The declaration is checked on the decoded text. pugixml is then given that text as UTF-8
    // rather than the raw Shift_JIS bytes.
    const QString text = fromShiftJis(reply.body);
    EXPECT_TRUE(text.startsWith(R"(<?xml version="1.0" encoding="Shift_JIS"?>)"));
    const QByteArray utf8 = text.toUtf8();
    pugi::xml_document document;
    EXPECT_TRUE(document.load_buffer(utf8.constData(), utf8.size()));
    // Rows are the children of the root element's first child. A missing UID, UPW or UNAME element
    // reads as an empty string. A failed parse yields no rows and so an empty list, on top of the
    // EXPECT failure.
    for (const pugi::xml_node row : document.document_element().first_child().children()) {
        users.append({QString::fromUtf8(row.child_value("UID")),
                      QString::fromUtf8(row.child_value("UPW")),
                      QString::fromUtf8(row.child_value("UNAME"))});
    }
    return users;
}

// Every user list below the data folder.
QStringList listFiles(const QString& dataDir) {
    QStringList files;
    // Searches every subfolder, since lists sit in a folder per company.
    QDirIterator found(dataDir, QDir::Files, QDirIterator::Subdirectories);
    while (found.hasNext()) {
        const QString path = found.next();
        // A substring match, so temporary names such as 100001_NO30.xml.tmp0 are counted as list
        // files too.
        if (path.contains("_NO30.xml")) {
            files.append(path);
        }
    }
    return files;
}

// One service for the suite; each test adds the users it needs under IDs of its own (a login is
// remembered for the service's whole run) and leaves the demo users as seeded.
class UserScripts : public testing::Test {
protected:
    // Started once for the suite and deleted in TearDownTestSuite. The pointer is reset so nothing
    // can reach a deleted service.
    static void SetUpTestSuite() { service = new DemoService({"--no-ftp"}); }
    static void TearDownTestSuite() {
        delete service;
        service = nullptr;
    }
    // Stops each test at once if the shared service never came up.
    void SetUp() override { ASSERT_TRUE(service->isReady()); }
    // Removes any user that is not one of the three seeded IDs or sits outside demoCid, then
    // selections of non-seeded IDs, then every other company. It finally rewrites each seeded
    // user's pwd and name from seedUsers, undoing updates. kengen and spflg are not reset.
    void TearDown() override {
        service->execute("DELETE FROM users WHERE userid NOT IN ('100001', '100002', '100003') "
                         "OR cid <> '" +
                         demoCid + "'");
        service->execute("DELETE FROM selections WHERE userid NOT IN "
                         "('100001', '100002', '100003')");
        service->execute("DELETE FROM company WHERE cid <> '" + demoCid + "'");
        for (const ListedUser& user : seedUsers) {
            service->execute("UPDATE users SET pwd = '" + user[1] + "', name = '" + user[2] +
                             "' WHERE userid = '" + user[0] + "'");
        }
    }

    static QString login(const QString& userid, const QString& password,
                         const QString& cid = demoCid) {
        // cid defaults to demoCid for all of these helpers.
        return loginAt(service->baseUrl(), cid, userid, password);
    }
    static QString list(const QString& userid, const QString& cid = demoCid) {
        return listAt(service->baseUrl(), cid, userid);
    }
    // Returns the raw Reply so tests can tell a served list (200) from one already gone (404).
    static Reply fetchList(const QString& userid, const QString& cid = demoCid) {
        return get(*service, listPath(cid, userid));
    }
    // Sends the caller, the old ID (UIDB), the new ID (UIDA), the password and the name. Every
    // value is percent-encoded so names with &, +, # or % arrive intact.
    static QString update(const QString& caller, const QString& uidb, const QString& uida,
                          const QString& upw, const QString& unm) {
        return fromShiftJis(get(*service, "/main/userupd.php?CID=" + encoded(demoCid) +
                                              "&USERID=" + encoded(caller) +
                                              "&UIDB=" + encoded(uidb) + "&UIDA=" + encoded(uida) +
                                              "&UPW=" + encoded(upw) + "&UNM=" + encoded(unm))
                                .body);
    }
    // Every added user is named 追加. The strings fill %1 to %3, then kengen fills %4 and spflg
    // fills %5. For example, addUser("100011", "1111", 1) inserts kengen 0 and spflg 1, the flag
    // these tests give an administrator.
    static void addUser(const QString& userid, const QString& password, int spflg, int kengen = 0,
                        const QString& cid = demoCid) {
        service->execute(QString("INSERT INTO users (cid, userid, pwd, name, kengen, spflg) "
                                 "VALUES ('%1', '%2', '%3', '追加', %4, %5)")
                             .arg(cid, userid, password)
                             .arg(kengen)
                             .arg(spflg));
    }
    // Every user of every company with all its columns.
    static QList<QStringList> users() {
        // Sorted so two snapshots compare equal only when every row and column matches.
        return service->query(
            "SELECT cid, userid, pwd, name, kengen, spflg FROM users ORDER BY cid, userid");
    }
    static QList<QStringList> layoutOf(const QString& userid) {
        // Sorted by page and pos so a layout moved to another ID compares equal to the original.
        return service->query("SELECT page, pos, camid FROM selections WHERE userid = '" + userid +
                              "' ORDER BY page, pos");
    }

    static DemoService* service;
};

// Set by SetUpTestSuite, null outside the suite's run.
DemoService* UserScripts::service = nullptr;

// --- usersel --------------------------------------------------------------------------------

TEST_F(UserScripts, ListsTheCompanyForALoggedInAdministratorOnce) {
    ASSERT_EQ(login("100001", "1234"), "OK");
    ASSERT_EQ(list("100001"), "OK");
    // The list must exist right after usersel answers OK.
    const Reply first = fetchList("100001");
    ASSERT_EQ(first.status, 200);
    EXPECT_EQ(listedUsers(first), seedUsers);
    // The passwords are in it: nothing is left to fetch again.
    EXPECT_EQ(fetchList("100001").status, 404);
    // After the single fetch the file is gone from disk as well, not just hidden from HTTP.
    EXPECT_TRUE(listFiles(service->dataDir()).isEmpty());
}

TEST_F(UserScripts, RefusesTheListToAnyoneButALoggedInAdministrator) {
    // Covers every refusal: an administrator without a login, and a second company whose
    // administrator is logged in but must not see demoCid.
    addUser("100011", "1111", 1); // an administrator who never logs in
    service->execute("INSERT INTO company (cid, name) VALUES ('" + otherCid + "', '他社')");
    addUser("200001", "2222", 1, 0, otherCid);
    ASSERT_EQ(login("100002", "5678"), "OK");
    ASSERT_EQ(login("100003", "0000"), "OK");
    ASSERT_EQ(login("200001", "2222", otherCid), "OK");
    const struct {
        const char* what;
        QString cid;
        QString userid;
        QString reply;
    } cases[] = {
        {"staff", demoCid, "100002", noRights},
        {"guest", demoCid, "100003", noRights},
        {"administrator not logged in", demoCid, "100011", notLoggedIn},
        {"unknown user", demoCid, "999999", unknownUser},
        {"administrator of another company", demoCid, "200001", unknownUser},
        {"unknown company", "VQR1999999999", "100001", unknownUser},
        {"not a file name", demoCid, "..", unknownUser},
    };
    // After each refusal, no list file may have been written anywhere below the data folder.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(list(c.userid, c.cid), c.reply);
        EXPECT_EQ(listFiles(service->dataDir()), QStringList());
    }
    // The other company's administrator sees only that company.
    ASSERT_EQ(list("200001", otherCid), "OK");
    // Its list holds its one user, added with name 追加, and none of the demo company's.
    EXPECT_EQ(listedUsers(fetchList("200001", otherCid)),
              (QList<ListedUser>{{"200001", "2222", "追加"}}));
}

// A private service with a 300 ms list lifetime. The test waits up to 10 s for the file to vanish
// without ever fetching it, then checks that the path answers 404.
TEST(UserList, IsRemovedAfterItsLifetimeWithoutAFetch) {
    DemoService service({"--no-ftp", "--user-list-lifetime-ms", "300"});
    ASSERT_TRUE(service.isReady());
    ASSERT_EQ(loginAt(service.baseUrl(), demoCid, "100001", "1234"), "OK");
    ASSERT_EQ(listAt(service.baseUrl(), demoCid, "100001"), "OK");
    EXPECT_TRUE(QTest::qWaitFor([&] { return listFiles(service.dataDir()).isEmpty(); }, 10000));
    EXPECT_EQ(get(service, listPath(demoCid, "100001")).status, 404);
}

TEST(UserList, IsRemovedWhenTheServiceStops) {
    QTemporaryDir data;
    ASSERT_TRUE(data.isValid());
    // The check runs only after runServiceOn returns, so it sees the folder as the stopped service
    // left it.
    runServiceOn(data.path(), [](const QString& base) {
        ASSERT_EQ(loginAt(base, demoCid, "100001", "1234"), "OK");
        ASSERT_EQ(listAt(base, demoCid, "100001"), "OK");
    });
    EXPECT_EQ(listFiles(data.path()), QStringList());
}

TEST(UserList, LeftFromAnEarlierRunIsRemovedAtStart) {
    QTemporaryDir data;
    ASSERT_TRUE(data.isValid());
    ASSERT_TRUE(QDir(data.path()).mkpath("xml/" + demoCid));
    // Both a finished list and a temporary name are planted. Both match listFiles, which searches
    // for the _NO30.xml substring.
    const QStringList left = {data.filePath("xml/" + demoCid + "/100001_NO30.xml"),
                              data.filePath("xml/" + demoCid + "/100001_NO30.xml.tmp0")};
    for (const QString& path : left) {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("<INETINF30/>");
    }
    // Checked while the service runs, so both files must already be gone at start.
    runServiceOn(data.path(), [&](const QString& base) {
        EXPECT_EQ(listFiles(data.path()), QStringList());
        EXPECT_EQ(get(base, listPath(demoCid, "100001")).status, 404);
    });
}

// --- userupd --------------------------------------------------------------------------------

TEST_F(UserScripts, RefusesAnUpdateAndChangesNothing) {
    // The caller must be a logged-in administrator and the target must exist. The new ID must be
    // exactly six half-width digits and not already taken, including the caller's own. The
    // password must be four half-width digits. The name must be non-blank, at most 25 characters,
    // and free of the listed half- and full-width characters.
    addUser("100021", "1111", 1); // an administrator who never logs in
    ASSERT_EQ(login("100001", "1234"), "OK");
    ASSERT_EQ(login("100002", "5678"), "OK");
    const QString badId = "NOユーザＩＤは半角数字６桁で入力してください。";
    const QString badPassword = "NOパスワードは半角数字４桁で入力してください。";
    const QString emptyName = "NOユーザ名が入力されていません。";
    const QString badName = "NOユーザ名に使用できない文字があります。";
    const struct {
        QString caller;
        QString uidb;
        QString uida;
        QString upw;
        QString unm;
        QString reply;
    } cases[] = {
        {"100002", "100002", "100002", "5678", "名前", noRights},
        {"100021", "100002", "100002", "5678", "名前", notLoggedIn},
        {"999999", "100002", "100002", "5678", "名前", unknownUser},
        {"100001", "999999", "999999", "5678", "名前", "NO変更するユーザが登録されていません。"},
        {"100001", "100002", "100003", "5678", "名前", "NOそのユーザＩＤは既に使用されています。"},
        {"100001", "100002", "100001", "5678", "名前", "NOそのユーザＩＤは既に使用されています。"},
        {"100001", "100002", "10002", "5678", "名前", badId},
        {"100001", "100002", "1000020", "5678", "名前", badId},
        {"100001", "100002", "10000a", "5678", "名前", badId},
        {"100001", "100002", " 10002", "5678", "名前", badId},
        {"100001", "100002", "１０００２０", "5678", "名前", badId},
        {"100001", "100002", "", "5678", "名前", badId},
        {"100001", "100002", "100002", "567", "名前", badPassword},
        {"100001", "100002", "100002", "56789", "名前", badPassword},
        {"100001", "100002", "100002", "56a8", "名前", badPassword},
        {"100001", "100002", "100002", "５６７８", "名前", badPassword},
        {"100001", "100002", "100002", "5678", "", emptyName},
        {"100001", "100002", "100002", "5678", "   ", emptyName},
        {"100001", "100002", "100002", "5678", QString(26, u'名'),
         "NOユーザ名は２５文字以内で入力してください。"},
        {"100001", "100002", "100002", "5678", "a<b", badName},
        {"100001", "100002", "100002", "5678", "a>b", badName},
        {"100001", "100002", "100002", "5678", "a:b", badName},
        {"100001", "100002", "100002", "5678", "a;b", badName},
        {"100001", "100002", "100002", "5678", "a'b", badName},
        {"100001", "100002", "100002", "5678", "a\\b", badName},
        {"100001", "100002", "100002", "5678", "a$b", badName},
        {"100001", "100002", "100002", "5678", "a\"b", badName},
        {"100001", "100002", "100002", "5678", "名：前", badName},
        {"100001", "100002", "100002", "5678", "名；前", badName},
        {"100001", "100002", "100002", "5678", "名’前", badName},
        {"100001", "100002", "100002", "5678", "名￥前", badName},
        {"100001", "100002", "100002", "5678", "名＄前", badName},
        {"100001", "100002", "100002", "5678", "名‘前", badName},
        {"100001", "100002", "100002", "5678", "名“前", badName},
        {"100001", "100002", "100002", "5678", "名”前", badName},
    };
    // Every refusal must leave every user row as it was. The layout of 100002, whose ID several
    // cases try to change, is compared once at the end.
    const auto before = users();
    const auto layoutBefore = layoutOf("100002");
    for (const auto& c : cases) {
        SCOPED_TRACE(
            (c.caller + " " + c.uidb + "->" + c.uida + " " + c.upw + " " + c.unm).toStdString());
        EXPECT_EQ(update(c.caller, c.uidb, c.uida, c.upw, c.unm), c.reply);
        EXPECT_EQ(users(), before);
    }
    EXPECT_EQ(layoutOf("100002"), layoutBefore);
}

TEST_F(UserScripts, StoresANameExactlyAsSent) {
    ASSERT_EQ(login("100001", "1234"), "OK");
    // The fourth name is 27 characters long (25 plus a space at each end) and is accepted. The
    // length limit therefore does not count those spaces, while the name is still stored with
    // them.
    const QString names[] = {"新しい名前", "山田 & 田中", " 前後に空白 ",
                             " " + QString(25, u'名') + " ", "a+b=c#d%e"};
    for (const QString& name : names) {
        SCOPED_TRACE(name.toStdString());
        EXPECT_EQ(update("100001", "100002", "100002", "5678", name), "OK");
        EXPECT_EQ(service->query("SELECT pwd, name, kengen, spflg FROM users WHERE userid = "
                                 "'100002'"),
                  (QList<QStringList>{{"5678", name, "0", "0"}}));
        ASSERT_EQ(list("100001"), "OK");
        // Row 1 of the list is 100002, since rows come in UID order. value() gives an empty entry
        // if the list has fewer rows.
        EXPECT_EQ(listedUsers(fetchList("100001")).value(1), (ListedUser{"100002", "5678", name}));
    }
}

TEST_F(UserScripts, ChangesAPasswordForTheNextLogin) {
    ASSERT_EQ(login("100001", "1234"), "OK");
    EXPECT_EQ(update("100001", "100003", "100003", "4321", "ゲスト"), "OK");
    // The old password stops working at once, and the user's kengen of 3 survives the update.
    EXPECT_EQ(login("100003", "0000"), wrongAccount);
    EXPECT_EQ(login("100003", "4321"), "OK");
    EXPECT_EQ(service->query("SELECT kengen, spflg FROM users WHERE userid = '100003'"),
              (QList<QStringList>{{"3", "0"}}));
}

TEST_F(UserScripts, AnIdChangeCarriesTheUserAlong) {
    // Builds a user with state in several places: kengen 3, a copy of 100001's layout, an uploaded
    // file under public/xml, and a logouts row from logging out.
    addUser("100031", "3131", 0, 3);
    service->execute("INSERT INTO selections (cid, userid, page, pos, camid) "
                     "SELECT cid, '100031', page, pos, camid FROM selections "
                     "WHERE userid = '100001'");
    const QString uploadFolder = service->dataDir() + "/public/xml/" + demoCid + "/";
    ASSERT_TRUE(QDir().mkpath(uploadFolder));
    QFile upload(uploadFolder + "100031_NO2.xml");
    ASSERT_TRUE(upload.open(QIODevice::WriteOnly));
    upload.write("<INETINF2/>");
    upload.close();
    ASSERT_EQ(login("100001", "1234"), "OK");
    ASSERT_EQ(login("100031", "3131"), "OK");
    ASSERT_EQ(get(*service, "/main/LogOut.php?CID=" + encoded(demoCid) + "&USERID=100031").body,
              "OK");
    const auto layout = layoutOf("100031");
    ASSERT_FALSE(layout.isEmpty());
    // Counts of tables the update must not touch, compared before and after.
    const QString elsewhere = "SELECT (SELECT count(*) FROM presets), "
                              "(SELECT count(*) FROM timer_bookings), "
                              "(SELECT count(*) FROM weekday_bookings)";
    const auto otherData = service->query(elsewhere);

    EXPECT_EQ(update("100001", "100031", "100032", "3232", "移動先"), "OK");

    EXPECT_EQ(service->query("SELECT userid, pwd, name, kengen, spflg FROM users "
                             "WHERE userid IN ('100031', '100032')"),
              (QList<QStringList>{{"100032", "3232", "移動先", "3", "0"}}));
    EXPECT_EQ(layoutOf("100032"), layout);
    EXPECT_TRUE(layoutOf("100031").isEmpty());
    EXPECT_FALSE(QFile::exists(uploadFolder + "100031_NO2.xml"));
    QFile moved(uploadFolder + "100032_NO2.xml");
    ASSERT_TRUE(moved.open(QIODevice::ReadOnly));
    EXPECT_EQ(moved.readAll(), "<INETINF2/>");
    // The renamed upload is served under the new ID's URL.
    EXPECT_EQ(get(*service, "/xml/" + demoCid.toStdString() + "/100032_NO2.xml").body,
              "<INETINF2/>");
    EXPECT_EQ(service->query(elsewhere), otherData);
    // The logouts record keeps the old ID; it is not moved with the user.
    EXPECT_EQ(service->query("SELECT userid FROM logouts"), (QList<QStringList>{{"100031"}}));
    EXPECT_EQ(login("100031", "3232"), wrongAccount);
    EXPECT_EQ(login("100032", "3232"), "OK");
}

TEST_F(UserScripts, AnAdministratorWhoChangesTheirOwnIdStaysOne) {
    addUser("100041", "4141", 1);
    ASSERT_EQ(login("100041", "4141"), "OK");
    EXPECT_EQ(update("100041", "100041", "100042", "4242", "新管理者"), "OK");
    // spflg stays 1, so the administrator remains an administrator under the new ID.
    EXPECT_EQ(service->query("SELECT kengen, spflg FROM users WHERE userid = '100042'"),
              (QList<QStringList>{{"0", "1"}}));
    // The login goes along with the ID.
    EXPECT_EQ(list("100041"), unknownUser);
    ASSERT_EQ(list("100042"), "OK");
    EXPECT_EQ(fetchList("100042").status, 200);
    EXPECT_EQ(login("100041", "4141"), wrongAccount);
    ASSERT_EQ(login("100042", "4242"), "OK");
    ASSERT_EQ(list("100042"), "OK");
    EXPECT_TRUE(
        listedUsers(fetchList("100042")).contains(ListedUser{"100042", "4242", "新管理者"}));
}

// --- the demo data's version ------------------------------------------------------------------

struct SqliteCloser {
    // Lets unique_ptr close the handle on every return path. This includes a failed open, where
    // SQLite may still have set a handle.
    void operator()(sqlite3* db) const { sqlite3_close(db); }
};

// The user IDs of a database file, in order, joined by spaces.
QString userIds(const QString& file) {
    sqlite3* handle = nullptr;
    // Opened read-only so the check cannot alter the file. If the open or the query fails, the
    // result is an empty string.
    sqlite3_open_v2(QFile::encodeName(file).constData(), &handle, SQLITE_OPEN_READONLY, nullptr);
    const std::unique_ptr<sqlite3, SqliteCloser> db(handle);
    QStringList ids;
    sqlite3_exec(
        handle, "SELECT userid FROM users ORDER BY userid",
        [](void* out, int, char** values, char**) {
            // Called once per row; values[0] is the userid column.
            static_cast<QStringList*>(out)->append(QString::fromUtf8(values[0]));
            return 0;
        },
        &ids, nullptr);
    return ids.join(' ');
}

TEST(DemoData, AnOlderDatabaseIsSetAsideAndSeededAfresh) {
    QTemporaryDir data;
    ASSERT_TRUE(data.isValid());
    // The database is planted with the old schema, IDs admin1, staff1 and guest1, and no version.
    const QString database = data.filePath("demo.sqlite");
    // The demo data as it was before the users had six-digit IDs, without a version.
    ASSERT_TRUE(runSql(database, R"sql(
CREATE TABLE company (cid TEXT PRIMARY KEY, name TEXT NOT NULL DEFAULT '',
    recumu INTEGER NOT NULL DEFAULT 0, recsize INTEGER NOT NULL DEFAULT 0,
    bid TEXT NOT NULL DEFAULT '');
CREATE TABLE users (cid TEXT NOT NULL, userid TEXT NOT NULL, pwd TEXT NOT NULL,
    name TEXT NOT NULL DEFAULT '', kengen INTEGER NOT NULL DEFAULT 0,
    spflg INTEGER NOT NULL DEFAULT 0, PRIMARY KEY (cid, userid));
INSERT INTO company (cid, name) VALUES ('VQR1000000001', 'デモ商事');
INSERT INTO users (cid, userid, pwd, spflg) VALUES ('VQR1000000001', 'admin1', 'admin', 1),
    ('VQR1000000001', 'staff1', 'staff', 0), ('VQR1000000001', 'guest1', 'guest', 0);
)sql"));
    // An earlier copy set aside gives way to the newer one.
    ASSERT_TRUE(runSql(data.filePath("demo.sqlite.old"), "CREATE TABLE older (x);"));

    // The first run must replace demo.sqlite.old with the versioned-out file and seed the
    // six-digit users.
    runServiceOn(data.path(), [&](const QString& base) {
        EXPECT_EQ(loginAt(base, demoCid, "100001", "1234"), "OK");
        EXPECT_EQ(loginAt(base, demoCid, "admin1", "admin"), wrongAccount);
    });
    EXPECT_EQ(userIds(data.filePath("demo.sqlite.old")), "admin1 guest1 staff1");
    EXPECT_EQ(userIds(database), "100001 100002 100003");

    // Data of the current version stays, with its changes.
    ASSERT_TRUE(runSql(database, "UPDATE users SET pwd = '9999' WHERE userid = '100002'"));
    // Second run: the database now has the current version, so the changed password must still
    // work and demo.sqlite.old must stay as it was.
    runServiceOn(data.path(), [&](const QString& base) {
        EXPECT_EQ(loginAt(base, demoCid, "100002", "9999"), "OK");
    });
    EXPECT_EQ(userIds(data.filePath("demo.sqlite.old")), "admin1 guest1 staff1");
}

} // namespace
