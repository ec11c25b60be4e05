/*
 * Drives the booking screens through real clicks against the demo service: timer and weekday
 * entry, the booking lists, and the reservation and recorded-data menus. It then checks the
 * message boxes, the query strings the service received and the rows left in its booking tables.
 * SetUp logs in through the service, builds the camera lists, registers the screens afresh and
 * sets the client clock. Bookings that tests insert straight into the tables are read back by the
 * list screens, and new bookings and cancels are checked both in the sent query and in the table.
 * Messages go to a dialogs::Script member, which also supplies the answers a test queues before a
 * question is asked.
 */
#include "DemoServiceSuite.h"
#include "ScreenDriver.h"
#include "account/CameraLists.h"
#include "account/SessionModel.h"
#include "core/RequestChannel.h"
#include "core/ServiceAddresses.h"
#include "core/Settings.h"
#include "core/ViewState.h"
#include "platform/base/Clock.h"
#include "platform/base/Dialogs.h"
#include "platform/base/HttpTransfer.h"
#include "platform/gui/Grid.h"
#include "schedules/RecordingCamera.h"
#include "schedules/Registration.h"
#include "schedules/ScheduleLists.h"
#include "screenkit/Screens.h"

#include <QApplication>
#include <QCalendarWidget>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QTreeWidget>
#include <gtest/gtest.h>

namespace {

using testsupport::click;
using testsupport::control;

const QString kCompany = QStringLiteral("VQR1000000001");
const QString kBusy =
    QStringLiteral("ただいま通信中です。\r\nしばらくたってから再度処理ください。");

// The recording screens against the demo service, logged in as 100002, with the client's clock
// set by each test. The recordable cameras are C001, C002, C004, C005, C007 and C011.
class ScheduleScreens : public testsupport::DemoServiceSuite {
protected:
    void SetUp() override {
        DemoServiceSuite::SetUp();
        // Stops when the base setup has already failed fatally, because every step below depends
        // on it.
        if (HasFatalFailure()) {
            return;
        }
        // Pending bookings (recstatus 0) are removed so each test starts with none; rows with
        // other statuses stay in place.
        demo->execute("DELETE FROM timer_bookings WHERE recstatus = 0");
        demo->execute("DELETE FROM weekday_bookings WHERE recstatus = 0");
        gCid = kCompany;
        gUserId = QStringLiteral("100002");
        gPassword = QStringLiteral("5678");
        HttpTransfer inet;
        // Logs in through the service before LoadLoginData and BuildCameraLists run.
        ASSERT_TRUE(SendRequest(inet, service::loginUrl(gCid, gUserId, gPassword)));
        ASSERT_TRUE(LoadLoginData(QStringLiteral("NO1")));
        BuildCameraLists();
        // Six recordable cameras, in the list order C001, C002, C004, C005, C007, C011;
        // chooseCamera counts positions from 1 over this order.
        ASSERT_EQ(gRecCamId.size(), 6);
        // No camera chosen yet; the menus then show the first camera selected, as
        // MenusKeepTheChosenCameraUntilClosed checks.
        gCurRecCam = 0;
        // The screens are registered afresh so each test starts from the same set, including the
        // live views that closing a menu leads to.
        screens::unregisterAll();
        registerScheduleScreens();
        testsupport::registerLiveStandIns();
        // Screen requests made during setup are forgotten, so screens::requested() lists only the
        // test's own.
        screens::clearRequested();
        // Two days ahead, so whatever the client books also lies ahead for the service.
        setNow(QTime(10, 0));
        // Likewise the service's recorded queries, the login included, so queriesTo sees only what
        // the test caused.
        demo->clearRequests();
    }

    void TearDown() override {
        // Deletes any screen window still open, so none carries over into the next test.
        testsupport::deleteWindows([](const QWidget* window) {
            return window->objectName().startsWith(QLatin1String("frm"));
        });
        screens::unregisterAll();
        DemoServiceSuite::TearDown();
    }

    // The date comes from the real current date and only the time of day is set by the test;
    // program::setNow moves the client's clock.
    void setNow(QTime time, int daysAhead = 2) {
        now = QDateTime(QDate::currentDate().addDays(daysAhead), time);
        program::setNow(now);
    }

