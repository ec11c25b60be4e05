/*
 * Drives the recording player screen end to end, through its two play lists, against a demo
 * service whose response for any path can be replaced or delayed. The fixture opens a play list
 * for camera 1, chooses row 1 and clicks play. It then waits until the player's caption leaves the
 * text it opened with, which marks that the file list load has run. Helpers find which of the two
 * media players is visible and what it plays, read the thumbnails' captions, colours and stills,
 * and seek a playing minute to its end so the swap to the next minute comes at once.
 */
#include "ProgramFolder.h"
#include "RecordingsFixtures.h"
#include "ScreenDriver.h"
#include "core/RequestChannel.h"
#include "core/ServiceAddresses.h"
#include "core/Settings.h"
#include "core/ViewState.h"
#include "platform/base/Dialogs.h"
#include "platform/gui/Grid.h"
#include "platform/gui/ZoomOverlay.h"
#include "platform/media/MediaPlayer.h"
#include "recordings/PlaybackTarget.h"
#include "recordings/RecAviPlayerf.h"
#include "recordings/RecordingFiles.h"
#include "recordings/RecordingPlayback.h"

#include <QApplication>
#include <QComboBox>
#include <QContextMenuEvent>
#include <QDir>
#include <QLabel>
#include <QListWidget>
#include <QMediaPlayer>
#include <QMenu>
#include <QPointer>
#include <QPushButton>
#include <QTime>
#include <QTimer>
#include <QUrl>
#include <functional>
#include <gtest/gtest.h>

namespace {

using testsupport::click;
using testsupport::control;

// Waits for a player: the first one of a process loads its plugins, and the machine is shared.
constexpr int kPlayerWaitMs = 30000;

// The service script that is asked for a recording's file list. Tests wait for a query to it and
// check how that query ends.
const QString kFilesScript = QStringLiteral("/main/recget.php");
// What a thumbnail caption reads when no block of the recording lies behind it. It is also the
// single box text when a loaded list yields no entry.
const QString kNoRecording = QStringLiteral("録画データがありません。");
// The player's caption while it waits for the service. It must be sampled while gBusy is set,
// because it changes once the load has run.
const QString kLoadingCaption =
    QStringLiteral("Kanshiro   録画データ読込中．．　しばらくお待ち下さい。");

// Builds on the shared recordings fixture, so every test starts with the demo service and its
// seeded bookings. Any response a test replaces is dropped with clearFaults before the next
// replacement.
class RecordingPlayer : public recordingstest::RecordingScreens {
protected:
    void SetUp() override {
        RecordingScreens::SetUp();
        // Nothing below runs on a fixture whose base setup already failed fatally.
        if (HasFatalFailure()) {
            return;
        }
        // The made-up recordings other tests add, without files: C005 timer, C011 weekday.
        demo->execute("DELETE FROM timer_bookings WHERE camid = 'C005'");
        demo->execute("DELETE FROM weekday_bookings WHERE camid = 'C011'");
    }

    void TearDown() override {
        stillPoll.stop(); // its action may refer to the finished test's locals
        // No player window outlives the test that opened it, so the next test's lookups by object
        // name find only its own.
        testsupport::deleteWindows(
            [](const QWidget* window) { return window->objectName() == "RecAviPlayerf"; });
        RecordingScreens::TearDown();
    }

    // Plays row 1 of camera 1's list (C001) from the play list, as a person does, and waits until
    // the player has read the recording (or failed to).
    QWidget* play(const char* list) {
        QWidget* screen = open(list, 1);
        chooseRow(screen, 1);
        click(screen, "cmdPlay");
        QWidget* player = shown("RecAviPlayerf");
        // The load has run once the caption is no longer the one the window opened with.
        EXPECT_TRUE(QTest::qWaitFor(
            [&] { return player->windowTitle() != "Kanshiroタイマー録画プレイヤー"; }, 10000));
        // Whether the load succeeded or failed, the busy cursor it set must be gone by the time
        // the caption has changed.
        EXPECT_FALSE(QApplication::overrideCursor());
        return player;
    }

    // The visible one of WMP_0 and WMP_1 plays the current minute, while the hidden one already
    // holds the next. Returns null when neither is visible, as after a failed load.
    static MediaPlayer* activePlayer(const QWidget* player) {
        for (const char* name : {"WMP_0", "WMP_1"}) {
            auto* candidate = control<MediaPlayer>(player, name);
            if (candidate->isVisible()) {
                return candidate;
            }
        }
        return nullptr;
    }

    // The file name of the minute the visible player plays, "yyyymmddhhmm.avi".
    static QString playing(const QWidget* player) {
        const MediaPlayer* active = activePlayer(player);
        // Only the file name is compared, so tests do not depend on the host or folder under
        // gRecHome.
        return active ? QUrl(active->url()).fileName() : QString();
    }

    // Waits until the visible player plays the minute (and says so).
    static bool playsMinute(const QWidget* player, const QString& file) {
        // Both the URL and the Playing status must hold at once. The hidden player carries the
        // next minute's URL before it plays, so the URL alone proves nothing.
        return QTest::qWaitFor(
            [&] {
                const MediaPlayer* active = activePlayer(player);
                // active is not null here, because playing() yields an empty name when no player
                // is visible and the comparison then fails first.
                return playing(player) == file && active->status() == MediaPlayer::Status::Playing;
            },
            kPlayerWaitMs);
    }

    // Lets the visible player's minute run out: once it plays, it is moved to its last second and
    // a half.
    static bool runOut(const QWidget* player) {
        // Seeking the QMediaPlayer inside the visible MediaPlayer lets a one-minute clip end
        // within about a second and a half of waiting.
        auto* media = activePlayer(player)->findChild<QMediaPlayer*>();
        return QTest::qWaitFor(
            [&] {
                // The seek is attempted only once the clip plays, knows its duration and has moved
                // past 0. Until then the poll keeps waiting.
                if (media->playbackState() != QMediaPlayer::PlayingState ||
                    media->duration() <= 0 || media->position() <= 0) {
                    return false;
                }
                // Seeks only while more than 3 s remain, so a later poll does not seek again. With
                // a 60000 ms clip the seek goes to 58500, and 58500 >= 57000 then holds.
                if (media->position() < media->duration() - 3000) {
                    media->setPosition(media->duration() - 1500);
                }
                return media->position() >= media->duration() - 3000;
            },
            kPlayerWaitMs);
    }

