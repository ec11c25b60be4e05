#pragma once

#include "RecordingPlayback.h"
#include "platform/base/HttpTransfer.h"
#include "platform/gui/Widgets.h"
#include "platform/media/MediaPlayer.h"
#include "screenkit/Controls.h"

#include <QComboBox>
#include <QLabel>
#include <QListWidget>
#include <QMenu>
#include <QPushButton>
#include <QWidget>
#include <memory>

// The recording player: the recording of gPlaybackTarget minute by minute, with a list of its
// half-hours, six thumbnails of the ten-minute blocks of the selected hour, steps of one minute,
// a speed and full screen. Two media players lie on top of each other: while one shows a minute,
// the other has the next one loaded, and they swap at the end of the minute. RecordingPlayback
// decides; the screen shows its decisions.
class RecAviPlayerf : public QWidget, private PlaybackView {
    Q_OBJECT

public:
    RecAviPlayerf();
    ~RecAviPlayerf() override;

    // Where the video lies when it does not fill the screen.
    static constexpr kit::Px kVideoPlace{194, 12, 640, 480};

    KIT_CONTROL(QListWidget, lstDet, kit::Px({12, 12, 170, 480}));
    // Holds the two players; it is what fills the screen in full screen.
    KIT_CONTROL(QWidget, fraVideo, kVideoPlace);
    KIT_CONTROL_ARRAY(MediaPlayer, WMP, 2, ([](int) { return kit::Px{0, 0, 640, 480}; }));
    KIT_CONTROL(QLabel, lblPlayTime, kit::Px({846, 12, 142, 48}));
    KIT_CONTROL(QLabel, Label3, kit::Px({846, 66, 142, 24}));
    KIT_CONTROL(QPushButton, cmdBack, kit::Px({194, 500, 100, 32}), QStringLiteral("１分前"));
    KIT_CONTROL(QPushButton, cmdST, kit::Px({300, 500, 100, 32}), QStringLiteral("一分後"));
    KIT_CONTROL(QComboBox, cmbSpeed, kit::Px({406, 500, 90, 32}));
    KIT_CONTROL(QPushButton, cmdExport, kit::Px({502, 500, 156, 32}), QStringLiteral("書き出し…"));
    KIT_CONTROL(QPushButton, Command4, kit::Px({664, 500, 170, 32}),
                QStringLiteral("フルスクリーン"));
    KIT_CONTROL(QPushButton, cmdClose, kit::Px({846, 500, 142, 32}), QStringLiteral("閉じる"));
    KIT_CONTROL_ARRAY(widgets::ClickableLabel, imgSam, kThumbnails, ([](int t) {
                          return kit::Px{12 + t * 164, 544, 152, 114};
                      }));
    KIT_CONTROL_ARRAY(QLabel, lblSam, kThumbnails, ([](int t) {
                          return kit::Px{12 + t * 164, 660, 152, 20};
                      }));
    // Holds the picture of a thumbnail without a still; never shown itself.
    KIT_CONTROL(QLabel, Picture1, kit::Px({12, 544, 152, 114}));
    HttpTransfer Inet1;

public slots:
    void lstDet_Click();
    void imgSam_Click(int t);
    void cmdBack_Click();
    void cmdST_Click();
    void cmbSpeed_Click();
    void Command4_Click();
    // Opens the export dialog on the half-hour being played.
    void cmdExport_Click();
    void cmdClose_Click();

protected:
    // Double clicks, Esc and the arrow keys on the video.
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void Form_Load();
    void WMP_StatusChange(int player, MediaPlayer::Status status);
    // Notes under the selected entry that the minute could not be played: the status saying so
    // gives way to the next minute's at once, the note stays until the recording changes.
    void noteFailedMinute(const RecordingFile& file);
    void setVideoFullScreen(bool fullScreen);
    // The menu of the video in full screen: play or pause, the steps, the speeds and the way
    // back.
    void showVideoMenu(const QPoint& globalPos);
    // Shows a still of block b in thumbnail t: the first minute whose still arrives.
    void LoadThumbnail(int t, int b);

    // What the screen shows of the playback's decisions.
    void showEntry(int entry) override;
    void clearThumbnails() override;
    void loadThumbnails(int baseBlock) override;
    void playMinute(const MinutePlay& play) override;
    void closePlayer(int player) override;

    QMenu* m_videoMenu = nullptr;                  // the full screen's menu shown last
    std::unique_ptr<RecordingPlayback> m_playback; // once the recording's files are read
    QString m_nextUrl; // the minute to load into the hidden player once the shown one plays
    RecordingFile m_playingFile; // the minute the shown player was given last
    int m_thumbnailRound = 0;    // counts the clearings, so a thumbnail load knows it was overtaken
    int m_wantedBase = 0;        // the block of thumbnail 0 of the selection made last
    bool m_loadingThumbnails = false;
    bool m_closeAsked = false; // a close came while stills arrived: it follows once they stop
};
