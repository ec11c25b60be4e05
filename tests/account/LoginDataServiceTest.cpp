/*
 * Runs the login loading against the demo service. One test logs in through the service's login
 * script, lets LoadLoginData fetch the user's document and compares the session globals with the
 * demo database through SQL. Other tests use demo faults to delay, replace or fail the document at
 * its path /xml/<company>/<user>_NO1.xml. They check that gBusy is held during the wait, that each
 * failure returns false without a box and with gStores empty, and that a document full of faults
 * shows ten boxes at most and fails.
 */
#include "AccountFixtures.h"
#include "DemoServiceSuite.h"
#include "account/CameraLists.h"
#include "account/SessionModel.h"
#include "account/ShownFaults.h"
#include "core/RequestChannel.h"
#include "core/ServiceAddresses.h"
#include "core/Settings.h"
#include "platform/base/HttpTransfer.h"

#include <QTimer>
#include <algorithm>
#include <gtest/gtest.h>

namespace {

using testsupport::DemoFault;

// Used both as gCid and as the company part of each document path the faults are set on.
const QString kCompany = QStringLiteral("VQR1000000001");

// Takes its list by value and sorts the copy, so the comparisons ignore row order.
QStringList sorted(QStringList list) {
    list.sort();
    return list;
}

// The first column of each row of a query.
QStringList column(const QList<QStringList>& rows) {
    QStringList values;
    for (const QStringList& row : rows) {
        // value(0) gives an empty string for a row with no columns rather than failing.
        values.append(row.value(0));
    }
    return values;
}

class LoginDataService : public testsupport::DemoServiceSuite {
protected:
    void SetUp() override {
        DemoServiceSuite::SetUp();
        // When the base setup failed fatally, the demo service is not usable, so nothing more is
        // set.
        if (HasFatalFailure()) {
            return;
        }
        gCid = kCompany;
    }

    // Logs in through the service's login script, as the login screen does.
    void logIn(const QString& userId, const QString& password) {
        // The login URL is built from these globals, so they are set before the request. The
        // ASSERT in this void helper makes callers wrap it in ASSERT_NO_FATAL_FAILURE.
        gUserId = userId;
        gPassword = password;
        HttpTransfer inet;
        ASSERT_TRUE(SendRequest(inet, service::loginUrl(gCid, gUserId, gPassword)));
    }

    // The first column of the first row, or an empty string when the query returns no rows.
    QString one(const QString& sql) const { return demo->query(sql).value(0).value(0); }

