#include "recordings/RecordingPlayback.h"

#include <QDateTime>
#include <functional>
#include <gtest/gtest.h>
#include <utility>

namespace {

// ---- Recordings made up for the cases --------------------------------------------------------

// A recording of count minutes from start ("yyyyMMddhhmm"), named as the recording server names
// its files; the minutes in noVideo have neither video nor still.
QList<RecordingFile> minutes(const char* start, int count, const QStringList& noVideo = {}) {
    QList<RecordingFile> files;
    QDateTime minute = QDateTime::fromString(QString::fromLatin1(start), "yyyyMMddHHmm");
    for (int i = 0; i < count; ++i, minute = minute.addSecs(60)) {
        const QString stamp = minute.toString("yyyyMMddHHmm");
        const QString folder = "VQR1000000001/C001/timer-1/" + stamp.left(8) + '/';
        files.append(noVideo.contains(stamp.right(4))
                         ? MakeRecordingFile(stamp + "NONE", stamp + "NONE")
                         : MakeRecordingFile(folder + stamp + ".avi", folder + stamp + ".jpg"));
    }
    return files;
}

// The seeded timer recording of C001: 09:30 to 10:35, no picture at 09:47 and 10:12.
QList<RecordingFile> seededTimer() {
    return minutes("202611300930", 65, {"0947", "1012"});
}

// What the logic had the screen do, one line each.
class ViewLog : public PlaybackView {
public:
    QStringList events;
    QList<MinutePlay> plays;
    std::function<void()> duringPlay; // runs inside the next swap, as a player's signal would

    void showEntry(int entry) override { events.append(QStringLiteral("entry %1").arg(entry)); }
    void clearThumbnails() override { events.append("clear"); }
    void loadThumbnails(int base) override { events.append(QStringLiteral("thumbs %1").arg(base)); }
    void playMinute(const MinutePlay& play) override {
        events.append("play " + play.file.TimeText);
        plays.append(play);
        if (duringPlay) {
            std::exchange(duringPlay, nullptr)();
        }
    }
    void closePlayer(int player) override { events.append(QStringLiteral("close %1").arg(player)); }
};

// A player over a recording, as the screen holds one.
struct Player {
    explicit Player(QList<RecordingFile> recording)
        : files(std::move(recording)), blocks(BuildRecordingBlocks(files)),
          playback(files, blocks, &view) {}

    // "hh:mm" of the minute played last; empty before any.
    QString playing() const {
        return view.plays.isEmpty() ? QString() : view.plays.last().file.TimeText;
    }
    QString playingDate() const {
        return view.plays.isEmpty() ? QString() : view.plays.last().file.DateText;
    }
    const PlaybackState& state() const { return playback.state(); }
    // Selects the entry, clicks the thumbnail and steps forward as often as told.
    void goTo(int entry, int thumb, int forwardSteps) {
        playback.entrySelected(entry);
        playback.clickThumbnail(thumb);
        for (int i = 0; i < forwardSteps; ++i) {
            playback.stepForward();
        }
        view.events.clear();
    }