    // The visible screen of that name, after a screen change has run.
    static QWidget* shown(const char* name) {
        if (QWidget* window = testsupport::shownWindow(name)) {
            return window;
        }
        ADD_FAILURE() << "no screen " << name << " is shown";
        // Throws after recording the failure, so the test ends instead of going on with a null
        // screen.
        throw std::runtime_error("screen not shown");
    }

    static QWidget* open(screens::Name name) {
        QWidget* screen = screens::switchTo(name, nullptr);
        EXPECT_TRUE(screen);
        return screen;
    }

    // Clicks camera n (from 1) of the screen's camera list, as a person does.
    static void chooseCamera(QWidget* screen, int n) {
        auto* list = control<QTreeWidget>(screen, "lstCam");
        // visualItemRect is in viewport coordinates, so the click goes to the viewport and the
        // list's own click handling runs.
        const QRect place = list->visualItemRect(list->topLevelItem(n - 1));
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, place.center());
    }

    static int selectedCamera(QWidget* screen) {
        return SelectedCamera(control<QTreeWidget>(screen, "lstCam"));
    }

    static void chooseRow(QWidget* screen, int row) {
        auto* grid = control<Grid>(screen, "vsfgRec");
        // Clicks the row's column-1 cell, so the grid's own selection handling picks the row.
        const QRect place = grid->visualItemRect(grid->item(row, 1));
        QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, place.center());
    }

    static void choose(QWidget* screen, const char* combo, const QString& text) {
        auto* box = control<QComboBox>(screen, combo);
        // findText gives -1 when the combo lacks the text, and the assertion then names both the
        // combo and the text.
        const int index = box->findText(text);
        ASSERT_GE(index, 0) << combo << " has no " << text.toStdString();
        box->setCurrentIndex(index);
    }

    static QStringList rowTexts(QWidget* screen, int row) {
        auto* grid = control<Grid>(screen, "vsfgRec");
        QStringList texts;
        for (int col = 1; col < grid->cols(); ++col) {
            texts.append(grid->text(row, col));
        }
        return texts;
    }

    // The yyyyMMddHHmm form used by the service's FROM and TO fields and by its frtime and totime
    // columns.
    QString stamp(const QDateTime& time) const {
        return time.toString(QStringLiteral("yyyyMMddHHmm"));
    }

    // Inserts a timer booking straight into the service's table with frame count 0, quality 1 and
    // size 1, starting at from and lasting the given hours; the recstatus = 0 counts in these
    // tests include such rows.
    void addTimerBooking(const QDateTime& from, int hours, const QString& camId = "C001") {
        demo->execute(
            QStringLiteral("INSERT INTO timer_bookings (cid, camid, frtime, totime, "
                           "frcnt, quality, size) VALUES ('%1', '%2', '%3', '%4', 0, 1, 1)")
                .arg(kCompany, camId, stamp(from), stamp(from.addSecs(hours * 3600))));
    }

    QDateTime now;
    dialogs::Script script;
};

TEST_F(ScheduleScreens, DefaultStartAndEndFollowTheClock) {
    // Each case opens a fresh entry screen at the given client time. The default start is the
    // first half hour more than 30 minutes ahead, and the end is one hour later, so 23:40 starts
    // at 00:30 and ends at 01:30 on the next day.
    const struct {
        QTime now;
        int startDay; // days after now's date
        const char* hour;
        const char* minute;
        const char* end; // time of the end, one hour later
        int endDay;
    } cases[] = {
        {QTime(10, 10), 0, "11", "00", "12:00", 0},
        {QTime(10, 40), 0, "11", "30", "12:30", 0},
        {QTime(23, 40), 1, "00", "30", "01:30", 1},
    };
    for (const auto& c : cases) {
        setNow(c.now);
        QWidget* screen = open(screens::name::frmRECrev);
        const QDate day = now.date();
        EXPECT_EQ(control<QLineEdit>(screen, "txtFRdate")->text(),
                  day.addDays(c.startDay).toString("yyyy/MM/dd"));
        EXPECT_EQ(control<QComboBox>(screen, "cmbST_h")->currentText(), c.hour);
        EXPECT_EQ(control<QComboBox>(screen, "cmbST_m")->currentText(), c.minute);
        EXPECT_EQ(control<QLabel>(screen, "lblEDtime")->text(),
                  day.addDays(c.endDay).toString("yyyy/MM/dd") + " " + c.end);
        EXPECT_EQ(control<QComboBox>(screen, "cmbFRcnt")->currentText(), "無制限");
        EXPECT_EQ(control<QComboBox>(screen, "cmbTimeAF")->currentText(), "1");
        EXPECT_FALSE(control<QCalendarWidget>(screen, "MonthView1")->isVisible());
        // Deleted so that the next case's open builds and initialises a new screen.
        delete screen;
    }
}

