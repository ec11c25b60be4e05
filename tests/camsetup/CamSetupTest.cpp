/*
 * Tests the camera selection screen and the camera rename screen against a demo service that the
 * whole suite shares. SetUp clears the service's faults, rewrites the layout rows and camera names
 * with SQL, removes any earlier upload, and copies the service's settings into a fresh program
 * folder. logIn then signs in user 100001 and empties the request record, so each later check sees
 * only what the screen sent. Tests drive the combos, page labels and buttons through small
 * helpers, queue answers to message boxes in script, and check the uploaded XML, the queries sent
 * to the web scripts, the stored rows and the program's globals such as gSelTable and gCamNm.
 */
#include "DemoService.h"
#include "ProgramFolder.h"
#include "ScreenDriver.h"
#include "account/CameraLists.h"
#include "account/SessionModel.h"
#include "camsetup/Registration.h"
#include "camsetup/frmCamSel.h"
#include "core/RequestChannel.h"
#include "core/Settings.h"
#include "core/ViewState.h"
#include "live/Registration.h"
#include "platform/base/Dialogs.h"
#include "platform/base/TextCodec.h"
#include "platform/gui/Grid.h"
#include "screenkit/Screens.h"
#include "session/LoginFlow.h"

#include <QApplication>
#include <QComboBox>
#include <QFile>
#include <QFontInfo>
#include <QFontMetrics>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QTest>
#include <QUrl>
#include <algorithm>
#include <gtest/gtest.h>

namespace {

using testsupport::click;
using testsupport::control;
using testsupport::DemoService;

// Company ID as it appears in the SQL and in the queries; logIn passes it without its first three
// characters ("1000000001").
const QString kCompany = QStringLiteral("VQR1000000001");
const QString kConfirmRegister = QStringLiteral("登録します。\r\nよろしいですか？");
const QString kRegistered = QStringLiteral("登録完了しました。");
const QString kUploadFailed = QStringLiteral("カメラ選択情報XMLUPに失敗ました。");
const QString kConfirmRename = QStringLiteral("変更しますが、よろしいですか？");
const QString kRenamed = QStringLiteral("変更完了しました。");

// Each test starts from this layout of 100001: page 0 with C001 and C003 (named with "&"),
// page 3 with C005 and C009; and C001, C002 and C005 with their seeded names.
const QString kLayoutSql = QStringLiteral(
    "DELETE FROM selections WHERE cid = 'VQR1000000001' AND userid = '100001';"
    "INSERT INTO selections (cid, userid, page, pos, camid) VALUES"
    " ('VQR1000000001', '100001', 0, 0, 'C001'), ('VQR1000000001', '100001', 0, 2, 'C003'),"
    " ('VQR1000000001', '100001', 3, 4, 'C005'), ('VQR1000000001', '100001', 3, 5, 'C009');"
    "UPDATE cameras SET name = '入口' WHERE camid = 'C001';"
    "UPDATE cameras SET name = 'レジ' WHERE camid = 'C002';"
    "UPDATE cameras SET name = '事務所&金庫' WHERE camid = 'C003';"
    "UPDATE cameras SET name = '売場' WHERE camid = 'C005';");

// (page, position, camera ID, camera name) of each layout row.
QStringList layoutOf(const QList<SelEntry>& table) {
    // Rows keep the order of the table, so comparisons check the order as well as the contents,
    // unlike storedLayout, which sorts.
    QStringList rows;
    for (const SelEntry& row : table) {
        // The two-argument arg fills %3 and %4 in a single pass, so a camera name that contains
        // "%" text is not substituted again.
        rows << QStringLiteral("%1,%2,%3,%4")
                    .arg(row.SELPAGE)
                    .arg(row.SELPOS)
                    .arg(row.SELCAMID, row.SELCAMNM);
    }
    return rows;
}

// The demo service is a static pointer shared by every test of the suite; each test gets its own
// program folder and message-box script.
class CamSetupTest : public ::testing::Test {
protected:
    static void TearDownTestSuite() {
        delete demo;
        // Resetting to null lets CameraRenameTest, a separate suite that uses the same static
        // pointer, create a new service in its first SetUp.
        demo = nullptr;
    }