    // Captions of lblSam_0 up to lblSam_(kThumbnails-1), in thumbnail order.
    static QStringList captions(const QWidget* player) {
        QStringList texts;
        for (int t = 0; t < kThumbnails; ++t) {
            texts.append(
                control<QLabel>(player, qPrintable(QStringLiteral("lblSam_%1").arg(t)))->text());
        }
        return texts;
    }

    // "1" where the caption is in the current colour (red), "0" where in the normal one.
    static QString currentCaptions(const QWidget* player) {
        // Pure red marks the thumbnail whose block is playing. For example, "000100" means
        // thumbnail 3 and no other.
        QString marks;
        for (int t = 0; t < kThumbnails; ++t) {
            const auto* caption =
                control<QLabel>(player, qPrintable(QStringLiteral("lblSam_%1").arg(t)));
            marks +=
                caption->palette().color(QPalette::WindowText) == QColor(255, 0, 0) ? u'1' : u'0';
        }
        return marks;
    }

    // The thumbnails showing a still of the recording (320x240), "1" each, the others "0".
    static QString stills(const QWidget* player) {
        QString marks;
        for (int t = 0; t < kThumbnails; ++t) {
            // A 320x240 pixmap counts as a still of this recording, matching the size in the
            // player's title. Any other size, including an empty pixmap, gives "0".
            const QPixmap picture =
                control<QLabel>(player, qPrintable(QStringLiteral("imgSam_%1").arg(t)))->pixmap();
            marks += picture.size() == QSize(320, 240) ? u'1' : u'0';
        }
        return marks;
    }

    // The document path of the recording's file list.
    static QString fileListPath() {
        // Only the path of the document URL built for gCid and gUserId is used. Replacing the
        // response at this path serves a made-up file list.
        return QUrl(service::documentUrl(gCid, gUserId, QStringLiteral("NO9"))).path();
    }

    // The first still of C001's recording (09:30) comes delayMs late; while the player waits for
    // it (busy, its three half-hours listed), action runs once with the player and its list.
    void whileTheFirstStillArrives(int delayMs,
                                   std::function<void(QWidget*, QListWidget*)> action) {
        // The response for the 09:30 still is held back delayMs, so the player stays busy inside
        // its thumbnail fetch for that long.
        demo->setFault(QUrl(gRecHome).path() +
                           "rec/VQR1000000001/C001/timer-1/20261130/202611300930.jpg",
                       {.body = {}, .delayMs = delayMs, .pass = true});
        // Runs on every pass of the event loop, including the passes inside play()'s own wait. It
        // fires action once a player window is busy and lists all three half-hours, which means
        // the entries are built but the stills are not.
        QObject::connect(&stillPoll, &QTimer::timeout, qApp, [this, action = std::move(action)] {
            for (QWidget* window : QApplication::topLevelWidgets()) {
                auto* list = window->findChild<QListWidget*>("lstDet");
                if (gBusy && window->objectName() == "RecAviPlayerf" && list &&
                    list->count() == 3) {
                    // Stopped before action runs, because action may click and spin the event
                    // loop, and it must not be entered a second time.
                    stillPoll.stop();
                    action(window, list);
                    return;
                }
            }
        });
        stillPoll.start(0);
    }

