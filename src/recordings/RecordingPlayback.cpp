#include "RecordingPlayback.h"

#include <algorithm>

QList<RecordingBlock> gRecordingBlocks;

namespace {

constexpr int kMinutesPerBlock = 10;

const QString kNone = QStringLiteral("NONE");

// Notes the first minute a copy of the playback starts, and nothing else.
class FirstPlay : public PlaybackView {
public:
    std::optional<RecordingFile> file;

    void showEntry(int) override {}
    void clearThumbnails() override {}
    void loadThumbnails(int) override {}
    void playMinute(const MinutePlay& play) override {
        if (!file) {
            file = play.file;
        }
    }
    void closePlayer(int) override {}
};

// The half-hour entry a file's minute falls under: "yyyy/mm/dd hh:00" or "yyyy/mm/dd hh:30".
QString halfHourOf(const RecordingFile& file) {
    return file.DateText + u' ' + file.Hour +
           (file.Minute.toInt() < 30 ? QStringLiteral(":00") : QStringLiteral(":30"));
}

} // namespace

QList<RecordingBlock> BuildRecordingBlocks(const QList<RecordingFile>& files) {
    QList<RecordingBlock> blocks((files.size() + kMinutesPerBlock - 1) / kMinutesPerBlock);
    for (qsizetype i = 0; i < files.size(); ++i) {
        blocks[i / kMinutesPerBlock][i % kMinutesPerBlock] = files[i];
    }
    return blocks;
}

QStringList HalfHourEntries(const QList<RecordingFile>& files) {
    QStringList entries;
    for (const RecordingFile& file : files) {
        if (file.Minute == QLatin1String("00") || file.Minute == QLatin1String("30")) {
            entries.append(file.DateText + u' ' + file.TimeText);
        }
    }
    return entries;
}

bool HasPlayableVideo(const RecordingFile& file) {
    return !file.AviName.isEmpty() && HasVideo(file);
}

bool HasStill(const RecordingFile& file) {
    return !file.JpgName.isEmpty() && !file.JpgName.endsWith(kNone);
}

QString PlayTimeText(const RecordingFile& file) {
    return QStringLiteral("　") + file.DateText + u' ' + file.TimeText +
           QStringLiteral("\r\n　の映像");
}

RecordingPlayback::RecordingPlayback(const QList<RecordingFile>& files,
                                     const QList<RecordingBlock>& blocks, PlaybackView* view)
    : blocks_(&blocks), fileCount_(static_cast<int>(files.size())),
      entries_(HalfHourEntries(files)), view_(view) {
    s_.mBlockCount = static_cast<int>(blocks.size());
}

const RecordingFile& RecordingPlayback::at(int block, int minute) const {
    static const RecordingFile empty;
    if (block < 0 || block >= s_.mBlockCount || minute < 0 || minute >= kMinutesPerBlock) {
        return empty;
    }
    return (*blocks_)[block][minute];
}

int RecordingPlayback::fileIndexOf(const QString& text) const {
    for (int i = 0; i < fileCount_; ++i) {
        const RecordingFile& file = at(i / kMinutesPerBlock, i % kMinutesPerBlock);
        if (file.DateText + u' ' + file.TimeText == text) {
            return i;
        }
    }
    return -1;
}

bool RecordingPlayback::thumbnailShown(int t) const {
    const int block = s_.mBaseBlock + t;
    for (int m = 0; m < kMinutesPerBlock; ++m) {
        if (HasStill(at(block, m))) {
            return true;
        }
    }
    return false;
}

bool RecordingPlayback::playableBetween(int from, int to) const {
    for (int i = std::max(from, 0); i < std::min(to, fileCount_); ++i) {
        if (HasPlayableVideo(at(i / kMinutesPerBlock, i % kMinutesPerBlock))) {
            return true;
        }
    }
    return false;
}

bool RecordingPlayback::HasEarlierFile(int b, int m) const {
    return playableBetween(0, b * kMinutesPerBlock + m);
}

bool RecordingPlayback::HasLaterFile(int b, int m) const {
    return playableBetween(b * kMinutesPerBlock + m + 1, fileCount_);
}