TEST_F(ScheduleScreens, AnEndPastMidnightCarriesTheNextDayIntoTheBooking) {
    QWidget* screen = open(screens::name::frmRECrev);
    choose(screen, "cmbST_h", "22");
    choose(screen, "cmbST_m", "30");
    // Three hours from 22:30 ends at 01:30, past midnight.
    choose(screen, "cmbTimeAF", "3");
    const QDate day = now.date();
    EXPECT_EQ(control<QLabel>(screen, "lblEDtime")->text(),
              day.addDays(1).toString("yyyy/MM/dd") + " 01:30");
    click(screen, "cmdUPDREC");
    EXPECT_EQ(script.texts(), QStringList({"タイマー録画登録しました。"}));
    // TO carries the next day's date, and the service stores the same FROM and TO pair.
    const QString from = day.toString("yyyyMMdd") + "2230";
    const QString to = day.addDays(1).toString("yyyyMMdd") + "0130";
    EXPECT_EQ(demo->queriesTo("/main/temprecscheupd.php"),
              QStringList({"CID=VQR1000000001&USERID=100002&FLG=A&CAMID=C001&FROM=" + from +
                           "&TO=" + to + "&QUALITY=1&SIZE=1&FRCNT=0"}));
    EXPECT_EQ(demo->query("SELECT frtime, totime FROM timer_bookings WHERE recstatus = 0"),
              QList<QStringList>({{from, to}}));
    EXPECT_TRUE(screen->isVisible()); // stays open for further bookings
}

TEST_F(ScheduleScreens, TheStartMustLieThirtyMinutesAhead) {
    // 10:01: the first start of 10:30 is 29 minutes ahead.
    setNow(QTime(10, 1));
    QWidget* screen = open(screens::name::frmRECrev);
    const QString today = now.date().toString("yyyy/MM/dd");
    // The start date is set to today explicitly, so the 10:30 start lies on the clock's own day.
    control<QLineEdit>(screen, "txtFRdate")->setText(today);
    choose(screen, "cmbST_h", "10");
    choose(screen, "cmbST_m", "30");
    // Queues the answer for the refusal box, which asks with OK and Cancel.
    script.answerNext(dialogs::Answer::Ok);
    click(screen, "cmdUPDREC");
    ASSERT_EQ(script.boxes.size(), 1);
    EXPECT_EQ(script.boxes[0].text, "タイマー録画予約は30分後以降の開始時刻を設定してください。");
    EXPECT_EQ(script.boxes[0].icon, dialogs::Icon::Critical);
    EXPECT_EQ(script.boxes[0].buttons, dialogs::Buttons::OkCancel);
    EXPECT_TRUE(demo->queriesTo("/main/temprecscheupd.php").isEmpty());

    // 10:00: the same start is 30 minutes ahead and booked.
    script.boxes.clear();
    // Fifty-nine seconds past 10:00 still counts as 10:00, so a 10:30 start is far enough ahead.
    program::setNow(QDateTime(now.date(), QTime(10, 0, 59)));
    click(screen, "cmdUPDREC");
    EXPECT_EQ(script.texts(), QStringList({"タイマー録画登録しました。"}));
    EXPECT_EQ(demo->queriesTo("/main/temprecscheupd.php").size(), 1);
}

TEST_F(ScheduleScreens, FrameRateAndCodesAreSentAsChosen) {
    QWidget* screen = open(screens::name::frmRECrev);
    // The third camera of the list, C004.
    chooseCamera(screen, 3); // C004
    choose(screen, "cmbST_h", "14");
    choose(screen, "cmbQuality", "画質優先");
    choose(screen, "cmbSize", "640x480");
    // The chosen texts are sent as codes: the third quality as 3, 640x480 as 2 and 3 fps as 3. The
    // default minute of 00 and the default one hour give 1400 to 1500.
    choose(screen, "cmbFRcnt", "3");
    click(screen, "cmdUPDREC");
    const QString day = now.date().toString("yyyyMMdd");
    const auto sent = demo->queriesTo("/main/temprecscheupd.php");
    ASSERT_EQ(sent.size(), 1);
    EXPECT_EQ(sent[0], "CID=VQR1000000001&USERID=100002&FLG=A&CAMID=C004&FROM=" + day +
                           "1400&TO=" + day + "1500&QUALITY=3&SIZE=2&FRCNT=3");
    // The chosen list position, counted from 1, is kept in gCurRecCam.
    EXPECT_EQ(gCurRecCam, 3);
}