    // The tests check that this folder holds no .jpg afterwards, so fetched stills are never left
    // on disk.
    testsupport::ProgramFolder programFolder;
    // Collects the boxes the screens raise; tests compare their texts in order and their icons.
    dialogs::Script script;
    // A member rather than a local, so TearDown can stop it; its action captures the test's locals
    // by reference.
    QTimer stillPoll;
};

// ---- The play lists --------------------------------------------------------------------------

TEST_F(RecordingPlayer, ThePlayListsCheckInOrderAndHandTheirRowToThePlayer) {
    // Each list has its caption, its title for camera 1, a camera with no recordings of its kind,
    // the target expected for row 1, and the weekday parameter its request must end with.
    const struct {
        const char* list;
        const char* caption;
        const char* title;
        qint16 emptyCamera; // a camera without recordings of the kind
        PlaybackTarget target;
        const char* youbi;
    } lists[] = {
        {"frmTrecPlay",
         "Kanshiroタイマー録画再生",
         "入口タイマー録画一覧",
         4,
         {"本店", "C001", "入口", "202611300930", "202611301035", 0, 1, 1, 1},
         "&YOUBI=0"},
        {"frmSrecPlay",
         "Kanshiro曜日録画再生",
         "入口曜日録画一覧",
         2,
         {"本店", "C001", "入口", "0900", "0903", 1, 2, 1, 1},
         "&YOUBI=1"},
    };
    // The box text expected when play is clicked while gBusy is set.
    const QString busy =
        QStringLiteral("ただいま通信中です。\r\nしばらくたってから再度処理ください。");
    for (const auto& l : lists) {
        SCOPED_TRACE(l.list);
        // In each state play must refuse and open no player. Busy and switching are also tried on
        // the empty camera. Because they give their own outcome there instead of the empty-list
        // box, both are checked before emptiness.
        const struct {
            const char* state;
            bool busy, switching, empty;
            QString box;
            dialogs::Icon icon;
        } cases[] = {
            {"busy", true, false, true, busy, dialogs::Icon::Information},
            {"switching", false, true, true, {}, {}},
            {"empty list", false, false, true, QStringLiteral("現在再生できる録画はありません。"),
             dialogs::Icon::Critical},
            {"nothing chosen", false, false, false,
             QStringLiteral("再生する録画を選択してください。"), dialogs::Icon::Critical},
        };
        for (const auto& c : cases) {
            SCOPED_TRACE(c.state);
            script.boxes.clear();
            // The empty cases open the camera without recordings, whose grid has one row only. The
            // "nothing chosen" case opens camera 1 and chooses no row, leaving gridRow at 0.
            QWidget* screen = open(l.list, c.empty ? l.emptyCamera : 1);
            EXPECT_EQ(screen->windowTitle(), l.caption);
            EXPECT_EQ(control<Grid>(screen, "vsfgRec")->rows() == 1, c.empty);
            EXPECT_EQ(control<Grid>(screen, "vsfgRec")->gridRow(), 0);
            // These are process-wide flags, so they are reset right after the click, before any
            // expectation can fail, and never leak into later cases.
            gBusy = c.busy;
            gScreenSwitching = c.switching;
            click(screen, "cmdPlay");
            gBusy = false;
            gScreenSwitching = false;
            if (c.box.isEmpty()) {
                EXPECT_TRUE(script.boxes.isEmpty());
            } else {
                ASSERT_EQ(script.texts(), QStringList({c.box}));
                EXPECT_EQ(script.boxes[0].icon, c.icon);
            }
            EXPECT_FALSE(testsupport::shownWindow("RecAviPlayerf"));
            delete screen;
        }
        // Clears earlier requests so that queriesTo below sees only this play's request for the
        // file list.
        demo->clearRequests();
        QWidget* screen = open(l.list, 1);
        EXPECT_EQ(control<QLabel>(screen, "lblTitle")->text(), l.title);
        chooseRow(screen, 1);
        click(screen, "cmdPlay");
        QWidget* player = shown("RecAviPlayerf");
        // The list window is hidden while the player is open; closing the player shows it again
        // below.
        EXPECT_FALSE(testsupport::shownWindow(l.list));
        // The chosen row reaches the player through this global rather than through the window.
        const PlaybackTarget& t = gPlaybackTarget;
        EXPECT_EQ(QStringList({t.StoreName, t.CameraId, t.CameraName, t.FromTime, t.ToTime}),
                  QStringList({l.target.StoreName, l.target.CameraId, l.target.CameraName,
                               l.target.FromTime, l.target.ToTime}));
        EXPECT_EQ(QList<qint16>({t.Weekday, t.Mode, t.SizeCode, t.FrameRate}),
                  QList<qint16>(
                      {l.target.Weekday, l.target.Mode, l.target.SizeCode, l.target.FrameRate}));
        // The list request follows the window's opening asynchronously, so it is awaited. Its
        // query must end with the list's weekday parameter, 0 for the timer list and 1 for the
        // weekday list.
        ASSERT_TRUE(
            QTest::qWaitFor([&] { return !demo->queriesTo(kFilesScript).isEmpty(); }, 10000));
        EXPECT_TRUE(demo->queriesTo(kFilesScript).value(0).endsWith(QLatin1String(l.youbi)));
        // Closing the player comes back to its list.
        ASSERT_TRUE(QTest::qWaitFor(
            [&] { return player->windowTitle() != "Kanshiroタイマー録画プレイヤー"; }, 10000));
        // Closing walks back one screen at a time: from the player to its list, then from the list
        // to frmRECLook.
        click(player, "cmdClose");
        click(shown(l.list), "cmdClose");
        shown("frmRECLook");
    }
}

// ---- Loading a recording ---------------------------------------------------------------------

TEST_F(RecordingPlayer, ARecordingLoadsWithItsHalfHoursThumbnailsAndFirstMinute) {
    // The player's caption while it waits for the service.
    QString captionWhileLoading;
    // Interval 0 samples on every event-loop pass during play(), catching the caption while gBusy
    // is set and the window is visible, before the load changes it.
    QTimer poll;
    QObject::connect(&poll, &QTimer::timeout, qApp, [&] {
        for (const QWidget* window : QApplication::topLevelWidgets()) {
            if (gBusy && window->objectName() == "RecAviPlayerf" && window->isVisible()) {
                captionWhileLoading = window->windowTitle();
                poll.stop();
            }
        }
    });
    poll.start(0);
    QWidget* player = play("frmTrecPlay");
    EXPECT_EQ(captionWhileLoading, kLoadingCaption);
    EXPECT_TRUE(script.boxes.isEmpty()) << script.texts().join(" / ").toStdString();
    // The range in the title ends at 10:34, the last minute that has a file, although the target's
    // ToTime reads 10:35.
    EXPECT_EQ(player->windowTitle(), "入口(本店)  2026/11/30 09:30 - 10:34  "
                                     "<<サイズ：320x240,フレームカウント：1/Sec>>");
    auto* list = control<QListWidget>(player, "lstDet");
    ASSERT_EQ(list->count(), 3);
    EXPECT_EQ(list->item(0)->text(), "2026/11/30 09:30");
    EXPECT_EQ(list->item(2)->text(), "2026/11/30 10:30");
    EXPECT_EQ(list->currentRow(), 0);

    // The recording starts at hh:30: thumbnails 3 to 5 show its first three blocks.
    EXPECT_EQ(captions(player),
              QStringList({kNoRecording, kNoRecording, kNoRecording, "2026/11/30 09:30",
                           "2026/11/30 09:40", "2026/11/30 09:50"}));
    // Stills appear exactly where the captions name a block, on thumbnails 3 to 5.
    EXPECT_EQ(stills(player), "000111");
    EXPECT_EQ(currentCaptions(player), "000100");
    // Stills are shown without being left behind as .jpg files in the program folder.
    EXPECT_TRUE(QDir(programFolder.path()).entryList({"*.jpg"}, QDir::Files).isEmpty());

    EXPECT_TRUE(playsMinute(player, "202611300930.avi"));
    EXPECT_EQ(control<QLabel>(player, "Label3")->text(), "再生中");
    EXPECT_EQ(control<QLabel>(player, "lblPlayTime")->text(), "　2026/11/30 09:30\r\n　の映像");
    EXPECT_FALSE(control<QPushButton>(player, "cmdBack")->isEnabled());
    EXPECT_TRUE(control<QPushButton>(player, "cmdST")->isEnabled());
    // The next minute waits in the other player.
    const MediaPlayer* hidden = control<MediaPlayer>(player, "WMP_0") == activePlayer(player)
                                    ? control<MediaPlayer>(player, "WMP_1")
                                    : control<MediaPlayer>(player, "WMP_0");
    // The hidden player already holds 09:31, so the end of 09:30 only needs a swap.
    EXPECT_EQ(QUrl(hidden->url()).fileName(), "202611300931.avi");
    EXPECT_EQ(QUrl(activePlayer(player)->url()).path(),
              QUrl(gRecHome).path() + "rec/VQR1000000001/C001/timer-1/20261130/202611300930.avi");
}

TEST_F(RecordingPlayer, AFailedLoadLeavesThePlayerOpenAndSaysWhy) {
    // Every file here starts at 09:31, so none falls on minute 00 or 30 and the list yields no
    // entry, although it has a playable file.
    const QByteArray noHalfHour =
        "<?xml version=\"1.0\" encoding=\"Shift_JIS\"?><INETINF9><RECFILES><CID>C</CID>"
        "<CAMID>C001</CAMID><FRTIME>202611300931</FRTIME><TOTIME>202611300933</TOTIME>"
        "<FILE><AVINM>VQR1000000001/C001/timer-1/20261130/202611300931.avi</AVINM>"
        "<JPGNM>VQR1000000001/C001/timer-1/20261130/202611300931.jpg</JPGNM></FILE>"
        "<FILE><AVINM>202611300932NONE</AVINM><JPGNM>202611300932NONE</JPGNM></FILE>"
        "</RECFILES></INETINF9>";
    // A list with its header but no FILE element at all.
    const QByteArray noFiles =
        "<?xml version=\"1.0\" encoding=\"Shift_JIS\"?><INETINF9><RECFILES><CID>C</CID>"
        "<CAMID>C001</CAMID><FRTIME>202611300931</FRTIME><TOTIME>202611300933</TOTIME>"
        "</RECFILES></INETINF9>";
    // Each case gives the path whose response is replaced, that response, the box texts expected
    // in order, and the caption left afterwards.
    const struct {
        const char* name;
        QString path;
        testsupport::DemoFault fault;
        QStringList boxes;
        const char* caption;
    } cases[] = {
        {"recget refused",
         kFilesScript,
         {.body = "NO録画がありません"},
         {"録画がありません", "録画情報の取得に失敗しました。"},
         "Kanshiro   録画データ読込中．．　しばらくお待ち下さい。"},
        {"list not loaded",
         fileListPath(),
         {.body = {}, .status = 404},
         {"ＸＭＬの読み込み失敗。"},
         "Kanshiro   録画データ読込中．．　しばらくお待ち下さい。"},
        {"no file on minute 00 or 30",
         fileListPath(),
         {.body = noHalfHour},
         {kNoRecording},
         "入口(本店)  録画データがありません。"},
        {"no files",
         fileListPath(),
         {.body = noFiles},
         {kNoRecording},
         "入口(本店)  録画データがありません。"},
    };
    // Each case closes its player and comes back to frmTrecPlay, so the next play starts with an
    // empty player. clearFaults first drops the previous case's response.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        script.boxes.clear();
        demo->clearFaults();
        demo->setFault(c.path, c.fault);
        QWidget* player = play("frmTrecPlay");
        EXPECT_EQ(script.texts(), c.boxes);
        for (const dialogs::Box& box : script.boxes) {
            EXPECT_EQ(box.icon, dialogs::Icon::Critical);
        }
        // A refused request or an unreadable list leaves the loading caption. A list that loads
        // but yields no entry instead names the camera and store, followed by the no-recording
        // text.
        EXPECT_EQ(player->windowTitle(), c.caption);
        EXPECT_TRUE(player->isVisible());
        EXPECT_EQ(control<QListWidget>(player, "lstDet")->count(), 0);
        EXPECT_EQ(playing(player), "");
        click(player, "cmdClose");
        shown("frmTrecPlay");
    }
}

