#pragma once

#include "RecordingFiles.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <array>
#include <optional>

// How the recording player walks through a recording, apart from its screen: the files in blocks
// of ten minutes, the half-hour entries of its list, six thumbnails per hour, and the decisions of
// selecting an entry, clicking a thumbnail, stepping one minute back or forward and going on when a
// minute's clip has ended. The screen carries the decisions out through a PlaybackView.

// Ten minutes of a recording: minute m of block b is file b × 10 + m.
using RecordingBlock = std::array<RecordingFile, 10>;

// The files of the recording the player shows, by block; the slots after the last file are empty
// records. Emptied when the player closes.
extern QList<RecordingBlock> gRecordingBlocks;

inline constexpr int kThumbnails = 6;
inline const QString kNoRecordingText = QStringLiteral("録画データがありません。");

// The blocks of the files: file i at block i div 10, minute i mod 10.
QList<RecordingBlock> BuildRecordingBlocks(const QList<RecordingFile>& files);
// The entries of the half-hour list: DateText + " " + TimeText of each file on minute 00 or 30.
QStringList HalfHourEntries(const QList<RecordingFile>& files);
// True when the file's minute has a video to play (an empty slot has none).
bool HasPlayableVideo(const RecordingFile& file);
// True when the file's minute has a still picture to fetch for a thumbnail.
bool HasStill(const RecordingFile& file);

// "　" + DateText + " " + TimeText + CR LF + "　の映像"
QString PlayTimeText(const RecordingFile& file);

// One minute the player starts: the player that shows it (0 or 1), the file, the thumbnail being
// played, whether a step back or forward is possible from there, and the file that will follow
// when this one has played to its end (loaded in advance into the other player).
struct MinutePlay {
    int player = 0;
    RecordingFile file;
    int thumb = 0;
    bool backEnabled = false;
    bool forwardEnabled = false;
    std::optional<RecordingFile> next;
};

// What the screen shows of the decisions.
class PlaybackView {
public:
    virtual ~PlaybackView() = default;
    // The list shows the entry as selected (without running the selection again).
    virtual void showEntry(int entry) = 0;
    // Every thumbnail shows the placeholder, every caption "録画データがありません。", normal
    // colour.
    virtual void clearThumbnails() = 0;
    // Thumbnail t shows a still of block baseBlock + t, for t = 0..5.
    virtual void loadThumbnails(int baseBlock) = 0;
    // The other player is stopped and hidden; play.player shows and plays the file, and caption
    // play.thumb takes the current colour, the others the normal one.
    virtual void playMinute(const MinutePlay& play) = 0;
    // The active player is closed: playback ends.
    virtual void closePlayer(int player) = 0;
};

// The player's state; the names are the screen's.
struct PlaybackState {
    int mActivePlayer = 0;        // the player shown and playing, 0 or 1
    bool mBackPressed = false;    // a one-minute-back step is in progress
    bool mForwardPressed = false; // a one-minute-forward step is in progress
    int mCurrentMinute = 0;       // minute 0..9 within the current block
    int mBaseBlock = 0;           // the block thumbnail 0 shows; may be −3
    int mBlockCount = 0;
    int mCurrentThumb = 0; // the thumbnail played: the current block is mBaseBlock + mCurrentThumb
    bool mSwitching = false; // set while the players are swapped
    int selectedEntry = -1;  // the list entry selected, -1 for none
};

class RecordingPlayback {
public:
    // Walks the files by their blocks (made from them by BuildRecordingBlocks); blocks must outlive
    // it. The half-hour entries come from the files.
    RecordingPlayback(const QList<RecordingFile>& files, const QList<RecordingBlock>& blocks,
                      PlaybackView* view);

    const PlaybackState& state() const { return s_; }
    const QStringList& entries() const { return entries_; }

    // The list's selection changed to entry (-1: nothing selected).
    void entrySelected(int entry);
    // A click on thumbnail t.
    void clickThumbnail(int t);
    // One minute back (cmdBack) and one minute forward (cmdST).
    void stepBack();
    void stepForward();
    // The active player's clip has played to its end: on to the next minute.
    void clipEnded();
    // The active player's clip could not be played: on to the next minute, ending after the
    // last one.
    void clipFailed();

    // True when thumbnail t shows a block with a still picture, so that a click on it counts.
    bool thumbnailShown(int t) const;
    // True when a file before minute m of block b has a video.
    bool HasEarlierFile(int b, int m) const;
    // True when a file after minute m of block b has a video. (Stepping forward from the last
    // file with a video would lead nowhere, also when minutes without one follow it.)
    bool HasLaterFile(int b, int m) const;

private:
    const RecordingFile& at(int block, int minute) const;
    // True when one of the files from index from up to (not including) to has a video.
    bool playableBetween(int from, int to) const;
    // The index of the first file whose date and time read text; -1 when there is none.
    int fileIndexOf(const QString& text) const;
    // Selects the entry as the list would, running its selection; nothing when it is selected.
    void selectEntry(int entry);
    void PlayMinute(int block, int minute);
    // One minute on from the one playing, as a step forward (stepped) or the end of its clip
    // moves.
    void moveOn(bool stepped);
    void closePlayer();
    // The file clipEnded would start in this state.
    std::optional<RecordingFile> nextAfterEnd() const;

    const QList<RecordingBlock>* blocks_;
    int fileCount_;
    QStringList entries_;
    PlaybackView* view_;
    PlaybackState s_;
    int selections_ = 0;      // counts entry selections, so a selection knows it was overtaken
    bool predicting_ = false; // a copy working out the next file: no prediction of its own
};