TEST_F(ScheduleScreens, TheCalendarSetsTheStartDate) {
    QWidget* screen = open(screens::name::frmRECrev);
    auto* calendar = control<QCalendarWidget>(screen, "MonthView1");
    // The calendar opens on today's date, hides again once a day is clicked, and the end label
    // follows the new start date.
    click(screen, "cmdCal");
    EXPECT_TRUE(calendar->isVisible());
    EXPECT_EQ(calendar->selectedDate(), now.date());
    emit calendar->clicked(now.date().addDays(5));
    EXPECT_FALSE(calendar->isVisible());
    EXPECT_EQ(control<QLineEdit>(screen, "txtFRdate")->text(),
              now.date().addDays(5).toString("yyyy/MM/dd"));
    EXPECT_TRUE(control<QLabel>(screen, "lblEDtime")
                    ->text()
                    .startsWith(now.date().addDays(5).toString("yyyy/MM/dd")));
}

TEST_F(ScheduleScreens, TheBookingListLeavesOutWhatStartsTooSoonAndWhatWasRecorded) {
    // Starts 20 minutes from now, under the 30 minutes the list requires, so it is left out.
    addTimerBooking(now.addSecs(20 * 60), 1);                           // starts in 20 minutes
    addTimerBooking(QDateTime(now.date().addDays(1), QTime(12, 0)), 2); // tomorrow at noon
    QWidget* screen = open(screens::name::frmRECdata);
    EXPECT_EQ(screen->windowTitle(), "Kanshiroタイマー録画予約確認");
    EXPECT_EQ(control<QLabel>(screen, "lblTitle")->text(), "タイマー録画予約一覧");
    auto* grid = control<Grid>(screen, "vsfgRec");
    // The header plus the one booking that is listed.
    ASSERT_EQ(grid->rows(), 2);
    EXPECT_EQ(rowTexts(screen, 0),
              QStringList({"開始時間", "録画時間", "画質", "ﾌﾚｰﾑﾚｰﾄ", "画面サイズ"}));
    EXPECT_EQ(rowTexts(screen, 1),
              QStringList({now.date().addDays(1).toString("yyyy/MM/dd") + " 12:00", "2時間", "標準",
                           "無制限", "320x240"}));
    EXPECT_EQ(grid->colAlignment(2), Qt::AlignCenter);
    EXPECT_EQ(grid->colAlignment(5), Qt::AlignRight | Qt::AlignVCenter);
    EXPECT_EQ(grid->gridRow(), 0);
    // C001's finished recordings carry sizes, but booking mode does not read them.
    EXPECT_EQ(control<QLabel>(screen, "lblSize")->text(), "使用録画容量：0MB");
}

// Twelve bookings whose frame rate is no number: every booking shows, its frame rate read as 0
// (unlimited); nine faults are shown one by one and the other three counted in one more box.
TEST_F(ScheduleScreens, ABookingListWithManyFaultsShowsEveryRow) {
    // Twelve one-hour bookings tomorrow from 00:00 to 11:00, after which the frame rate of all of
    // them is set to x.
    for (int hour = 0; hour < 12; ++hour) {
        addTimerBooking(QDateTime(now.date().addDays(1), QTime(hour, 0)), 1);
    }
    demo->execute("UPDATE timer_bookings SET frcnt = 'x' WHERE recstatus = 0");
    QWidget* screen = open(screens::name::frmRECdata);
    auto* grid = control<Grid>(screen, "vsfgRec");
    ASSERT_EQ(grid->rows(), 13);
    // Row 12 is the 11:00 booking, since rows follow start times; its frame rate is read as 0 and
    // shown as unlimited.
    EXPECT_EQ(rowTexts(screen, 12),
              QStringList({now.date().addDays(1).toString("yyyy/MM/dd") + " 11:00", "1時間", "標準",
                           "無制限", "320x240"}));
    ASSERT_EQ(script.boxes.size(), 10) << script.texts().join('|').toStdString();
    EXPECT_TRUE(script.boxes[0].text.contains("FRCNT")) << script.boxes[0].text.toStdString();
    EXPECT_EQ(script.boxes.back().text, "ほかに 3 件の誤りがあります。");
}