    QList<RecordingFile> files;
    QList<RecordingBlock> blocks;
    ViewLog view;
    RecordingPlayback playback;
};

// ---- Blocks and entries ----------------------------------------------------------------------

TEST(RecordingPlayback, FilesFallIntoBlocksOfTenWithEmptySlotsAfterTheLast) {
    const struct {
        int files;
        int blocks;
    } cases[] = {{25, 3}, {20, 2}, {26, 3}, {1, 1}, {0, 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.files);
        const QList<RecordingFile> files = minutes("202611301000", c.files);
        const QList<RecordingBlock> blocks = BuildRecordingBlocks(files);
        ASSERT_EQ(blocks.size(), c.blocks);
        for (int i = 0; i < c.blocks * 10; ++i) {
            EXPECT_EQ(blocks[i / 10][i % 10].AviName, i < c.files ? files[i].AviName : QString());
        }
    }
}

TEST(RecordingPlayback, TheListHasAnEntryForEachFileOnMinute00Or30) {
    EXPECT_EQ(Player(seededTimer()).playback.entries(),
              QStringList({"2026/11/30 09:30", "2026/11/30 10:00", "2026/11/30 10:30"}));
    // A minute without a video still has its entry.
    EXPECT_EQ(Player(minutes("202611301000", 3, {"1000"})).playback.entries(),
              QStringList({"2026/11/30 10:00"}));
    EXPECT_TRUE(Player(minutes("202611300931", 29)).playback.entries().isEmpty());
    QList<RecordingFile> weekday = minutes("202611230900", 3);
    weekday += minutes("202611300900", 3);
    EXPECT_EQ(Player(weekday).playback.entries(),
              QStringList({"2026/11/23 09:00", "2026/11/30 09:00"}));
}

// ---- Selecting an entry ----------------------------------------------------------------------

TEST(RecordingPlayback, AnEntryShowsTheBlocksOfItsHourAndPlaysItsFirstMinute) {
    QList<RecordingFile> weekday = minutes("202611230900", 3);
    weekday += minutes("202611300900", 3);
    QList<RecordingFile> halfPast = minutes("202611230930", 3);
    halfPast += minutes("202611300930", 3);
    const struct {
        const char* name;
        QList<RecordingFile> files;
        int entry;
        int baseBlock;
        int thumb;
        QStringList thumbnailsShown; // "1" where a click on the thumbnail counts
        const char* plays;           // "yyyy/mm/dd hh:mm"
    } cases[] = {
        // Without minute 00 of its hour the entry's block is thumbnail 3.
        {"hh:30 first",
         seededTimer(),
         0,
         -3,
         3,
         {"0", "0", "0", "1", "1", "1"},
         "2026/11/30 09:30"},
        {"hh:00", seededTimer(), 1, 3, 0, {"1", "1", "1", "1", "0", "0"}, "2026/11/30 10:00"},
        {"hh:30 after hh:00",
         seededTimer(),
         2,
         3,
         3,
         {"1", "1", "1", "1", "0", "0"},
         "2026/11/30 10:30"},
        // The days of a weekday recording share a block; an entry plays its own day.
        {"second day", weekday, 1, 0, 0, {"1", "0", "0", "0", "0", "0"}, "2026/11/30 09:00"},
        {"second day at hh:30",
         halfPast,
         1,
         -3,
         3,
         {"0", "0", "0", "1", "0", "0"},
         "2026/11/30 09:30"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Player player(c.files);
        player.playback.entrySelected(c.entry);
        EXPECT_EQ(player.state().mBaseBlock, c.baseBlock);
        EXPECT_EQ(player.state().mCurrentThumb, c.thumb);
        EXPECT_EQ(player.state().selectedEntry, c.entry);
        QStringList shown;
        for (int t = 0; t < kThumbnails; ++t) {
            shown.append(player.playback.thumbnailShown(t) ? "1" : "0");
        }
        EXPECT_EQ(shown, c.thumbnailsShown);
        EXPECT_EQ(player.playingDate() + ' ' + player.playing(), QString::fromLatin1(c.plays));
        // The minute starts before the stills are fetched.
        EXPECT_EQ(player.view.events, QStringList({"clear", "play " + player.playing(),
                                                   QStringLiteral("thumbs %1").arg(c.baseBlock)}));
    }
}

TEST(RecordingPlayback, AThumbnailClickPlaysItsBlockFromItsFirstMinute) {
    Player player(seededTimer());
    player.playback.entrySelected(0);
    player.view.events.clear();
    // Thumbnails 0-2 show no block of this recording.
    for (int t : {0, 1, 2, 6, -1}) {
        player.playback.clickThumbnail(t);
    }
    EXPECT_TRUE(player.view.events.isEmpty());
    player.playback.clickThumbnail(5);
    EXPECT_EQ(player.playing(), "09:50");
    EXPECT_EQ(player.view.plays.last().thumb, 5);
    EXPECT_EQ(player.state().mCurrentMinute, 0);
}

// ---- Minutes without a video -----------------------------------------------------------------

TEST(RecordingPlayback, MinutesWithoutVideoArePassedOverInEveryDirection) {
    // 09:30 to 10:35 without 09:47 and 10:12; 10:00 to 10:29 without 10:09 (end of a block) and
    // 10:10 (start of the next).
    const struct {
        const char* name;
        QList<RecordingFile> files;
        int entry, thumb, forwardSteps;
        void (RecordingPlayback::*action)();
        const char* plays;
    } cases[] = {
        {"advance over 09:47", seededTimer(), 0, 4, 6, &RecordingPlayback::clipEnded, "09:48"},
        {"forward over 09:47", seededTimer(), 0, 4, 6, &RecordingPlayback::stepForward, "09:48"},
        {"back over 09:47", seededTimer(), 0, 4, 7, &RecordingPlayback::stepBack, "09:46"},
        {"advance over two blocks' edges", minutes("202611301000", 30, {"1009", "1010"}), 0, 0, 8,
         &RecordingPlayback::clipEnded, "10:11"},
        {"back over two blocks' edges", minutes("202611301000", 30, {"1009", "1010"}), 0, 1, 0,
         &RecordingPlayback::stepBack, "10:08"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Player player(c.files);
        player.goTo(c.entry, c.thumb, c.forwardSteps);
        (player.playback.*c.action)();
        EXPECT_EQ(player.view.plays.size() > 0 ? player.playing() : QString(), c.plays);
        EXPECT_FALSE(player.state().mBackPressed);
        EXPECT_FALSE(player.state().mForwardPressed);
    }
}

// An outage: whole blocks without video or stills, whose thumbnails cannot be clicked. Playback
// goes on at the next minute with a video, in whatever later block or entry it lies.
TEST(RecordingPlayback, AnOutageIsPassedOverToTheNextMinuteWithVideo) {
    // The minutes "hhmm" from..to (inclusive) of 2026/11/30, as a list of stamps.
    const auto span = [](int from, int to) {
        QStringList stamps;
        for (int t = from; t <= to; t = t % 100 == 59 ? t + 41 : t + 1) {
            stamps.append(QStringLiteral("%1").arg(t, 4, 10, QLatin1Char('0')));
        }
        return stamps;
    };
    const struct {
        const char* name;
        QList<RecordingFile> files;
        int entry, thumb, forwardSteps;
        void (RecordingPlayback::*action)();
        const char* plays; // empty: playback ends
        int selectedEntry;
    } cases[] = {
        // 09:31 to 09:49: the rest of thumbnail 3's block and all of thumbnail 4's.
        {"advance within the hour", minutes("202611300930", 40, span(931, 949)), 0, 3, 0,
         &RecordingPlayback::clipEnded, "09:50", 0},
        {"forward within the hour", minutes("202611300930", 40, span(931, 949)), 0, 3, 0,
         &RecordingPlayback::stepForward, "09:50", 0},
        // 09:51 to 10:09: into the next entry, whose first block is out too.
        {"advance into the next entry", minutes("202611300930", 60, span(951, 1009)), 0, 5, 0,
         &RecordingPlayback::clipEnded, "10:10", 1},
        {"forward into the next entry", minutes("202611300930", 60, span(951, 1009)), 0, 5, 0,
         &RecordingPlayback::stepForward, "10:10", 1},
        // 09:51 to 09:59: the next entry starts at its own first minute, not at the minute the
        // step left.
        {"forward to the next entry's start", minutes("202611300930", 60, span(951, 959)), 0, 5, 0,
         &RecordingPlayback::stepForward, "10:00", 1},
        // Nothing after 09:40: the end of the recording.
        {"advance into an outage to the end", minutes("202611300930", 30, span(941, 959)), 0, 4, 0,
         &RecordingPlayback::clipEnded, "", 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Player player(c.files);
        player.goTo(c.entry, c.thumb, c.forwardSteps);
        ASSERT_FALSE(player.view.plays.isEmpty());
        const qsizetype before = player.view.plays.size();
        (player.playback.*c.action)();
        if (*c.plays) {
            ASSERT_GT(player.view.plays.size(), before)
                << player.view.events.join('|').toStdString();
            EXPECT_EQ(player.playing(), c.plays);
        } else {
            EXPECT_EQ(player.view.plays.size(), before);
            EXPECT_TRUE(player.view.events.last().startsWith("close"))
                << player.view.events.join('|').toStdString();
        }
        EXPECT_EQ(player.state().selectedEntry, c.selectedEntry);
        EXPECT_FALSE(player.state().mBackPressed);
        EXPECT_FALSE(player.state().mForwardPressed);
    }
}

// A minute that fails to play gives way to the next one; after the last one playback ends
// instead of starting over.
TEST(RecordingPlayback, AFailedMinuteGoesOnToTheNextAndTheLastEnds) {
    Player player(minutes("202611300930", 30));
    player.goTo(0, 3, 0);
    player.playback.clipFailed();
    EXPECT_EQ(player.playing(), "09:31");
    player.goTo(0, 5, 9); // 09:59, the last minute
    player.playback.clipFailed();
    EXPECT_EQ(player.playing(), "09:59");
    EXPECT_TRUE(player.view.events.last().startsWith("close"))
        << player.view.events.join('|').toStdString();
}

TEST(RecordingPlayback, AnEntryWhoseFirstMinutesHaveNoVideoStartsAtItsFirstVideo) {
    Player player(minutes("202611301000", 12, {"1000", "1001"}));
    player.playback.entrySelected(0);
    EXPECT_EQ(player.playing(), "10:02");
    EXPECT_FALSE(player.view.plays.last().backEnabled);
}

// ---- Stepping one minute ---------------------------------------------------------------------

TEST(RecordingPlayback, StepsCrossThumbnailsAndListEntries) {
    const struct {
        const char* name;
        int entry, thumb, forwardSteps;
        void (RecordingPlayback::*action)();
        const char* plays;
        int selectedEntry, baseBlock, thumbAfter, minuteAfter;
        QStringList events;
    } cases[] = {
        {"back within a block",
         1,
         1,
         4,
         &RecordingPlayback::stepBack,
         "10:14",
         1,
         3,
         1,
         4,
         {"play 10:14"}},
        {"back to the thumbnail before",
         0,
         4,
         0,
         &RecordingPlayback::stepBack,
         "09:39",
         0,
         -3,
         3,
         9,
         {"play 09:39"}},
        {"back out of hh:00 into hh:30 of the hour before",
         1,
         0,
         0,
         &RecordingPlayback::stepBack,
         "09:59",
         0,
         -3,
         5,
         9,
         {"entry 0", "clear", "play 09:59", "thumbs -3"}},
        {"back out of hh:30 into hh:00",
         2,
         3,
         0,
         &RecordingPlayback::stepBack,
         "10:29",
         1,
         3,
         2,
         9,
         {"entry 1", "clear", "play 10:29", "thumbs 3"}},
        {"forward to the next thumbnail",
         0,
         3,
         9,
         &RecordingPlayback::stepForward,
         "09:40",
         0,
         -3,
         4,
         0,
         {"play 09:40"}},
        {"forward out of hh:30 into the next hour",
         0,
         5,
         9,
         &RecordingPlayback::stepForward,
         "10:00",
         1,
         3,
         0,
         0,
         {"entry 1", "clear", "play 10:00", "thumbs 3"}},
        {"forward out of hh:00 into hh:30",
         1,
         2,
         9,
         &RecordingPlayback::stepForward,
         "10:30",
         2,
         3,
         3,
         0,
         {"entry 2", "clear", "play 10:30", "thumbs 3"}},
        {"the end of a minute out of hh:30",
         0,
         5,
         9,
         &RecordingPlayback::clipEnded,
         "10:00",
         1,
         3,
         0,
         0,
         {"entry 1", "clear", "play 10:00", "thumbs 3"}},
        {"the end of a minute to the next thumbnail",
         1,
         0,
         9,
         &RecordingPlayback::clipEnded,
         "10:10",
         1,
         3,
         1,
         0,
         {"play 10:10"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Player player(seededTimer());
        player.goTo(c.entry, c.thumb, c.forwardSteps);
        (player.playback.*c.action)();
        EXPECT_EQ(player.playing(), c.plays);
        EXPECT_EQ(player.state().selectedEntry, c.selectedEntry);
        EXPECT_EQ(player.state().mBaseBlock, c.baseBlock);
        EXPECT_EQ(player.state().mCurrentThumb, c.thumbAfter);
        EXPECT_EQ(player.state().mCurrentMinute, c.minuteAfter);
        EXPECT_EQ(player.view.plays.last().thumb, c.thumbAfter);
        EXPECT_EQ(player.view.events, c.events);
    }
}

TEST(RecordingPlayback, AtTheLastFileForwardEndsWhileTheEndOfTheClipStartsOver) {
    const struct {
        const char* name;
        QList<RecordingFile> files;
        int entry, thumb, forwardSteps;
        void (RecordingPlayback::*action)();
        QStringList events;
        int selectedEntry;
    } cases[] = {
        // 09:30 to 10:29: the last file closes the last entry's half-hour.
        {"forward",
         minutes("202611300930", 60),
         1,
         2,
         9,
         &RecordingPlayback::stepForward,
         {"close 0"},
         1},
        {"end of clip",
         minutes("202611300930", 60),
         1,
         2,
         9,
         &RecordingPlayback::clipEnded,
         {"entry 0", "clear", "play 09:30", "thumbs -3"},
         0},
        // One entry only: it is the first, already selected, so playback ends.
        {"end of clip, one entry",
         minutes("202611301000", 30),
         0,
         2,
         9,
         &RecordingPlayback::clipEnded,
         {},
         0},
        {"forward, one entry",
         minutes("202611301000", 30),
         0,
         2,
         9,
         &RecordingPlayback::stepForward,
         {"close 0"},
         0},
        // A recording ending inside a block ends with its last minute.
        {"end of clip inside a block",
         seededTimer(),
         2,
         3,
         4,
         &RecordingPlayback::clipEnded,
         {},
         2},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Player player(c.files);
        player.goTo(c.entry, c.thumb, c.forwardSteps);
        const int active = player.state().mActivePlayer;
        (player.playback.*c.action)();
        QStringList expected = c.events;
        expected.replaceInStrings("close 0", QStringLiteral("close %1").arg(active));
        EXPECT_EQ(player.view.events, expected);
        EXPECT_EQ(player.state().selectedEntry, c.selectedEntry);
    }
}

// A step that ended playback is over: the entry chosen next starts at its own first minute, not
// where the step would have gone.
TEST(RecordingPlayback, AnEntryChosenAfterAStepEndedPlaybackStartsAtItsFirstMinute) {
    const struct {
        const char* name;
        int entry, thumb, forwardSteps;
        void (RecordingPlayback::*step)();
        int nextEntry;
        QString plays;
    } cases[] = {
        {"forward from the last minute", 1, 2, 9, &RecordingPlayback::stepForward, 0, "09:30"},
        {"back from the first minute", 0, 3, 0, &RecordingPlayback::stepBack, 1, "10:00"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Player player(minutes("202611300930", 60));
        player.goTo(c.entry, c.thumb, c.forwardSteps);
        (player.playback.*c.step)();
        ASSERT_TRUE(player.view.events.last().startsWith("close"))
            << player.view.events.join('|').toStdString();
        player.playback.entrySelected(c.nextEntry);
        EXPECT_EQ(player.playing(), c.plays);
    }
}

TEST(RecordingPlayback, BackAndForwardAreOfferedWhereThereIsAMinuteToStepTo) {
    const struct {
        const char* name;
        QList<RecordingFile> files;
        int entry, thumb, forwardSteps;
        bool back, forward;
    } cases[] = {
        {"first minute", seededTimer(), 0, 3, 0, false, true},
        {"a middle minute", seededTimer(), 1, 1, 3, true, true},
        {"last minute", seededTimer(), 2, 3, 4, true, false},
        {"one file", minutes("202611301000", 1), 0, 0, 0, false, false},
        {"one file with video among minutes without", minutes("202611301000", 3, {"1000", "1002"}),
         0, 0, 0, false, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Player player(c.files);
        player.goTo(c.entry, c.thumb, c.forwardSteps);
        ASSERT_FALSE(player.view.plays.isEmpty());
        EXPECT_EQ(player.view.plays.last().backEnabled, c.back);
        EXPECT_EQ(player.view.plays.last().forwardEnabled, c.forward);
    }
}

// ---- Two players -----------------------------------------------------------------------------

TEST(RecordingPlayback, EachMinutePlaysOnTheOtherPlayerWithTheNextMinuteNamedInAdvance) {
    const struct {
        const char* name;
        QList<RecordingFile> files;
        int entry, thumb, forwardSteps;
        const char* next; // after the minute reached; empty when playback ends with it
    } cases[] = {
        {"the next minute", seededTimer(), 0, 4, 5, "09:46"},
        {"over a minute without video", seededTimer(), 0, 4, 6, "09:48"},
        {"into the next entry", seededTimer(), 0, 5, 9, "10:00"},
        {"back to the start", minutes("202611300930", 60), 1, 2, 9, "09:30"},
        {"the end", seededTimer(), 2, 3, 4, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Player player(c.files);
        player.goTo(c.entry, c.thumb, c.forwardSteps);
        const MinutePlay play = player.view.plays.last(); // a copy: the list grows below
        EXPECT_EQ(play.player, player.state().mActivePlayer);
        EXPECT_EQ(play.next ? play.next->TimeText : QString(), QString::fromLatin1(c.next));
        // What was named is what follows, on the other player.
        player.playback.clipEnded();
        if (play.next) {
            EXPECT_EQ(player.view.plays.last().file.AviName, play.next->AviName);
            EXPECT_EQ(player.view.plays.last().player, 1 - play.player);
        }
    }
}

TEST(RecordingPlayback, AnEndOfClipReportedWhileThePlayersSwapIsNotAnotherEnd) {
    Player player(seededTimer());
    player.playback.entrySelected(0);
    // Stopping the player that played may report its end while the other one takes over.
    player.view.duringPlay = [&] { player.playback.clipEnded(); };
    player.playback.clipEnded();
    EXPECT_EQ(player.view.plays.size(), 2);
    EXPECT_EQ(player.playing(), "09:31");
    EXPECT_EQ(player.state().mCurrentMinute, 1);
}

TEST(RecordingPlayback, TheMinuteShowsAsDateAndTimeOnTwoLines) {
    EXPECT_EQ(PlayTimeText(seededTimer().at(1)), QStringLiteral("　2026/11/30 09:31\r\n　の映像"));
}

} // namespace