    void SetUp() override {
        if (!demo) {
            // Created lazily, so only the first test of a suite pays for starting the service.
            demo = new DemoService(); // with its FTP server
        }
        ASSERT_TRUE(demo->isReady());
        // Faults and the layout are reset for every test, so a registration or rename in one test
        // never shows up in the next.
        demo->clearFaults();
        demo->execute(kLayoutSql);
        // Removed beforehand so that the checks for whether this file exists reflect only the
        // current test's upload.
        QFile::remove(uploadedFile());
        // QFile::copy does not overwrite, so the assertion also fails if the folder already holds
        // an Inet.ini.
        ASSERT_TRUE(QFile::copy(demo->settingsFile(), folder.filePath(QStringLiteral("Inet.ini"))));
        ReadSettings();
        // The screen prefixes its title with this name; the first test expects
        // "Kanshiroカメラ選択・設定画面".
        gAppName = QStringLiteral("Kanshiro");
        // Both registrations are needed because closing the editor switches to a live screen;
        // TearDown undoes them with unregisterAll.
        registerLiveScreens();
        registerCamSetupScreens();
    }

    void TearDown() override {
        // Deletes every top-level window, so screens left open by one test cannot answer clicks or
        // lookups in the next.
        testsupport::deleteWindows([](const QWidget* window) { return !window->parentWidget(); });
        screens::unregisterAll();
    }

    // Logs 100001 in as the login screen does and clears the request record.
    void logIn() {
        HttpTransfer inet;
        ASSERT_TRUE(LogIn(inet, kCompany.mid(3), QStringLiteral("100001"), QStringLiteral("1234")));
        // Cleared after the login's own requests, so a test can expect requests() to be empty when
        // the screen sent nothing.
        demo->clearRequests();
    }

    static QString uploadedFile() {
        // Where the FTP upload of the registered layout lands in the demo service's data folder.
        return demo->dataDir() + QStringLiteral("/public/xml/VQR1000000001/100001_NO2.xml");
    }
    // Tests expect this file to be gone after every registration, so no copy of the layout stays
    // in the program folder.
    QString localFile() const { return folder.filePath(QStringLiteral("100001_NO2.xml")); }

    // The queries sent to a script of the web server.
    static QStringList queriesTo(const QString& script) {
        return demo->queriesTo(QStringLiteral("/main/") + script);
    }

    QStringList storedLayout() const {
        QStringList rows;
        // Ordered by page and position, so the result does not depend on the order in which the
        // screen wrote its rows.
        for (const QStringList& row : demo->query(
                 QStringLiteral("SELECT page, pos, camid FROM selections WHERE cid = "
                                "'VQR1000000001' AND userid = '100001' ORDER BY page, pos"))) {
            // One string per row, for example "0,0,C003".
            rows << row.join(u',');
        }
        return rows;
    }

    static QWidget* open(screens::Name name) {
        QWidget* screen = screens::switchTo(name, nullptr);
        // EXPECT rather than ASSERT because the helper returns a value; callers assert on the
        // returned pointer themselves.
        EXPECT_NE(screen, nullptr);
        return screen;
    }
    static void choose(QWidget* screen, int position, int camera) {
        // With this data, index n picks camera n (3 gives C003, 16 gives C016); index 0 is the
        // blank entry that empties a position.
        control<QComboBox>(screen, qPrintable(QStringLiteral("cmbCam_%1").arg(position)))
            ->setCurrentIndex(camera);
    }
    static void clickPage(QWidget* screen, int page) {
        click(screen, qPrintable(QStringLiteral("lblPage_%1").arg(page)));
    }
    static int chosen(QWidget* screen, int position) {
        // Returns -1 when no item is current, as happens for a camera that is missing from the
        // company's list.
        return control<QComboBox>(screen, qPrintable(QStringLiteral("cmbCam_%1").arg(position)))
            ->currentIndex();
    }