TEST_F(ScheduleScreens, CancelStopsWithItsMessagesAndSendsTheRow) {
    const QDateTime first(now.date().addDays(1), QTime(9, 0));
    addTimerBooking(first, 1);
    // The second booking starts a day later and lasts three hours.
    addTimerBooking(first.addDays(1), 3);
    QWidget* screen = open(screens::name::frmRECdata);
    // Nothing chosen yet.
    click(screen, "cmdREC_upd");
    EXPECT_EQ(script.texts(), QStringList({"取り消したい予約を選択してください。"}));
    // "No" at the question.
    script.boxes.clear();
    // Row 2 is the later booking, because rows follow start times.
    chooseRow(screen, 2);
    script.answerNext(dialogs::Answer::No);
    click(screen, "cmdREC_upd");
    EXPECT_EQ(script.texts(), QStringList({"指定された予約データを取り消してよろしいですか？"}));
    EXPECT_TRUE(demo->queriesTo("/main/temprecscheupd.php").isEmpty());
    // "Yes": exactly that row is cancelled and the list reloads without it.
    script.boxes.clear();
    script.answerNext(dialogs::Answer::Yes);
    // After Yes, the FLG=D request repeats that row's camera, times and codes, then the list
    // reloads.
    click(screen, "cmdREC_upd");
    EXPECT_EQ(script.texts(), QStringList({"指定された予約データを取り消してよろしいですか？",
                                           "タイマー録画予約を取り消しました。"}));
    const QDateTime second = first.addDays(1);
    EXPECT_EQ(
        demo->queriesTo("/main/temprecscheupd.php"),
        QStringList({"CID=VQR1000000001&USERID=100002&FLG=D&CAMID=C001&FROM=" + stamp(second) +
                     "&TO=" + stamp(second.addSecs(3 * 3600)) + "&QUALITY=1&SIZE=1&FRCNT=0"}));
    auto* grid = control<Grid>(screen, "vsfgRec");
    ASSERT_EQ(grid->rows(), 2);
    EXPECT_EQ(grid->text(1, 1), first.toString("yyyy/MM/dd HH:mm"));
    // The other camera has no booking at all.
    script.boxes.clear();
    // Camera 2 (C002) has no bookings, so its list has only the header, and cancel says there is
    // nothing to cancel.
    chooseCamera(screen, 2);
    EXPECT_EQ(grid->rows(), 1);
    click(screen, "cmdREC_upd");
    EXPECT_EQ(script.texts(), QStringList({"現在録画予約はありません。"}));
}

// A click on the camera list while a cancel waits is ignored: it would load the other camera's
// list over the cancel's request and abort it, while the cancel still said it was done.
TEST_F(ScheduleScreens, ACameraClickDuringACancelIsIgnored) {
    const QDateTime first(now.date().addDays(1), QTime(9, 0));
    addTimerBooking(first, 1);
    QWidget* screen = open(screens::name::frmRECdata);
    chooseRow(screen, 1);
    script.answerNext(dialogs::Answer::Yes);
    // The camera click runs while the cancel's request is in flight.
    testsupport::duringNextRequest(screen, [&] { chooseCamera(screen, 2); });
    click(screen, "cmdREC_upd");
    EXPECT_EQ(script.texts(), QStringList({"指定された予約データを取り消してよろしいですか？",
                                           "タイマー録画予約を取り消しました。"}));
    EXPECT_EQ(demo->query("SELECT COUNT(*) FROM timer_bookings WHERE recstatus = 0")[0][0], "0");
    // Camera 1 stays selected, and its reloaded list holds only the header now that the booking is
    // gone.
    EXPECT_EQ(selectedCamera(screen), 1);
    EXPECT_EQ(control<Grid>(screen, "vsfgRec")->rows(), 1);
}