// ---- Playing ---------------------------------------------------------------------------------

TEST_F(RecordingPlayer, AThumbnailClickPlaysItsBlock) {
    QWidget* player = play("frmTrecPlay");
    ASSERT_TRUE(playsMinute(player, "202611300930.avi"));
    // Thumbnail 5 holds the 09:50 block in this hh:30 recording, so the click plays from 09:50.
    click(player, "imgSam_5");
    EXPECT_TRUE(playsMinute(player, "202611300950.avi"));
    EXPECT_EQ(currentCaptions(player), "000001");
    EXPECT_EQ(control<QLabel>(player, "lblPlayTime")->text(), "　2026/11/30 09:50\r\n　の映像");
    // Back is offered because 09:49 comes before 09:50.
    EXPECT_TRUE(control<QPushButton>(player, "cmdBack")->isEnabled());
    // A thumbnail without a block of the recording does nothing.
    click(player, "imgSam_1");
    EXPECT_EQ(playing(player), "202611300950.avi");
    EXPECT_EQ(currentCaptions(player), "000001");
}

TEST_F(RecordingPlayer, ASelectionWhileStillsArriveGetsTheThumbnailsOfItsOwnHour) {
    // The first still comes late; meanwhile the next half-hour is chosen.
    bool clicked = false;
    // The click on the 10:00 entry lands while the 09:30 hour's first still is still being
    // fetched. The thumbnails that follow must belong to the newly chosen hour, not to the fetch
    // that was under way.
    whileTheFirstStillArrives(800, [&](QWidget*, QListWidget* list) {
        clicked = true;
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {},
                          list->visualItemRect(list->item(1)).center());
    });
    QWidget* player = play("frmTrecPlay");
    ASSERT_TRUE(clicked);
    EXPECT_EQ(control<QListWidget>(player, "lstDet")->currentRow(), 1);
    EXPECT_TRUE(playsMinute(player, "202611301000.avi"));
    // The 10:00 hour has blocks 10:00 to 10:30 on thumbnails 0 to 3. The recording ends at 10:34,
    // so thumbnails 4 and 5 stay empty.
    EXPECT_EQ(captions(player),
              QStringList({"2026/11/30 10:00", "2026/11/30 10:10", "2026/11/30 10:20",
                           "2026/11/30 10:30", kNoRecording, kNoRecording}));
    EXPECT_EQ(stills(player), "111100");
    EXPECT_EQ(currentCaptions(player), "100000");
    EXPECT_TRUE(QDir(programFolder.path()).entryList({"*.jpg"}, QDir::Files).isEmpty());
}