    static DemoService* demo;
    testsupport::ProgramFolder folder;
    // Records each message box shown (its text, buttons and icon) and gives back the answers
    // queued with answerNext.
    dialogs::Script script;
};

DemoService* CamSetupTest::demo = nullptr;

// The expected file: the fixture in Shift_JIS with CR LF, with the ports the cameras have now.
QByteArray expectedFile(const QString& fixture, const QList<QStringList>& ports) {
    QFile file(QStringLiteral(CAMSETUP_TEST_DATA "/") + fixture);
    EXPECT_TRUE(file.open(QIODevice::ReadOnly));
    // The fixture is read as UTF-8, and each "{PORT:<camid>}" is replaced by that camera's port
    // from the (camid, port) rows.
    QString text = QString::fromUtf8(file.readAll());
    for (const QStringList& camera : ports) {
        text.replace(QStringLiteral("{PORT:%1}").arg(camera.value(0)), camera.value(1));
    }
    // The fixture must use LF line ends; a CR already present would become CR CR LF and the
    // comparison would fail.
    text.replace(QStringLiteral("\n"), QStringLiteral("\r\n"));
    // Encoded as Shift_JIS so that the upload is compared byte for byte.
    return textcodec::toShiftJis(text);
}

TEST_F(CamSetupTest, RegistersTheEditedLayoutAndTheLiveScreenShowsIt) {
    ASSERT_NO_FATAL_FAILURE(logIn());
    QWidget* screen = open(screens::name::frmCamSel);
    ASSERT_TRUE(screen);
    EXPECT_EQ(screen->windowTitle(), QStringLiteral("Kanshiroカメラ選択・設定画面"));
    // Positions 0 to 15 are labelled with the circled numbers ① to ⑯.
    EXPECT_EQ(control<QLabel>(screen, "lblNo_0")->text(), QStringLiteral("①"));
    EXPECT_EQ(control<QLabel>(screen, "lblNo_15")->text(), QStringLiteral("⑯"));
    EXPECT_EQ(chosen(screen, 0), 1);
    EXPECT_EQ(chosen(screen, 2), 3);
    EXPECT_TRUE(control<QLabel>(screen, "imgOn_0")->isVisible());
    EXPECT_TRUE(control<QLabel>(screen, "imgPage_3")->isVisible());
    EXPECT_TRUE(control<QLabel>(screen, "imgNoPage_1")->isVisible());

    choose(screen, 0, 3); // C003 at two positions of page 0
    clickPage(screen, 1); // first shown now, so written after page 3
    choose(screen, 0, 16);
    clickPage(screen, 5); // shown and left empty: writes nothing
    // Page 1 got C016 while it was shown, so its page marker is visible once another page is
    // clicked.
    EXPECT_TRUE(control<QLabel>(screen, "imgPage_1")->isVisible());
    clickPage(screen, 3);
    // Page 5 was shown but left empty, so it keeps the no-page marker.
    EXPECT_FALSE(control<QLabel>(screen, "imgNoPage_5")->isHidden());
    EXPECT_TRUE(control<QLabel>(screen, "imgPage_5")->isHidden());
    EXPECT_EQ(chosen(screen, 4), 5);
    choose(screen, 5, 0); // " " empties the position
    // Only the confirmation needs a queued answer; the completion box is simply recorded.
    script.answerNext(dialogs::Answer::Ok);
    click(screen, "cmdUpd");

    EXPECT_EQ(script.texts(), (QStringList{kConfirmRegister, kRegistered}));
    EXPECT_EQ(script.boxes.value(0).buttons, dialogs::Buttons::OkCancel);
    QFile uploaded(uploadedFile());
    ASSERT_TRUE(uploaded.open(QIODevice::ReadOnly));
    EXPECT_EQ(uploaded.readAll(),
              expectedFile(QStringLiteral("registered_layout.xml"),
                           demo->query(QStringLiteral("SELECT camid, port FROM cameras"))));
    EXPECT_FALSE(QFile::exists(localFile()));
    // selectupd.php is called exactly once, with the user's credentials only; the layout itself
    // travels in the uploaded file.
    EXPECT_EQ(queriesTo(QStringLiteral("selectupd.php")),
              QStringList{QStringLiteral("CID=VQR1000000001&USERID=100001&PWD=1234")});
    // The emptied position 3,5 (C009) and the empty page 5 leave no stored row.
    EXPECT_EQ(storedLayout(), (QStringList{"0,0,C003", "0,2,C003", "1,0,C016", "3,4,C005"}));
    // Pages loaded at login come first and page 1 comes last, because the editor first showed it
    // during this session.
    const QStringList registered = {"0,0,C003,事務所&金庫", "0,2,C003,事務所&金庫", "3,4,C005,売場",
                                    "1,0,C016,裏口"};
    EXPECT_EQ(layoutOf(gSelTable), registered);
    // The new C016 row takes its password and presets from the company's camera list, here
    // gStores[3].Cams[5].
    EXPECT_EQ(gSelTable.value(3).SELCAMPWD, QStringLiteral("cam16pw"));
    EXPECT_EQ(gSelTable.value(3).Presets[1].PRENM, gStores[3].Cams[5].Presets[1].PRENM);
    EXPECT_TRUE(screen->isVisible()); // the screen stays open

    // With view mode 1, closing the editor goes to frmLive and resets gSinglePos to 0; the title
    // then shows position ① with C003's name.
    gViewMode = 1;
    gSinglePos = 4;
    click(screen, "cmdCan");
    QWidget* live = testsupport::shownWindow("frmLive");
    ASSERT_TRUE(live);
    EXPECT_EQ(gSinglePos, 0);
    EXPECT_EQ(control<QLabel>(live, "lblTitle")->text(), QStringLiteral("①事務所&金庫"));

    // A new login reads the layout back from the service, the "&" included.
    ASSERT_NO_FATAL_FAILURE(logIn());
    QStringList reloaded = layoutOf(gSelTable);
    // After a new login the rows follow the service's page order, so page 1 now comes before page
    // 3.
    EXPECT_EQ(reloaded, (QStringList{"0,0,C003,事務所&金庫", "0,2,C003,事務所&金庫",
                                     "1,0,C016,裏口", "3,4,C005,売場"}));
}

// A registration keeps what the live screens read of every camera until the next login (its
// store, sound flag, recording mode and presets), also on the pages the editor never showed.
TEST_F(CamSetupTest, ARegistrationKeepsWhatTheLiveScreensRead) {
    ASSERT_NO_FATAL_FAILURE(logIn());
    const QList<SelEntry> before = gSelTable;
    QWidget* screen = open(screens::name::frmCamSel);
    ASSERT_TRUE(screen);
    script.answerNext(dialogs::Answer::Ok);
    click(screen, "cmdUpd");
    EXPECT_EQ(script.texts(), (QStringList{kConfirmRegister, kRegistered}));
    ASSERT_EQ(gSelTable.size(), before.size());
    bool someSound = false;
    for (const SelEntry& old : before) {
        SCOPED_TRACE(old.SELCAMID.toStdString());
        // Rows are matched by page and position rather than by index, because the registration may
        // reorder the table.
        const auto found =
            std::find_if(gSelTable.cbegin(), gSelTable.cend(), [&](const SelEntry& r) {
                return r.SELPAGE == old.SELPAGE && r.SELPOS == old.SELPOS;
            });
        ASSERT_NE(found, gSelTable.cend());
        EXPECT_EQ(found->SELCAMID, old.SELCAMID);
        EXPECT_EQ(found->SELBURL, old.SELBURL);
        EXPECT_EQ(found->SELSOUND, old.SELSOUND);
        EXPECT_EQ(found->SELRECMODE, old.SELRECMODE);
        EXPECT_EQ(found->SELRECSTRGSIZE, old.SELRECSTRGSIZE);
        // Preset slots are numbered from 1 up to kCount inclusive.
        for (int slot = 1; slot <= PresetSlots::kCount; ++slot) {
            EXPECT_EQ(found->Presets[slot].PRENM, old.Presets[slot].PRENM);
            EXPECT_EQ(found->Presets[slot].PRENO, old.Presets[slot].PRENO);
        }
        someSound = someSound || found->SELSOUND == 1;
    }
    // Makes sure the data has at least one camera with sound on, so the SELSOUND checks compare
    // more than zeros.
    EXPECT_TRUE(someSound);
}

TEST_F(CamSetupTest, CancelAtTheConfirmationSendsNothing) {
    ASSERT_NO_FATAL_FAILURE(logIn());
    const QStringList before = layoutOf(gSelTable);
    QWidget* screen = open(screens::name::frmCamSel);
    ASSERT_TRUE(screen);
    choose(screen, 0, 7);
    script.answerNext(dialogs::Answer::Cancel);
    click(screen, "cmdUpd");
    EXPECT_EQ(script.texts(), QStringList{kConfirmRegister});
    // logIn cleared the record, so an empty list means that cancelling sent no request at all.
    EXPECT_TRUE(demo->requests().isEmpty());
    EXPECT_FALSE(QFile::exists(uploadedFile()));
    EXPECT_FALSE(QFile::exists(localFile()));
    EXPECT_EQ(layoutOf(gSelTable), before);
}

TEST_F(CamSetupTest, FailedUploadSendsNoRequestAndKeepsTheLayout) {
    // The FTP server answers a wrong account only after a pause, so a click during that upload
    // comes while it runs: the window keeps working and answers with the busy message.
    const struct {
        const char* what;
        std::function<void()> breakIt;
        QStringList boxes;
    } cases[] = {
        {"wrong account",
         [] { gFtpPassword = QStringLiteral("wrong"); },
         {kConfirmRegister, kBusyMessage, kUploadFailed}},
        {"server stopped",
         [] {
             // Points the server at a port that refuses connections, keeping the host as
             // 127.0.0.1.
             gServer =
                 QStringLiteral("127.0.0.1:%1").arg(QUrl(testsupport::refusedBaseUrl()).port());
         },
         {kConfirmRegister, kUploadFailed}},
    };
    ASSERT_NO_FATAL_FAILURE(logIn());
    const QString server = gServer;
    const QString password = gFtpPassword;
    const QStringList before = layoutOf(gSelTable);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // The saved server and password are restored before each case, so the two breakages never
        // stack.
        gServer = server;
        gFtpPassword = password;
        c.breakIt();
        script.boxes.clear();
        QWidget* screen = open(screens::name::frmCamSel);
        ASSERT_TRUE(screen);
        choose(screen, 0, 7);
        script.answerNext(dialogs::Answer::Ok);
        // Only the wrong-account case expects the busy box; its second click on cmdUpd is made
        // while the slow upload is still running.
        if (c.boxes.contains(kBusyMessage)) {
            testsupport::duringNextRequest(screen, [screen] { click(screen, "cmdUpd"); });
        }
        click(screen, "cmdUpd");
        EXPECT_EQ(script.texts(), c.boxes);
        // The last box is the failure message, shown with the information icon.
        EXPECT_EQ(script.boxes.last().icon, dialogs::Icon::Information);
        EXPECT_FALSE(gBusy);
        EXPECT_TRUE(queriesTo(QStringLiteral("selectupd.php")).isEmpty());
        EXPECT_FALSE(QFile::exists(uploadedFile()));
        EXPECT_FALSE(QFile::exists(localFile()));
        EXPECT_EQ(layoutOf(gSelTable), before);
        // Deleted before the next case opens the editor again.
        delete screen;
    }
}