TEST_F(ScheduleScreens, WeekdayListShowsRecordedBookingsAndEmptyCellsForUnknownDays) {
    // Weekday code 9 is not one of the codes 0 to 6, so its day cell is empty.
    demo->execute(
        "INSERT INTO weekday_bookings (cid, camid, youbi, frtime, totime, frcnt, quality, "
        "size) VALUES ('VQR1000000001', 'C001', 9, '2000', '2400', 1, 2, 2)");
    QWidget* screen = open(screens::name::frmSRECdata);
    EXPECT_EQ(control<QLabel>(screen, "lblTitle")->text(), "曜日録画予約一覧");
    auto* grid = control<Grid>(screen, "vsfgRec");
    ASSERT_EQ(grid->rows(), 3);
    // The seeded weekday recording of C001 (RECSTATUS 3) is a booking too.
    EXPECT_EQ(rowTexts(screen, 1),
              QStringList({"月曜日", "09:00", "0時間", "標準", "1fps", "320x240"}));
    EXPECT_EQ(rowTexts(screen, 2),
              QStringList({"", "20:00", "4時間", "動き優先", "1fps", "640x480"}));
    // The raw day codes and end times behind the rows are kept in these lists, unknown code 9
    // included.
    EXPECT_EQ(gListYoubi.values(), QStringList({"1", "9"}));
    EXPECT_EQ(gListToTime.values(), QStringList({"0903", "2400"}));
    EXPECT_EQ(control<QLabel>(screen, "lblSize")->text(), "使用録画容量：0MB");
}

TEST_F(ScheduleScreens, WeekdayBookingsEndOnTheirDay) {
    QWidget* screen = open(screens::name::frmSRECrev);
    // Day 0 is checked by default, and day 3 is chosen for every case below.
    EXPECT_TRUE(control<QRadioButton>(screen, "optYB_0")->isChecked());
    control<QRadioButton>(screen, "optYB_3")->setChecked(true);
    const struct {
        const char* hour;
        const char* minute;
        const char* hours;
        const char* outcome; // the box shown
        const char* sentTo;  // TO sent, or empty when nothing is sent
    } cases[] = {
        {"22", "30", "2", "曜日をまたがる予約はできません", ""},
        {"22", "00", "2", "曜日録画登録しました。", "2400"},
        // Sent as it is, and refused by the service as crossing midnight.
        {"10", "00", "24", "日付をまたがる曜日録画は予約できません。", "1000"},
    };
    // 22:30 plus 2 hours would end at 00:30, so the client stops it and sends nothing. 22:00 plus
    // 2 ends exactly at 2400 and is booked. 10:00 plus 24 gives 1000, which the client sends and
    // the service refuses.
    for (const auto& c : cases) {
        script.boxes.clear();
        demo->clearRequests();
        choose(screen, "cmbST_h", c.hour);
        choose(screen, "cmbST_m", c.minute);
        choose(screen, "cmbTimeAF", c.hours);
        click(screen, "cmdUPDREC");
        EXPECT_EQ(script.texts(), QStringList({QString::fromUtf8(c.outcome)})) << c.hour;
        const auto sent = demo->queriesTo("/main/youbirecscheupd.php");
        if (*c.sentTo == '\0') {
            EXPECT_TRUE(sent.isEmpty());
            continue;
        }
        ASSERT_EQ(sent.size(), 1);
        EXPECT_EQ(sent[0], QStringLiteral("CID=VQR1000000001&USERID=100002&FLG=A&CAMID=C001&"
                                          "YOUBI=3&FROM=%1%2&TO=%3&QUALITY=1&SIZE=1&FRCNT=0")
                               .arg(c.hour, c.minute, c.sentTo));
    }
    // Only the 22:00 booking is stored.
    EXPECT_EQ(demo->query("SELECT youbi, frtime, totime FROM weekday_bookings WHERE recstatus = 0"),
              QList<QStringList>({{"3", "2200", "2400"}}));
}

TEST_F(ScheduleScreens, MenusKeepTheChosenCameraUntilClosed) {
    QWidget* menu = open(screens::name::frmRECResv);
    EXPECT_EQ(menu->windowTitle(), "Kanshiroタイマー録画予約メニュー");
    EXPECT_EQ(selectedCamera(menu), 1);
    // Chooses the third camera before opening the entry screen.
    chooseCamera(menu, 3);
    click(menu, "cmdRECinput");
    QWidget* entry = shown("frmRECrev");
    EXPECT_EQ(selectedCamera(entry), 3);
    // Closing the entry screen returns to the menu with camera 3 still chosen.
    click(entry, "cmdClose");
    menu = shown("frmRECResv");
    EXPECT_EQ(selectedCamera(menu), 3);
    // View mode 9 picks frmLive9 when the menu closes, and closing the menu resets gCurRecCam to
    // 0.
    gViewMode = 9;
    click(menu, "cmdClose");
    shown("frmLive9");
    EXPECT_EQ(gCurRecCam, 0);
    // Reopened with no camera kept, the menu selects the first camera again.
    menu = open(screens::name::frmRECResv);
    EXPECT_EQ(selectedCamera(menu), 1);
    // No camera selected.
    control<QTreeWidget>(menu, "lstCam")->clearSelection();
    // With nothing selected, the button shows a box and opens no screen: the requested list ends
    // on the frmRECResv opened just before.
    click(menu, "cmdTORIKESI");
    EXPECT_EQ(script.texts(),
              QStringList({"カメラを選択してください。\r\nしばらくたってから再度処理ください。"}));
    // Every screen change in order, the explicit opens included.
    EXPECT_EQ(screens::requested(),
              QStringList({"frmRECResv", "frmRECrev", "frmRECResv", "frmLive9", "frmRECResv"}));
}