void RecordingPlayback::entrySelected(int entry) {
    const int selection = ++selections_;
    view_->clearThumbnails();
    if (entry < 0 || entry >= entries_.size()) {
        s_.selectedEntry = -1;
        return;
    }
    s_.selectedEntry = entry;
    const QString& text = entries_[entry];
    // Thumbnail 0 shows the block of minute 00 of the entry's hour; without one (a recording
    // that starts at hh:30) thumbnail 3 shows block 0.
    const int hourStart = fileIndexOf(text.left(14) + QStringLiteral("00"));
    s_.mBaseBlock = hourStart >= 0 ? hourStart / kMinutesPerBlock : -3;
    // A step back or forward into this entry keeps the thumbnail and minute it arrived at.
    if (!s_.mBackPressed && !s_.mForwardPressed) {
        s_.mCurrentThumb = text.endsWith(QLatin1String("00")) ? 0 : 3;
        s_.mCurrentMinute = 0;
        // The days of a weekday recording follow one another in the blocks. Where a day does not
        // fill whole blocks the minute found so lies in another day or hour, and the entry starts
        // at its own file instead.
        const RecordingFile& found = at(s_.mBaseBlock + s_.mCurrentThumb, 0);
        const int own = fileIndexOf(text);
        if (own >= 0 && found.DateText + u' ' + found.Hour != text.left(13)) {
            if (own / kMinutesPerBlock - s_.mBaseBlock >= kThumbnails) {
                s_.mBaseBlock = own / kMinutesPerBlock - 3;
            }
            s_.mCurrentThumb = own / kMinutesPerBlock - s_.mBaseBlock;
            s_.mCurrentMinute = own % kMinutesPerBlock;
        }
    }
    PlayMinute(s_.mBaseBlock + s_.mCurrentThumb, s_.mCurrentMinute);
    // The minute plays first, then the stills arrive; unless playing selected another entry.
    if (selection == selections_) {
        view_->loadThumbnails(s_.mBaseBlock);
    }
}

void RecordingPlayback::selectEntry(int entry) {
    if (entry == s_.selectedEntry || entry < 0 || entry >= entries_.size()) {
        return;
    }
    view_->showEntry(entry);
    entrySelected(entry);
}

void RecordingPlayback::PlayMinute(int block, int minute) {
    const int last = static_cast<int>(entries_.size()) - 1;
    bool passedOver = false;
    while (!HasPlayableVideo(at(block, minute))) {
        passedOver = true;
        if (++minute < kMinutesPerBlock) {
            continue;
        }
        // The rest of the block has no video: on to the next block of the hour, whether its
        // thumbnail shows a still or not (an outage has neither video nor stills), and past the
        // hour's last thumbnail to the next entry.
        ++s_.mCurrentThumb;
        minute = 0;
        block = s_.mBaseBlock + s_.mCurrentThumb;
        if (s_.mCurrentThumb < kThumbnails && block < s_.mBlockCount) {
            continue;
        }
        // Whatever plays next is no longer the step that came here: it starts where it starts.
        s_.mBackPressed = false;
        s_.mForwardPressed = false;
        if (s_.mCurrentThumb < kThumbnails) {
            return; // after the last block: nothing more to play
        }
        if (s_.selectedEntry == last) {
            closePlayer();
        } else {
            s_.mCurrentThumb = 0;
            selectEntry(s_.selectedEntry + 1);
        }
        return;
    }
    s_.mCurrentMinute = minute;
    // Passing minutes without video led into the next half-hour of the hour: its entry is
    // selected, as a step forward selects it, and the minute found plays under it (left under
    // the entry before, the minutes after it would play again when that entry's turn came).
    if (const int entry = static_cast<int>(entries_.indexOf(halfHourOf(at(block, minute))));
        passedOver && entry >= 0 && entry != s_.selectedEntry) {
        s_.mForwardPressed = true;
        selectEntry(entry);
        return;
    }
    s_.mActivePlayer = 1 - s_.mActivePlayer;
    s_.mBackPressed = false;
    s_.mForwardPressed = false;
    MinutePlay play{.player = s_.mActivePlayer,
                    .file = at(block, minute),
                    .thumb = s_.mCurrentThumb,
                    .backEnabled = HasEarlierFile(block, minute),
                    .forwardEnabled = HasLaterFile(block, minute),
                    .next = predicting_ ? std::nullopt : nextAfterEnd()};
    s_.mSwitching = true;
    view_->playMinute(play);
    s_.mSwitching = false;
}