TEST_F(CamSetupTest, RefusedTakeOverKeepsEverything) {
    ASSERT_NO_FATAL_FAILURE(logIn());
    const QStringList before = layoutOf(gSelTable);
    const QStringList stored = storedLayout();
    // A reply that starts with "NO" is refused, and the text after "NO" is what the box shows.
    demo->setFault(QStringLiteral("/main/selectupd.php"),
                   {QByteArray("NOただいま登録できません。")});
    QWidget* screen = open(screens::name::frmCamSel);
    ASSERT_TRUE(screen);
    choose(screen, 0, 7);
    script.answerNext(dialogs::Answer::Ok);
    click(screen, "cmdUpd");
    EXPECT_EQ(script.texts(),
              (QStringList{kConfirmRegister, QStringLiteral("ただいま登録できません。")}));
    // One attempt reached the script, yet both the program's table and the stored rows stay as
    // they were.
    EXPECT_EQ(queriesTo(QStringLiteral("selectupd.php")).size(), 1);
    EXPECT_EQ(layoutOf(gSelTable), before);
    EXPECT_EQ(storedLayout(), stored);
    EXPECT_FALSE(QFile::exists(localFile()));
}

TEST_F(CamSetupTest, GoneCameraShowsEmptyAndIsDroppedOnlyOnceItsPageIsSaved) {
    ASSERT_NO_FATAL_FAILURE(logIn());
    ASSERT_EQ(gSelTable.value(3).SELCAMID, QStringLiteral("C009"));
    // Row 3 is page 3, position 5; C099 stands for a camera the company's list no longer has.
    gSelTable[3].SELCAMID = QStringLiteral("C099"); // no longer in the company's camera list
    auto* screen = qobject_cast<frmCamSel*>(open(screens::name::frmCamSel));
    ASSERT_TRUE(screen);
    const auto camerasOfPage3 = [screen] {
        QStringList ids;
        for (const PageRecord& record : screen->pageRecords()) {
            if (record.PageNo == 3) {
                for (const SelEntry& slot : record.Slots) {
                    ids << slot.SELCAMID;
                }
            }
        }
        return ids.join(u',');
    };
    // Sixteen positions per page, with C005 at position 4 and C099 at position 5.
    const QString kept = QStringLiteral(",,,,C005,C099,,,,,,,,,,");
    EXPECT_EQ(camerasOfPage3(), kept); // never shown: kept
    clickPage(screen, 3);
    EXPECT_EQ(chosen(screen, 4), 5);
    // The missing camera has no combo entry, so nothing is current there.
    EXPECT_EQ(chosen(screen, 5), -1);
    EXPECT_EQ(camerasOfPage3(), kept); // shown, not yet saved
    clickPage(screen, 0);
    // Leaving page 3 saves it, and only then is C099 dropped.
    EXPECT_EQ(camerasOfPage3(), QStringLiteral(",,,,C005,,,,,,,,,,,"));
}