TEST_F(ScheduleScreens, ReservationMenuButtonsOpenTheirScreensAndCloseReturnsToTheLiveView) {
    const struct {
        const char* button;
        const char* screen;
    } buttons[] = {{"cmdRECinput", "frmRECrev"},
                   {"cmdTORIKESI", "frmRECdata"},
                   {"cmdSRECinput", "frmSRECrev"},
                   {"cmdSTORIKESI", "frmSRECdata"}};
    for (const auto& b : buttons) {
        click(open(screens::name::frmRECResv), b.button);
        click(shown(b.screen), "cmdClose");
        shown("frmRECResv");
    }
    const struct {
        qint16 mode;
        const char* live;
    } modes[] = {
        {1, "frmLive"}, {4, "frmLive4"}, {9, "frmLive9"}, {16, "frmLive16"}, {0, "frmLive16"}};
    // Modes 1, 4, 9 and 16 pick their own live views, and mode 0 falls back to frmLive16.
    for (const auto& m : modes) {
        gViewMode = m.mode;
        click(shown("frmRECResv"), "cmdClose");
        shown(m.live);
        // Reopens the menu so the next mode's close starts from it.
        open(screens::name::frmRECResv);
    }
}

TEST_F(ScheduleScreens, RecordedDataMenuRequestsItsScreensByName) {
    const struct {
        const char* button;
        const char* target;
        bool needsCamera;
    } buttons[] = {{"cmdTPlay", "frmTrecPlay", true},
                   {"cmdTSaveDel", "frmTrecDisp", true},
                   {"cmdSPlay", "frmSrecPlay", true},
                   {"cmdSSaveDel", "frmSrecDisp", true},
                   {"cmdRecList", "frmRECList", false}};
    QWidget* menu = open(screens::name::frmRECLook);
    EXPECT_EQ(menu->windowTitle(), "Kanshiro録画再生メニュー");
    chooseCamera(menu, 2);
    for (const auto& b : buttons) {
        screens::clearRequested();
        script.boxes.clear();
        // gCurRecCam is set to camera 2 before each request is made.
        click(menu, b.button);
        // The recorded-data screens are not there yet: the request fails loudly.
        EXPECT_EQ(screens::requested(), QStringList({b.target}));
        ASSERT_EQ(script.boxes.size(), 1);
        EXPECT_TRUE(script.boxes[0].text.contains(b.target));
        EXPECT_EQ(gCurRecCam, 2);
    }
    // Without a selection, the screens that need a camera are not requested; only the storage
    // list, which needs none, still is.
    control<QTreeWidget>(menu, "lstCam")->clearSelection();
    for (const auto& b : buttons) {
        screens::clearRequested();
        script.boxes.clear();
        click(menu, b.button);
        EXPECT_EQ(screens::requested().size(), b.needsCamera ? 0 : 1) << b.button;
    }
}