TEST_F(RecordingPlayer, TheEndOfAMinuteSwapsToTheNextOneAndTheLastMinuteStops) {
    QWidget* player = play("frmTrecPlay");
    ASSERT_TRUE(playsMinute(player, "202611300930.avi"));
    const MediaPlayer* first = activePlayer(player);
    ASSERT_TRUE(runOut(player));
    EXPECT_TRUE(playsMinute(player, "202611300931.avi"));
    // The next minute plays on the other player, not by reloading the first one.
    EXPECT_NE(activePlayer(player), first);
    EXPECT_EQ(control<QLabel>(player, "lblPlayTime")->text(), "　2026/11/30 09:31\r\n　の映像");
    EXPECT_EQ(control<QLabel>(player, "Label3")->text(), "再生中");

    // The last minute of the recording, 10:34, ends playback.
    auto* list = control<QListWidget>(player, "lstDet");
    // Entry 2 is the 10:30 half-hour, the last one, holding the recording's final minutes.
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {},
                      list->visualItemRect(list->item(2)).center());
    ASSERT_TRUE(playsMinute(player, "202611301030.avi"));
    // Four forward steps from 10:30 reach 10:34, after which forward is no longer offered.
    for (const char* minute :
         {"202611301031.avi", "202611301032.avi", "202611301033.avi", "202611301034.avi"}) {
        click(player, "cmdST");
        ASSERT_TRUE(playsMinute(player, minute));
    }
    EXPECT_FALSE(control<QPushButton>(player, "cmdST")->isEnabled());
    // When the last minute runs out, playback stops on it instead of starting over, and the status
    // label reads 停止.
    ASSERT_TRUE(runOut(player));
    EXPECT_TRUE(QTest::qWaitFor([&] { return control<QLabel>(player, "Label3")->text() == "停止"; },
                                kPlayerWaitMs));
    EXPECT_EQ(playing(player), "202611301034.avi");
}

// A file list of C001's recording from first up to (not including) end, the minutes from
// outageFrom up to outageTo without video or stills.
QByteArray listWithOutage(QTime first, QTime end, QTime outageFrom, QTime outageTo) {
    const QString folder = QStringLiteral("VQR1000000001/C001/timer-1/20261130/");
    const QString day = QStringLiteral("20261130");
    // FRTIME is first and TOTIME is end, both as yyyyMMddHHmm on the same day.
    QByteArray list = "<?xml version=\"1.0\" encoding=\"Shift_JIS\"?><INETINF9><RECFILES>"
                      "<CID>C</CID><CAMID>C001</CAMID><FRTIME>" +
                      (day + first.toString(QStringLiteral("HHmm"))).toUtf8() +
                      "</FRTIME><TOTIME>" + (day + end.toString(QStringLiteral("HHmm"))).toUtf8() +
                      "</TOTIME>";
    // One FILE per minute, from first up to but not including end. For example, 09:30 to 09:52
    // gives 22 files.
    for (QTime minute = first; minute < end; minute = minute.addSecs(60)) {
        const QString stamp = day + minute.toString(QStringLiteral("HHmm"));
        // The range is half-open, so (09:31, 09:50) marks 09:31 up to and including 09:49.
        const bool out = minute >= outageFrom && minute < outageTo;
        // A minute in the outage carries its stamp followed by NONE in both names; any other
        // minute gets its .avi and .jpg under the camera's day folder.
        list += QStringLiteral("<FILE><AVINM>%1</AVINM><JPGNM>%2</JPGNM></FILE>")
                    .arg(out ? stamp + "NONE" : folder + stamp + ".avi",
                         out ? stamp + "NONE" : folder + stamp + ".jpg")
                    .toUtf8();
    }
    return list + "</RECFILES></INETINF9>";
}