TEST_F(CamSetupTest, ComboItemsLineUpStoreAndCameraNames) {
    ASSERT_NO_FATAL_FAILURE(logIn());
    QWidget* screen = open(screens::name::frmCamSel);
    ASSERT_TRUE(screen);
    auto* combo = control<QComboBox>(screen, "cmbCam_0");
    // 17 items: the blank entry and 16 cameras.
    ASSERT_EQ(combo->count(), 17);
    EXPECT_EQ(combo->itemText(0), QStringLiteral(" "));
    // Both names are padded to 50 half-width columns: "本店" counts 4 and gets 46 spaces; "事務所&金庫"
    // counts 5×2+1 = 11 and gets 39.
    EXPECT_EQ(combo->itemText(3), QStringLiteral("本店") + QString(46, u' ') +
                                      QStringLiteral("事務所&金庫") + QString(39, u' '));
    // A full-width character takes the room of two half-width ones, as the padding counts.
    const QFontMetrics metrics(combo->font());
    // The padding lines up only if a full-width character is as wide as two half-width ones, so
    // "本店" must match "ab  " (4 half-width characters).
    EXPECT_EQ(metrics.horizontalAdvance(QStringLiteral("本店")),
              metrics.horizontalAdvance(QStringLiteral("ab  ")))
        << QFontInfo(combo->font()).family().toStdString();
}