TEST_F(ScheduleScreens, ServiceRefusalsShowTheirReasons) {
    const QDateTime tomorrow(now.date().addDays(1), QTime(12, 0));
    addTimerBooking(tomorrow, 2);
    // A weekday booking on day 2 from 10:00 to 12:00 for the overlap case to collide with.
    demo->execute("INSERT INTO weekday_bookings (cid, camid, youbi, frtime, totime) "
                  "VALUES ('VQR1000000001', 'C001', 2, '1000', '1200')");
    // Builds a timer booking URL the way the entry screen fills it, with the codes fixed at 1, 1
    // and 0.
    const auto timer = [&](const QString& cam, const QDateTime& from, const QDateTime& to,
                           const char* flag = "A") {
        return service::timerScheduleUpdateUrl({.cid = gCid,
                                                .userId = gUserId,
                                                .flag = flag,
                                                .camId = cam,
                                                .from = stamp(from),
                                                .to = stamp(to),
                                                .quality = "1",
                                                .size = "1",
                                                .frameCount = "0"});
    };
    const auto weekday = [&](const char* youbi, const char* from, const char* to,
                             const char* flag = "A") {
        return service::weekdayScheduleUpdateUrl({.cid = gCid,
                                                  .userId = gUserId,
                                                  .flag = flag,
                                                  .camId = "C001",
                                                  .weekday = youbi,
                                                  .from = from,
                                                  .to = to,
                                                  .quality = "1",
                                                  .size = "1",
                                                  .frameCount = "0"});
    };
    // The first case is built from the real time, not from now, which lies two days ahead.
    const QDateTime real = QDateTime::currentDateTime();
    // Each URL breaks one of the service's rules. 13:00 to 16:00 tomorrow overlaps the 12:00 to
    // 14:00 booking, and 11:30 to 13:00 on day 2 overlaps 10:00 to 12:00. C003 is not among the
    // recordable cameras. The deletes name bookings that do not exist.
    const struct {
        QString url;
        const char* reason;
    } cases[] = {
        {timer("C001", real.addSecs(10 * 60), real.addSecs(3600)),
         "録画開始時刻は30分後以降を指定してください。"},
        {timer("C001", tomorrow.addDays(1), tomorrow.addDays(1)),
         "録画終了時刻が開始時刻より後ではありません。"},
        {weekday("4", "2300", "0100"), "日付をまたがる曜日録画は予約できません。"},
        {timer("C001", tomorrow.addSecs(3600), tomorrow.addSecs(4 * 3600)),
         "同じカメラの他の予約と時間が重なっています。"},
        {weekday("2", "1130", "1300"), "同じカメラの他の予約と時間が重なっています。"},
        {timer("C003", tomorrow, tomorrow.addSecs(3600)), "指定されたカメラは録画できません。"},
        {timer("C999", tomorrow, tomorrow.addSecs(3600)), "指定されたカメラは録画できません。"},
        {timer("C001", tomorrow.addDays(3), tomorrow.addDays(3).addSecs(3600), "D"),
         "指定された予約がありません。"},
        {weekday("5", "1000", "1200", "D"), "指定された予約がありません。"},
    };
    // Each URL is sent directly, without a screen; a refusal makes SendRequest return false and
    // shows the service's reason as the only box.
    HttpTransfer inet;
    for (const auto& c : cases) {
        script.boxes.clear();
        EXPECT_FALSE(SendRequest(inet, c.url)) << c.reason;
        EXPECT_EQ(script.texts(), QStringList({QString::fromUtf8(c.reason)}));
    }
    // Another company's user cannot book this company's camera.
    script.boxes.clear();
    // Another company id with the same user and password.
    gCid = QStringLiteral("VQR9999999999");
    EXPECT_FALSE(SendRequest(inet, timer("C001", tomorrow.addDays(2), tomorrow.addDays(2))));
    EXPECT_EQ(script.texts(), QStringList({"会社ＩＤまたはユーザＩＤが違います。"}));
    // Still one pending booking, so none of the refused requests stored anything.
    EXPECT_EQ(demo->query("SELECT COUNT(*) FROM timer_bookings WHERE recstatus = 0")[0][0], "1");
}

TEST_F(ScheduleScreens, ABusyRequestRefusesMenuButtons) {
    testsupport::DemoFault slow;
    slow.body = "OK";
    // The booking request takes 300 ms, long enough to click Close while it runs.
    slow.delayMs = 300;
    demo->setFault(QStringLiteral("/main/temprecscheupd.php"), slow);
    QWidget* entry = open(screens::name::frmRECrev);
    choose(entry, "cmbST_h", "15");
    testsupport::duringNextRequest(entry, [&] { click(entry, "cmdClose"); });
    click(entry, "cmdUPDREC");
    // Close during the request shows the busy box and is refused; the booking then completes, and
    // the entry screen stays open.
    EXPECT_EQ(script.texts(), QStringList({kBusy, "タイマー録画登録しました。"}));
    EXPECT_TRUE(entry->isVisible());
}

} // namespace