TEST_F(RecordingPlayer, AnOutageAndAMinuteThatCannotPlayArePassedOver) {
    const QString folder = QStringLiteral("VQR1000000001/C001/timer-1/20261130/");
    const struct {
        const char* name;
        QString path;
        testsupport::DemoFault fault;
        const char* next; // the minute that plays after 09:30
        QString entry;    // what the list's first entry reads then
    } cases[] = {
        // 09:31 to 09:49 without video or stills: thumbnail 4 shows none.
        {"outage",
         fileListPath(),
         {.body = listWithOutage(QTime(9, 30), QTime(9, 52), QTime(9, 31), QTime(9, 50))},
         "202611300950.avi",
         "2026/11/30 09:30"},
        // The status gives way to the next minute's at once; the list keeps the failure.
        {"09:31 cannot be played",
         QUrl(gRecHome).path() + "rec/" + folder + "202611300931.avi",
         {.body = {}, .status = 404},
         "202611300932.avi",
         "2026/11/30 09:30\n　09:31 再生できません"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        demo->clearFaults();
        // Only this case's path answers differently; every other request gets the demo service's
        // normal response.
        demo->setFault(c.path, c.fault);
        QWidget* player = play("frmTrecPlay");
        ASSERT_TRUE(playsMinute(player, "202611300930.avi"));
        ASSERT_TRUE(runOut(player));
        // In both cases the player lands past the gap on its own, without any click.
        EXPECT_TRUE(playsMinute(player, c.next)) << playing(player).toStdString();
        auto* list = control<QListWidget>(player, "lstDet");
        EXPECT_EQ(list->currentRow(), 0);
        // A minute that could not play is kept as a second line on its entry, while playback has
        // already moved on.
        EXPECT_EQ(list->item(0)->text(), c.entry);
        click(player, "cmdClose");
        shown("frmTrecPlay");
    }
    // Neither an outage nor a minute that cannot play raises a box.
    EXPECT_TRUE(script.boxes.isEmpty()) << script.texts().join('|').toStdString();
}

// An outage from 10:01 to 10:32 passed from the 10:00 entry lands in the next half-hour: its entry
// is selected with the minute found, and the minutes after the outage play once.
TEST_F(RecordingPlayer, AnOutageIntoTheNextHalfHourSelectsItsEntry) {
    // The list holds 10:00 to 10:34 with 10:01 to 10:32 empty, so its two entries are 10:00 and
    // 10:30. Only 10:00, 10:33 and 10:34 have video.
    demo->setFault(fileListPath(), {.body = listWithOutage(QTime(10, 0), QTime(10, 35),
                                                           QTime(10, 1), QTime(10, 33))});
    QWidget* player = play("frmTrecPlay");
    ASSERT_TRUE(playsMinute(player, "202611301000.avi"));
    auto* list = control<QListWidget>(player, "lstDet");
    ASSERT_EQ(list->count(), 2);
    EXPECT_EQ(list->item(1)->text(), "2026/11/30 10:30");
    EXPECT_EQ(list->currentRow(), 0);
    ASSERT_TRUE(runOut(player));
    // The first video after 10:00 is 10:33, which lies in the 10:30 half-hour, so row 1 becomes
    // current as it plays.
    ASSERT_TRUE(playsMinute(player, "202611301033.avi")) << playing(player).toStdString();
    EXPECT_EQ(list->currentRow(), 1);
    ASSERT_TRUE(runOut(player));
    // 10:34 follows 10:33 with row 1 kept, so the minutes after the gap play once each, in order.
    EXPECT_TRUE(playsMinute(player, "202611301034.avi")) << playing(player).toStdString();
    EXPECT_EQ(list->currentRow(), 1);
    EXPECT_TRUE(script.boxes.isEmpty()) << script.texts().join('|').toStdString();
}

TEST_F(RecordingPlayer, StepsCrossThumbnailsAndHalfHoursAndKeepTheSpeed) {
    QWidget* player = play("frmTrecPlay");
    ASSERT_TRUE(playsMinute(player, "202611300930.avi"));
    auto* speed = control<QComboBox>(player, "cmbSpeed");
    EXPECT_EQ(speed->currentText(), "1倍速");
    // The speed is chosen before the entry changes, so the checks below show that it survives
    // entry changes and steps.
    speed->setCurrentIndex(speed->findText("4倍速"));

    auto* list = control<QListWidget>(player, "lstDet");
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {},
                      list->visualItemRect(list->item(1)).center());
    ASSERT_TRUE(playsMinute(player, "202611301000.avi"));
    EXPECT_EQ(currentCaptions(player), "100000");
    // Back out of 10:00 into the half-hour before: the list and the thumbnails follow.
    click(player, "cmdBack");
    // Back from 10:00 crosses into entry 0. 09:59 lies in the 09:50 block, which sits on thumbnail
    // 5 of that hh:30 entry.
    EXPECT_TRUE(playsMinute(player, "202611300959.avi"));
    EXPECT_EQ(list->currentRow(), 0);
    EXPECT_EQ(captions(player).at(5), "2026/11/30 09:50");
    EXPECT_EQ(currentCaptions(player), "000001");
    // The arrow keys step too while the video has the focus.
    auto* video = control<QWidget>(player, "fraVideo");
    // The arrow keys step only while fraVideo has the focus.
    video->setFocus();
    QTest::keyClick(video, Qt::Key_Right);
    EXPECT_TRUE(playsMinute(player, "202611301000.avi"));
    EXPECT_EQ(list->currentRow(), 1);
    QTest::keyClick(video, Qt::Key_Left);
    EXPECT_TRUE(playsMinute(player, "202611300959.avi"));
    // Both players keep 4x, the one that played and the one that took over.
    for (const char* name : {"WMP_0", "WMP_1"}) {
        EXPECT_EQ(control<MediaPlayer>(player, name)->rate(), 4.0) << name;
    }
}

TEST_F(RecordingPlayer, FullScreenComesBackWithEscOrADoubleClick) {
    QWidget* player = play("frmTrecPlay");
    ASSERT_TRUE(playsMinute(player, "202611300930.avi"));
    auto* video = control<QWidget>(player, "fraVideo");
    // The video's place is remembered so the return from full screen can be compared with it.
    const QRect place = video->geometry();
    EXPECT_EQ(control<QPushButton>(player, "Command4")->toolTip(),
              "フルスクリーンで再生（［Esc]で戻る）");
    click(player, "Command4");
    EXPECT_TRUE(video->isWindow());
    EXPECT_TRUE(video->windowState() & Qt::WindowFullScreen);
    // In full screen the visible player is resized to fill the whole video window.
    EXPECT_EQ(activePlayer(player)->size(), video->size());
    // Minutes go on swapping inside the full screen.
    ASSERT_TRUE(runOut(player));
    EXPECT_TRUE(playsMinute(player, "202611300931.avi"));
    EXPECT_TRUE(video->isWindow());
    QTest::keyClick(video, Qt::Key_Escape);
    EXPECT_FALSE(video->isWindow());
    // Esc puts the video back exactly where it was, and the player shrinks with it.
    EXPECT_EQ(video->geometry(), place);
    EXPECT_EQ(activePlayer(player)->size(), place.size());

    // A double click on the player toggles full screen in both directions.
    QTest::mouseDClick(activePlayer(player), Qt::LeftButton);
    EXPECT_TRUE(video->isWindow());
    QTest::mouseDClick(activePlayer(player), Qt::LeftButton);
    EXPECT_FALSE(video->isWindow());
}