TEST_F(CamSetupTest, CloseReturnsToTheLiveScreenOfTheViewMode) {
    // The multi-camera screens are stand-ins here: only the name asked for and the view state
    // reset on the way count.
    for (const screens::Name name :
         {screens::name::frmLive4, screens::name::frmLive9, screens::name::frmLive16}) {
        // Each factory makes a plain widget named after the screen, so requested() and window
        // lookups can find it.
        screens::registerScreen(name, [name] {
            auto* stand = new QWidget;
            stand->setObjectName(name.toString());
            return stand;
        });
    }
    const struct {
        qint16 mode;
        const char* screen;
        qint16 single, quad, nine;
    } cases[] = {
        {1, "frmLive", 0, 2, 2},    {4, "frmLive4", 3, 0, 2},  {9, "frmLive9", 3, 2, 0},
        {16, "frmLive16", 3, 2, 2}, {0, "frmLive16", 3, 2, 2},
    };
    ASSERT_NO_FATAL_FAILURE(logIn());
    for (const auto& c : cases) {
        SCOPED_TRACE(c.mode);
        gViewMode = c.mode;
        gCurPage = 5;
        gSinglePos = 3;
        gQuadBlock = 2;
        gNineBlock = 2;
        // Cleared so that requested() lists only this case's switches.
        screens::clearRequested();
        QPointer<QWidget> screen = open(screens::name::frmCamSel);
        ASSERT_TRUE(screen);
        click(screen, "cmdCan");
        EXPECT_EQ(screens::requested(), (QStringList{"frmCamSel", c.screen}));
        EXPECT_EQ(gCurPage, 0);
        EXPECT_EQ(gSinglePos, c.single);
        EXPECT_EQ(gQuadBlock, c.quad);
        EXPECT_EQ(gNineBlock, c.nine);
        EXPECT_FALSE(gScreenSwitching);
        // The QPointer turns null once the editor is deleted, which may happen only after events
        // are processed, so the check retries.
        QTRY_VERIFY(!screen);
    }
    screens::clearRequested();
    QWidget* screen = open(screens::name::frmCamSel);
    ASSERT_TRUE(screen);
    click(screen, "cmdCamNm");
    EXPECT_EQ(screens::requested(), (QStringList{"frmCamSel", "frmCamNmUpd"}));
    // Going to the rename screen shows no message box.
    EXPECT_TRUE(script.boxes.isEmpty());
}