    dialogs::Script script;
};

TEST_F(LoginDataService, LoadsTheSeededAccountAfterALogin) {
    ASSERT_NO_FATAL_FAILURE(logIn(QStringLiteral("100001"), QStringLiteral("1234")));
    // "NO1" is the document's name part, so the fetch goes to /xml/VQR1000000001/100001_NO1.xml.
    ASSERT_TRUE(LoadLoginData(QStringLiteral("NO1")));
    BuildCameraLists();
    EXPECT_TRUE(script.boxes.isEmpty()) << script.texts().join('\n').toStdString();
    // gBusy is cleared again once the load has returned.
    EXPECT_FALSE(gBusy);

    // The model's integers are compared as text, since the query returns strings.
    EXPECT_EQ(QString::number(gRecUmu), one("SELECT recumu FROM company"));
    EXPECT_EQ(QString::number(gKengen), one("SELECT kengen FROM users WHERE userid = '100001'"));
    EXPECT_EQ(QString::number(gSpFlg), one("SELECT spflg FROM users WHERE userid = '100001'"));

    // Every camera once, each in its own store, with its storage size (some above 32767).
    QStringList cameras;
    QStringList storeNames;
    for (const StoreEntry& store : gStores) {
        storeNames.append(store.USERBNM);
        for (const CameraEntry& camera : store.Cams) {
            cameras.append(QStringLiteral("%1 %2 %3")
                               .arg(camera.USERCAMID, store.USERBID)
                               .arg(camera.USERRECSTRGSIZE));
        }
    }
    EXPECT_EQ(sorted(cameras),
              sorted(column(
                  demo->query("SELECT camid || ' ' || bid || ' ' || recstrgsize FROM cameras"))));
    EXPECT_EQ(sorted(storeNames), sorted(column(demo->query("SELECT bnm FROM stores"))));
    // One flat entry per camera of every store, so the lists skip none and repeat none.
    EXPECT_EQ(gCamId.size(), cameras.size());

    // The presets of the first camera, by slot.
    const QList<QStringList> presets =
        demo->query("SELECT slot, preno, prenm FROM presets WHERE camid = 'C001' ORDER BY slot");
    ASSERT_FALSE(presets.isEmpty());
    const auto first = std::find(gCamId.values().cbegin(), gCamId.values().cend(), "C001");
    ASSERT_NE(first, gCamId.values().cend());
    // Turns the 0-based position of "C001" in the values into a one-based list number. For
    // example, position 0 gives n = 1.
    const qsizetype n = first - gCamId.values().cbegin() + 1;
    const CameraEntry& camera = gStores[gCamStore[n]].Cams[gCamIdx[n]];
    for (const QStringList& preset : presets) {
        // The slot number from the database indexes Presets directly, so the slots are one-based.
        const int slot = preset[0].toInt();
        EXPECT_EQ(QString::number(camera.Presets[slot].PRENO), preset[1]);
        EXPECT_EQ(camera.Presets[slot].PRENM, preset[2]);
    }

    // The user's layout.
    QStringList layout;
    for (const SelEntry& selection : gSelTable) {
        layout.append(QStringLiteral("%1 %2 %3")
                          .arg(selection.SELPAGE)
                          .arg(selection.SELPOS)
                          .arg(selection.SELCAMID));
    }
    EXPECT_EQ(sorted(layout),
              sorted(column(demo->query("SELECT page || ' ' || pos || ' ' || camid FROM "
                                        "selections WHERE userid = '100001'"))));
}

// The document is fetched while the user interface runs; commands meanwhile meet gBusy.
TEST_F(LoginDataService, DocumentWaitHoldsTheBusyFlag) {
    // The user is never logged in here; the fault itself supplies the document at this user's
    // path.
    gUserId = QStringLiteral("100002");
    DemoFault slow;
    slow.body = accounttest::fixture("login_stores_aabb.xml");
    slow.raw = true;
    // The delay keeps the reply pending, so the event loop runs while LoadLoginData waits.
    slow.delayMs = 500;
    demo->setFault(QStringLiteral("/xml/%1/100002_NO1.xml").arg(kCompany), slow);
    QObject context;
    bool busyDuringWait = false;
    // A zero-delay single shot fires only once the event loop runs, which here is during the wait.
    // Tying it to context means the timer goes away with the test.
    QTimer::singleShot(0, &context, [&] { busyDuringWait = gBusy; });
    EXPECT_TRUE(LoadLoginData(QStringLiteral("NO1")));
    EXPECT_TRUE(busyDuringWait);
    EXPECT_FALSE(gBusy);
}

struct FailedLoad {
    const char* name;
    bool refused;     // nothing listens at the server's address
    // With 0, no fault is set, so "missing document" gets whatever the service answers for a user
    // without a document.
    int status;       // the answer for the document, 0 for the service's own
    const char* body; // with status
};

const FailedLoad kFailedLoads[] = {
    {"missing document", false, 0, ""},
    {"refused connection", true, 0, ""},
    {"server error", false, 500, "NO"},
    {"not well-formed", false, 200, "<?xml version=\"1.0\"?><INETINF1><COMPANY></INETINF1>"},
};

TEST_F(LoginDataService, FailedLoadIsFalseWithoutAMessageAndLeavesNoModel) {
    gUserId = QStringLiteral("nobody"); // never logged in: the service has no document
    const QString path = QStringLiteral("/xml/%1/nobody_NO1.xml").arg(kCompany);
    for (const FailedLoad& c : kFailedLoads) {
        SCOPED_TRACE(c.name);
        // A good document is loaded first, so each case starts from a filled model. The checks
        // then show that the failing load emptied it.
        ASSERT_TRUE(LoadLoginDocument(accounttest::fixture("login_stores_aabb.xml"),
                                      accounttest::kShowFaults));
        // This drops the previous case's fault, so one case cannot answer for the next.
        demo->clearFaults();
        if (c.status != 0) {
            DemoFault fault;
            fault.status = c.status;
            fault.body = c.body;
            demo->setFault(path, fault);
        }
        // A refused case points gServerHome at an address where nothing listens; every other case
        // uses the demo service.
        gServerHome = c.refused ? testsupport::refusedBaseUrl() : demo->baseUrl();
        EXPECT_FALSE(LoadLoginData(QStringLiteral("NO1")));
        EXPECT_TRUE(script.boxes.isEmpty()) << script.texts().join('\n').toStdString();
        EXPECT_TRUE(gStores.isEmpty());
        EXPECT_FALSE(gBusy);
    }
}

// A document whose every camera row is empty raises 28 faults a row (12 values and 8 presets
// of two values each). The user sees the first few and one box that counts the rest, and the
// load fails: with 1,000 such rows that is 10 boxes instead of 28,000.
QByteArray emptyCameraRows(int rows) {
    // The company part C carries every value it needs, and the list L holds the given number of
    // empty <M/> rows.
    return "<?xml version=\"1.0\" encoding=\"Shift_JIS\"?><R><C><COMPANYNM>c</COMPANYNM>"
           "<RECUMU>0</RECUMU><RECSIZE>0</RECSIZE><KENGEN>0</KENGEN><SPFLG>0</SPFLG><BID>b</BID>"
           "</C><L>" +
           QByteArray("<M/>").repeated(rows) + "</L></R>";
}

void expectBoundedFaults(const dialogs::Script& script, int rows) {
    // Ten boxes: nine faults shown one by one, then one box that counts the rest.
    ASSERT_EQ(script.boxes.size(), 10);
    for (int i = 0; i < 9; ++i) {
        EXPECT_TRUE(script.boxes[i].text.startsWith(QStringLiteral("エラー発生\r\n5 ")));
    }
    EXPECT_EQ(script.boxes[9].text,
              QStringLiteral("データに誤りが多いため読み込みを中止しました。\r\n"
                             "ほかに %1 件の誤りがあります。")
                  .arg(rows * 28 - 9));
    // The counting box is the one shown as Critical.
    EXPECT_EQ(script.boxes[9].icon, dialogs::Icon::Critical);
    EXPECT_TRUE(gStores.isEmpty());
}

TEST_F(LoginDataService, ADocumentFullOfFaultsShowsABoundedNumberOfBoxesAndFails) {
    gUserId = QStringLiteral("100001");
    DemoFault document;
    document.body = emptyCameraRows(1);
    demo->setFault(QStringLiteral("/xml/%1/100001_NO1.xml").arg(kCompany), document);
    EXPECT_FALSE(LoadLoginData(QStringLiteral("NO1")));
    expectBoundedFaults(script, 1);
}

TEST(LoginDocumentFaults, AThousandBrokenRowsShowTenBoxes) {
    dialogs::Script script;
    servicedoc::ShownFaults faults;
    // The reporter of the ShownFaults collects the faults of this load; finish() reports false for
    // this document.
    LoadLoginDocument(emptyCameraRows(1000), faults.reporter());
    EXPECT_FALSE(faults.finish());
    ClearAccountModel(); // as the login load does when the faults end it
    expectBoundedFaults(script, 1000);
}

} // namespace