// The video's digital zoom belongs to the recording: it holds while the minutes swap and in
// full screen, its keys work beside the video's own, and a new recording starts at 1x.
TEST_F(RecordingPlayer, TheZoomHoldsAcrossMinutesAndFullScreenAndANewRecordingStartsAtOneX) {
    QWidget* player = play("frmTrecPlay");
    ASSERT_TRUE(playsMinute(player, "202611300930.avi"));
    auto* zoom = control<ZoomOverlay>(player, "picZoom");
    auto* video = control<QWidget>(player, "fraVideo");
    EXPECT_TRUE(zoom->isHidden());
    MediaPlayer* first = activePlayer(player);
    // Four wheel steps give 1.25^4 = 2.44140625, the same 1.25 step that "+" applies below.
    testsupport::turnWheel(first, first->rect().center(), 4);
    const double factor = zoom->zoom().factor();
    EXPECT_NEAR(factor, 2.44140625, 1e-9);
    EXPECT_TRUE(zoom->isVisible());
    // The label shows the factor rounded to one decimal, so 2.44140625 reads ×2.4.
    EXPECT_EQ(control<QLabel>(player, "lblZoom")->text(), "×2.4");
    // It shows the recording's own frames (320x240).
    EXPECT_TRUE(
        QTest::qWaitFor([&] { return zoom->picture().size() == QSize(320, 240); }, kPlayerWaitMs));
    const QRectF part = zoom->zoom().visiblePart();

    // The next minute plays in the other player: the zoom stays, fed by that player.
    ASSERT_TRUE(runOut(player));
    ASSERT_TRUE(playsMinute(player, "202611300931.avi"));
    ASSERT_NE(activePlayer(player), first);
    // A changed cacheKey proves that the overlay now shows frames from the player that took over.
    const qint64 shown = zoom->picture().cacheKey();
    EXPECT_TRUE(
        QTest::qWaitFor([&] { return zoom->picture().cacheKey() != shown; }, kPlayerWaitMs));
    EXPECT_EQ(zoom->zoom().factor(), factor);
    EXPECT_EQ(zoom->zoom().visiblePart(), part);
    EXPECT_TRUE(zoom->isVisible());
    click(player, "cmdST");
    ASSERT_TRUE(playsMinute(player, "202611300932.avi"));
    EXPECT_EQ(zoom->zoom().factor(), factor);

    // Full screen and back: the zoom covers the video at every size.
    click(player, "Command4");
    ASSERT_TRUE(video->isWindow());
    EXPECT_EQ(zoom->geometry(), video->rect());
    EXPECT_EQ(zoom->zoom().factor(), factor);
    EXPECT_TRUE(zoom->isVisible());
    // Keys go to the zoomed picture while it shows, and on to the video when it has no use for
    // them.
    const auto keyTarget = [&]() -> QWidget* { return zoom->isVisible() ? zoom : video; };
    QTest::keyClick(keyTarget(), Qt::Key_Escape);
    EXPECT_FALSE(video->isWindow());
    EXPECT_EQ(zoom->geometry(), video->rect());
    EXPECT_EQ(zoom->zoom().visiblePart(), part);

    // The keys: "+" and "-" step, "0" returns to 1x; the arrows still step the minutes.
    QTest::keyClick(keyTarget(), Qt::Key_Plus);
    EXPECT_NEAR(zoom->zoom().factor(), factor * 1.25, 1e-9);
    QTest::keyClick(keyTarget(), Qt::Key_Right);
    EXPECT_TRUE(playsMinute(player, "202611300933.avi"));
    QTest::keyClick(keyTarget(), Qt::Key_0);
    EXPECT_EQ(zoom->zoom().factor(), 1.0);
    EXPECT_TRUE(zoom->isHidden());
    // Sent to the video because the overlay is hidden at 1x.
    QTest::keyClick(video, Qt::Key_Minus); // never below 1x
    EXPECT_EQ(zoom->zoom().factor(), 1.0);
    // The button returns to 1x as well.
    testsupport::turnWheel(video, video->rect().center(), 2);
    ASSERT_TRUE(zoom->isVisible());
    click(player, "cmdZoomReset");
    EXPECT_EQ(zoom->zoom().factor(), 1.0);
    EXPECT_TRUE(zoom->isHidden());

    // Zoomed, then another recording: it starts at 1x.
    testsupport::turnWheel(video, video->rect().center(), 3);
    ASSERT_GT(zoom->zoom().factor(), 1.0);
    // A QPointer becomes null once the window is destroyed. Waiting for that makes the next play
    // open a fresh player window rather than the old one.
    const QPointer<QWidget> closed(player);
    click(player, "cmdClose");
    ASSERT_TRUE(QTest::qWaitFor([&] { return closed.isNull(); }, kPlayerWaitMs));
    QWidget* next = play("frmSrecPlay");
    // The weekday list's row 1 starts at 09:00 on 2026/11/23.
    ASSERT_TRUE(playsMinute(next, "202611230900.avi"));
    auto* nextZoom = control<ZoomOverlay>(next, "picZoom");
    EXPECT_EQ(nextZoom->zoom().factor(), 1.0);
    EXPECT_TRUE(nextZoom->isHidden());
    EXPECT_TRUE(script.boxes.isEmpty()) << script.texts().join('|').toStdString();
}