// Opens the rename screen after a login and chooses the grid row (0: none).
class CameraRenameTest : public CamSetupTest {
protected:
    // Row 0 is the grid's header ("店舗名" in column 1), so 0 means no row is chosen; any other row
    // is clicked in column 1.
    QWidget* openRename(int row) {
        QWidget* screen = open(screens::name::frmCamNmUpd);
        if (screen && row > 0) {
            auto* grid = control<Grid>(screen, "flxCamSel");
            QTest::mouseClick(grid->viewport(), Qt::LeftButton, {},
                              grid->visualItemRect(grid->item(row, 1)).center());
        }
        return screen;
    }
    void rename(QWidget* screen, const QString& name) {
        // setText rather than key clicks; only the text the button reads matters here.
        control<QLineEdit>(screen, "txtCAMNM")->setText(name);
        click(screen, "cmdUpd");
    }
};

TEST_F(CameraRenameTest, RefusesBeforeAskingTheService) {
    // One case per refusal: nothing chosen, a blank name, a "<" (also after a full-width
    // character), and 26 characters, one past the limit.
    const struct {
        int row;
        QString name;
        QString message;
    } cases[] = {
        {0, QStringLiteral("新名"), QStringLiteral("変更するカメラを選択してください。")},
        {1, QStringLiteral("   "), QStringLiteral("変更するカメラ名称を入力してください。")},
        {1, QStringLiteral("入口<1>"), QStringLiteral("名称に<が含まれています。")},
        {1, QStringLiteral("入口＄<"), QStringLiteral("名称に<が含まれています。")},
        {1, QString(26, u'名'), QStringLiteral("名称は25文字以内にしてください。")},
    };
    ASSERT_NO_FATAL_FAILURE(logIn());
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name.toStdString());
        script.boxes.clear();
        QWidget* screen = openRename(c.row);
        ASSERT_TRUE(screen);
        rename(screen, c.name);
        EXPECT_EQ(script.texts(), QStringList{c.message});
        // Refusals use the critical icon, while the service's own refusals elsewhere use the
        // information icon.
        EXPECT_EQ(script.boxes.value(0).icon, dialogs::Icon::Critical);
        delete screen;
    }
    // No case reached the service, and C001 keeps its seeded name.
    EXPECT_TRUE(demo->requests().isEmpty());
    EXPECT_EQ(gCamNm[1], QStringLiteral("入口"));
}