void RecordingPlayback::closePlayer() {
    // A step that ends playback is over: the next entry chosen starts at its own first minute.
    s_.mBackPressed = false;
    s_.mForwardPressed = false;
    view_->closePlayer(s_.mActivePlayer);
}

void RecordingPlayback::clickThumbnail(int t) {
    if (t < 0 || t >= kThumbnails || !thumbnailShown(t)) {
        return;
    }
    s_.mCurrentThumb = t;
    if (!at(s_.mBaseBlock + t, 0).TimeText.isEmpty()) {
        PlayMinute(s_.mBaseBlock + t, 0);
    }
}

void RecordingPlayback::stepBack() {
    s_.mBackPressed = true;
    int entry = s_.selectedEntry;
    // Minutes without a video are passed over as further presses would pass them, so that the
    // step lands on the nearest earlier minute that plays, not on the one it left.
    do {
        if (--s_.mCurrentMinute >= 0) {
            continue;
        }
        s_.mCurrentMinute = 9;
        --s_.mCurrentThumb;
        if (s_.mCurrentThumb >= 0 && s_.mCurrentThumb != 2) {
            continue;
        }
        // The step leaves the half-hour of the entry.
        if (entry == 0) {
            closePlayer();
            return;
        }
        if (s_.mCurrentThumb < 0) {
            s_.mBaseBlock -= 6;
            s_.mCurrentThumb = 5;
        }
        --entry;
    } while (!HasPlayableVideo(at(s_.mBaseBlock + s_.mCurrentThumb, s_.mCurrentMinute)) &&
             HasEarlierFile(s_.mBaseBlock + s_.mCurrentThumb, s_.mCurrentMinute));
    if (entry != s_.selectedEntry) {
        selectEntry(entry); // its selection keeps the thumbnail and minute
        return;
    }
    PlayMinute(s_.mBaseBlock + s_.mCurrentThumb, s_.mCurrentMinute);
}

void RecordingPlayback::stepForward() {
    s_.mForwardPressed = true;
    moveOn(true);
    // The step is over, also where it found nothing to play: a later selection starts at its own
    // first minute.
    s_.mForwardPressed = false;
}

void RecordingPlayback::clipEnded() {
    if (!s_.mSwitching) {
        moveOn(false);
    }
}

void RecordingPlayback::clipFailed() {
    // On to the next minute as a step forward goes, which ends playback after the last one
    // rather than starting over: a recording none of whose minutes plays is not tried forever.
    if (!s_.mSwitching) {
        moveOn(true);
    }
}

void RecordingPlayback::moveOn(bool stepped) {
    ++s_.mCurrentMinute;
    if (s_.mCurrentMinute < kMinutesPerBlock) {
        const int block = s_.mBaseBlock + s_.mCurrentThumb;
        if (!at(block, s_.mCurrentMinute).TimeText.isEmpty()) {
            PlayMinute(block, s_.mCurrentMinute);
        }
        return;
    }
    ++s_.mCurrentThumb;
    if (stepped) {
        s_.mCurrentMinute = 0;
    }
    if (s_.mCurrentThumb == 3 || s_.mCurrentThumb >= kThumbnails) {
        // The minute leaves the half-hour of the entry. After the last one a step ends playback,
        // while the end of a clip starts over from the first entry (or ends, when that is the
        // entry playing).
        if (s_.selectedEntry == entries_.size() - 1) {
            if (stepped) {
                closePlayer();
            } else {
                selectEntry(0);
            }
            return;
        }
        if (s_.mCurrentThumb >= kThumbnails) {
            s_.mBaseBlock += 6;
            if (stepped) {
                s_.mCurrentThumb = 0;
            }
        }
        selectEntry(s_.selectedEntry + 1);
        return;
    }
    const int block = s_.mBaseBlock + s_.mCurrentThumb;
    if (block < 0 || block >= s_.mBlockCount) {
        return;
    }
    s_.mCurrentMinute = 0;
    if (!at(block, 0).TimeText.isEmpty()) {
        PlayMinute(block, 0);
    }
}

std::optional<RecordingFile> RecordingPlayback::nextAfterEnd() const {
    FirstPlay first;
    RecordingPlayback copy = *this;
    copy.view_ = &first;
    copy.predicting_ = true;
    copy.clipEnded();
    return first.file;
}