TEST_F(RecordingPlayer, FullScreenHasAMenuOfThePlayersCommands) {
    QWidget* player = play("frmTrecPlay");
    ASSERT_TRUE(playsMinute(player, "202611300930.avi"));
    auto* video = control<QWidget>(player, "fraVideo");
    // Asks the video for its menu, as a right click does; the menu shown, or none.
    const auto menu = [&]() -> QMenu* {
        QWidget* target = activePlayer(player);
        QContextMenuEvent event(QContextMenuEvent::Mouse, target->rect().center(),
                                target->mapToGlobal(target->rect().center()));
        QApplication::sendEvent(target, &event);
        for (QMenu* shown : video->findChildren<QMenu*>("mnuVideo")) {
            if (shown->isVisible()) {
                return shown;
            }
        }
        return nullptr;
    };
    // The menu is hidden before the action is triggered, so the action runs with no popup open.
    // ASSERT and FAIL here end only this lambda, not the test.
    const auto choose = [](QMenu* shown, const QString& text) {
        for (QAction* action : shown->actions()) {
            if (action->text() == text) {
                ASSERT_TRUE(action->isEnabled()) << text.toStdString();
                shown->hide();
                action->trigger();
                return;
            }
        }
        FAIL() << "no item " << text.toStdString();
    };
    // Outside full screen the video has no menu.
    EXPECT_EQ(menu(), nullptr);

    click(player, "Command4");
    ASSERT_TRUE(video->isWindow());
    QMenu* shown = menu();
    ASSERT_NE(shown, nullptr);
    QStringList items;
    for (const QAction* action : shown->actions()) {
        if (!action->isSeparator()) {
            items.append(action->text());
        }
    }
    EXPECT_EQ(items, QStringList({"再生/一時停止", "１分前", "一分後", "0.5倍速", "1倍速", "2倍速",
                                  "4倍速", "フルスクリーン解除"}));
    // 09:30 is the first minute, so the step back is offered in the menu only disabled.
    EXPECT_FALSE(shown->actions()[1]->isEnabled()); // nothing before 09:30
    choose(shown, "再生/一時停止");
    EXPECT_TRUE(QTest::qWaitFor(
        [&] { return activePlayer(player)->status() == MediaPlayer::Status::Paused; },
        kPlayerWaitMs));
    // A new menu is requested for each choice, since each one hides the menu it used.
    choose(menu(), "再生/一時停止");
    EXPECT_TRUE(playsMinute(player, "202611300930.avi"));
    choose(menu(), "一分後");
    EXPECT_TRUE(playsMinute(player, "202611300931.avi"));
    choose(menu(), "１分前");
    EXPECT_TRUE(playsMinute(player, "202611300930.avi"));
    choose(menu(), "2倍速");
    EXPECT_EQ(control<QComboBox>(player, "cmbSpeed")->currentText(), "2倍速");
    shown = menu();
    ASSERT_NE(shown, nullptr);
    // The speed items act as one group: only the speed chosen is checked.
    for (const QAction* action : shown->actions()) {
        EXPECT_EQ(action->isChecked(), action->text() == "2倍速") << action->text().toStdString();
    }
    EXPECT_TRUE(video->isWindow());
    choose(shown, "フルスクリーン解除");
    EXPECT_FALSE(video->isWindow());
    // Leaving full screen from the menu returns the video to its fixed place in the window.
    EXPECT_EQ(video->geometry(), kit::toRect(RecAviPlayerf::kVideoPlace));
}

// A still that takes long holds nobody in the player: a close during its download stops it and
// goes back to the play list without a word.
TEST_F(RecordingPlayer, ClosingWhileAStillArrivesStopsItAndGoesBack) {
    bool clicked = false;
    // The still is held back 60 s, longer than the 20 s waits below, so the close must interrupt
    // the download rather than wait it out.
    whileTheFirstStillArrives(60000, [&](QWidget* player, QListWidget*) {
        clicked = true;
        click(player, "cmdClose");
    });
    open("frmTrecPlay", 1);
    chooseRow(shown("frmTrecPlay"), 1);
    click(shown("frmTrecPlay"), "cmdPlay");
    ASSERT_TRUE(QTest::qWaitFor([&] { return clicked; }, 20000));
    EXPECT_TRUE(QTest::qWaitFor([] { return !testsupport::shownWindow("RecAviPlayerf"); }, 20000));
    shown("frmTrecPlay");
    // A close during the load still clears the busy flag and empties the recording's file list.
    EXPECT_FALSE(gBusy);
    EXPECT_TRUE(gRecordingFiles.isEmpty());
    EXPECT_TRUE(script.boxes.isEmpty()) << script.texts().join('|').toStdString();
    EXPECT_TRUE(QDir(programFolder.path()).entryList({"*.jpg"}, QDir::Files).isEmpty());
}

TEST_F(RecordingPlayer, ClosingGoesBackToThePlayListAndEmptiesTheLists) {
    QWidget* player = play("frmSrecPlay");
    // The weekday recording's two Mondays: each entry plays its own day.
    auto* list = control<QListWidget>(player, "lstDet");
    // The weekday recording covers two Mondays, 2026/11/23 and 2026/11/30, so it has one entry for
    // each day.
    ASSERT_EQ(list->count(), 2);
    EXPECT_EQ(list->item(1)->text(), "2026/11/30 09:00");
    ASSERT_TRUE(playsMinute(player, "202611230900.avi"));
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {},
                      list->visualItemRect(list->item(1)).center());
    EXPECT_TRUE(playsMinute(player, "202611300900.avi"));
    // The file and block lists are process-wide and stay filled while the player is open.
    EXPECT_FALSE(gRecordingFiles.isEmpty());
    EXPECT_FALSE(gRecordingBlocks.isEmpty());

    click(player, "cmdClose");
    shown("frmSrecPlay");
    EXPECT_FALSE(testsupport::shownWindow("RecAviPlayerf"));
    EXPECT_TRUE(gRecordingFiles.isEmpty());
    EXPECT_TRUE(gRecordingBlocks.isEmpty());
    // Closing empties the lists but keeps the target handed over, which here reads the weekday
    // list's mode, 2.
    EXPECT_EQ(gPlaybackTarget.Mode, 2);
}

} // namespace