TEST_F(CameraRenameTest, RenamesEverywhereSendingTheTrimmedName) {
    // Puts C001 at a second position, so a rename must update two layout rows.
    demo->execute(QStringLiteral("INSERT INTO selections (cid, userid, page, pos, camid) VALUES"
                                 " ('VQR1000000001', '100001', 3, 6, 'C001')"));
    ASSERT_NO_FATAL_FAILURE(logIn());
    QWidget* screen = openRename(1);
    ASSERT_TRUE(screen);
    auto* grid = control<Grid>(screen, "flxCamSel");
    EXPECT_EQ(grid->text(0, 1), QStringLiteral("店舗名"));
    EXPECT_EQ(grid->text(3, 2), QStringLiteral("事務所&金庫"));
    EXPECT_EQ(control<QLineEdit>(screen, "txtCAMNM")->text(), QStringLiteral("入口"));
    // Leading and trailing spaces: the query and the database get the trimmed name, while the
    // program's lists keep the name as typed.
    const QString typed = QStringLiteral("  正面&入口 ");
    script.answerNext(dialogs::Answer::Ok);
    rename(screen, typed);

    EXPECT_EQ(script.texts(), (QStringList{kConfirmRename, kRenamed}));
    // The name is encoded, so the "&" stays part of CAMNM instead of starting a new parameter.
    EXPECT_EQ(queriesTo(QStringLiteral("camnmupdnew.php")),
              QStringList{QStringLiteral("CID=VQR1000000001&USERID=100001&CAMID=C001&CAMNM=") +
                          EncodeUri(QStringLiteral("正面&入口"))});
    EXPECT_EQ(demo->query(QStringLiteral("SELECT name FROM cameras WHERE camid = 'C001'")),
              QList<QStringList>{{QStringLiteral("正面&入口")}});
    EXPECT_EQ(gStores[0].Cams[0].USERCAMNM, typed);
    EXPECT_EQ(gCamNm[1], typed);
    EXPECT_EQ(gRecCamNm[1], typed);
    EXPECT_EQ(layoutOf(gSelTable),
              (QStringList{"0,0,C001," + typed, "0,2,C003,事務所&金庫", "3,4,C005,売場",
                           "3,5,C009,冷蔵庫前", "3,6,C001," + typed}));
    EXPECT_EQ(grid->text(1, 2), typed);
    // The name field is emptied after a successful rename.
    EXPECT_TRUE(control<QLineEdit>(screen, "txtCAMNM")->text().isEmpty());

    // Back on the selection screen, the combos show the new name.
    click(screen, "cmdCan");
    QWidget* selection = nullptr;
    // The switch back may complete only later in the event loop, so the lookup for a shown
    // frmCamSel is retried.
    QTRY_VERIFY((selection = [] {
        for (QWidget* window : QApplication::topLevelWidgets()) {
            if (window->objectName() == QStringLiteral("frmCamSel") && window->isVisible()) {
                return window;
            }
        }
        return static_cast<QWidget*>(nullptr);
    }()));
    EXPECT_TRUE(control<QComboBox>(selection, "cmbCam_0")
                    ->currentText()
                    .contains(QStringLiteral("正面&入口")));
}

TEST_F(CameraRenameTest, TwentyFiveCharactersPassAndARefusalChangesNothing) {
    ASSERT_NO_FATAL_FAILURE(logIn());
    // Row 2 is C002, seeded as "レジ".
    QWidget* screen = openRename(2);
    ASSERT_TRUE(screen);
    demo->setFault(QStringLiteral("/main/camnmupdnew.php"), {QByteArray("NO変更できません。")});
    script.answerNext(dialogs::Answer::Ok);
    rename(screen, QString(25, u'名'));
    // The refused rename leaves the list, the store data and the grid on the old name.
    EXPECT_EQ(script.texts(), (QStringList{kConfirmRename, QStringLiteral("変更できません。")}));
    EXPECT_EQ(gCamNm[2], QStringLiteral("レジ"));
    EXPECT_EQ(gStores[0].Cams[1].USERCAMNM, QStringLiteral("レジ"));
    EXPECT_EQ(control<Grid>(screen, "flxCamSel")->text(2, 2), QStringLiteral("レジ"));

    demo->clearFaults();
    script.boxes.clear();
    script.answerNext(dialogs::Answer::Cancel);
    rename(screen, QString(25, u'名'));
    EXPECT_EQ(script.texts(), QStringList{kConfirmRename});
    // Cancelling at the confirmation sends nothing, so the count stays at the one refused request.
    EXPECT_EQ(queriesTo(QStringLiteral("camnmupdnew.php")).size(), 1);

    script.boxes.clear();
    script.answerNext(dialogs::Answer::Ok);
    // Exactly 25 characters pass the length check and are accepted.
    rename(screen, QString(25, u'名'));
    EXPECT_EQ(script.texts(), (QStringList{kConfirmRename, kRenamed}));
    EXPECT_EQ(gCamNm[2], QString(25, u'名'));
}

} // namespace
