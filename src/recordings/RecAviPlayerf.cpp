#include "RecAviPlayerf.h"

#include "Hourglass.h"
#include "PlaybackTarget.h"
#include "RecordedData.h"
#include "RecordingExport.h"
#include "RecordingFiles.h"
#include "core/Messages.h"
#include "core/RequestChannel.h"
#include "core/ServiceAddresses.h"
#include "core/Settings.h"
#include "platform/base/ProgramServices.h"
#include "platform/media/VideoZoom.h"
#include "schedules/RecordingCamera.h"
#include "screenkit/Commands.h"
#include "screenkit/Screens.h"

#include <QActionGroup>
#include <QContextMenuEvent>
#include <QFile>
#include <QKeyEvent>
#include <QMenu>
#include <QPainter>
#include <QScopedValueRollback>
#include <QTimer>
#include <utility>

namespace {

constexpr QSize kScreenSize(1000, 692);
const QColor kCurrentCaption(255, 0, 0);

// The speeds offered, the normal one second.
constexpr struct {
    const char* text;
    double rate;
} kSpeeds[] = {{"0.5倍速", 0.5}, {"1倍速", 1.0}, {"2倍速", 2.0}, {"4倍速", 4.0}};
constexpr int kNormalSpeed = 1;

// What an empty thumbnail shows.
QPixmap placeholderPicture(QSize size) {
    QPixmap picture(size);
    picture.fill(QColor(64, 64, 64));
    QPainter painter(&picture);
    painter.setPen(QColor(160, 160, 160));
    painter.drawRect(picture.rect().adjusted(0, 0, -1, -1));
    painter.drawText(picture.rect(), Qt::AlignCenter, QStringLiteral("画像なし"));
    return picture;
}

// The caption of a loaded recording: camera, store, first and last minute, size and rate.
QString recordingCaption(const PlaybackTarget& target, const RecordingFile& first,
                         const RecordingFile& last) {
    return target.CameraName + u'(' + target.StoreName + QStringLiteral(")  ") + first.DateText +
           u' ' + first.TimeText + QStringLiteral(" - ") + last.TimeText +
           QStringLiteral("  <<サイズ：") +
           (target.SizeCode == 1 ? QStringLiteral("320x240") : QStringLiteral("640x480")) +
           QStringLiteral(",フレームカウント：") +
           (target.FrameRate == 0 ? QStringLiteral("無制限")
                                  : QString::number(target.FrameRate) + QStringLiteral("/Sec")) +
           QStringLiteral(">>");
}

// The temporary file of thumbnail t, in the program folder.
QString thumbnailPath(int t) {
    return program::programPath(QStringLiteral("x%1.jpg").arg(t));
}

} // namespace

RecAviPlayerf::RecAviPlayerf() {
    setObjectName(QStringLiteral("RecAviPlayerf"));
    setFixedSize(kScreenSize);
    Inet1.setObjectName(QStringLiteral("Inet1"));
    Inet1.setParent(this);
    fraVideo->setFocusPolicy(Qt::StrongFocus);
    fraVideo->setAutoFillBackground(true);
    fraVideo->setPalette(QPalette(Qt::black));
    fraVideo->installEventFilter(this);
    for (int i = 0; i < 2; ++i) {
        WMP[i]->setParent(fraVideo);
        WMP[i]->setGeometry(fraVideo->rect());
        WMP[i]->installEventFilter(this);
        connect(WMP[i], &MediaPlayer::statusChanged, this,
                [this, i](MediaPlayer::Status status) { WMP_StatusChange(i, status); });
    }
    // A closer look: the zoom holds across the minutes and full screen, and goes with the screen,
    // so a new recording starts at 1x.
    new VideoZoom(fraVideo, {WMP[0], WMP[1]});
    lblPlayTime->setWordWrap(true);
    for (const auto& speed : kSpeeds) {
        cmbSpeed->addItem(QString::fromUtf8(speed.text), speed.rate);
    }
    cmbSpeed->setCurrentIndex(kNormalSpeed);
    Command4->setToolTip(QStringLiteral("フルスクリーンで再生（［Esc]で戻る）"));
    Picture1->setPixmap(placeholderPicture(Picture1->size()));
    Picture1->hide();
    for (int t = 0; t < kThumbnails; ++t) {
        imgSam[t]->setScaledContents(true);
        lblSam[t]->setAlignment(Qt::AlignCenter);
        connect(imgSam[t], &widgets::ClickableLabel::clicked, this, [this, t] { imgSam_Click(t); });
    }
    cmdBack->setEnabled(false);
    cmdST->setEnabled(false);
    connect(lstDet, &QListWidget::currentRowChanged, this, &RecAviPlayerf::lstDet_Click);
    connect(cmdBack, &QPushButton::clicked, this, &RecAviPlayerf::cmdBack_Click);
    connect(cmdST, &QPushButton::clicked, this, &RecAviPlayerf::cmdST_Click);
    connect(cmbSpeed, &QComboBox::currentIndexChanged, this, &RecAviPlayerf::cmbSpeed_Click);
    connect(Command4, &QPushButton::clicked, this, &RecAviPlayerf::Command4_Click);
    connect(cmdExport, &QPushButton::clicked, this, &RecAviPlayerf::cmdExport_Click);
    connect(cmdClose, &QPushButton::clicked, this, &RecAviPlayerf::cmdClose_Click);

    screens::removeCloseCommand(this);
    setWindowTitle(gAppName + QStringLiteral("タイマー録画プレイヤー"));
    CentreOnDesignArea(this);
    // Both players show (black, one over the other) as the window opens, so that each has set up
    // its picture before a frame waits for it; the first minute then hides player 0.
    WMP[0]->show();
    WMP[1]->show();
    // The recording is read once the window shows, with its caption saying so.
    QTimer::singleShot(0, this, &RecAviPlayerf::Form_Load);
}

RecAviPlayerf::~RecAviPlayerf() {
    gRecordingBlocks.clear();
    gRecordingFiles.clear();
}

void RecAviPlayerf::Form_Load() {
    const Hourglass hourglass;
    setWindowTitle(gAppName + QStringLiteral("   録画データ読込中．．　しばらくお待ち下さい。"));
    const PlaybackTarget& target = gPlaybackTarget;
    const service::RecordingRange range{.cid = gCid,
                                        .userId = gUserId,
                                        .camId = target.CameraId,
                                        .fromTime = target.FromTime,
                                        .toTime = target.ToTime,
                                        .mode = QString::number(target.Mode),
                                        .weekday = QString::number(target.Weekday)};
    if (!SendRequest(Inet1, service::recordingFilesUrl(range))) {
        ShowMessage(QStringLiteral("録画情報の取得に失敗しました。"), dialogs::Icon::Critical);
        return;
    }
    lstDet->clear();
    if (!LoadRecordingFiles(QStringLiteral("NO9"))) {
        ShowMessage(QStringLiteral("ＸＭＬの読み込み失敗。"), dialogs::Icon::Critical);
        return;
    }
    gRecordingBlocks = BuildRecordingBlocks(gRecordingFiles);
    m_playback = std::make_unique<RecordingPlayback>(gRecordingFiles, gRecordingBlocks,
                                                     static_cast<PlaybackView*>(this));
    if (m_playback->entries().isEmpty()) {
        ShowMessage(kNoRecordingText, dialogs::Icon::Critical);
        setWindowTitle(target.CameraName + u'(' + target.StoreName + QStringLiteral(")  ") +
                       kNoRecordingText);
        return;
    }
    lstDet->addItems(m_playback->entries());
    lstDet->setCurrentRow(0);
    setWindowTitle(recordingCaption(target, gRecordingFiles.first(), gRecordingFiles.last()));
}

void RecAviPlayerf::lstDet_Click() {
    if (m_playback) {
        m_playback->entrySelected(lstDet->currentRow());
    }
}

void RecAviPlayerf::imgSam_Click(int t) {
    if (m_playback) {
        m_playback->clickThumbnail(t);
    }
}

void RecAviPlayerf::cmdBack_Click() {
    if (m_playback) {
        m_playback->stepBack();
    }
}

void RecAviPlayerf::cmdST_Click() {
    if (m_playback) {
        m_playback->stepForward();
    }
}

void RecAviPlayerf::cmbSpeed_Click() {
    for (MediaPlayer* player : WMP) {
        player->setRate(cmbSpeed->currentData().toDouble());
    }
}

void RecAviPlayerf::Command4_Click() {
    setVideoFullScreen(true);
}

void RecAviPlayerf::cmdExport_Click() {
    if (RefuseCommand()) {
        return;
    }
    if (!m_playback || gRecordingFiles.isEmpty()) {
        ShowMessage(kNoRecordingText, dialogs::Icon::Critical);
        return;
    }
    frmExport::open(RecordingExportChoice(gPlaybackTarget, gRecordingFiles, lstDet->currentRow()),
                    this);
}

void RecAviPlayerf::cmdClose_Click() {
    // A still being fetched keeps the program busy, but never the user in the player: its
    // download stops, and the player closes once the load has given up its wait.
    if (m_loadingThumbnails) {
        m_closeAsked = true;
        ++m_thumbnailRound;
        Inet1.cancel();
        return;
    }
    m_closeAsked = false; // answered now, by the close or by the refusal
    if (RefuseCommand()) {
        return;
    }
    screens::switchTo(gPlaybackTarget.Mode == kTimerMode ? screens::name::frmTrecPlay
                                                         : screens::name::frmSrecPlay,
                      this);
}

void RecAviPlayerf::WMP_StatusChange(int player, MediaPlayer::Status status) {
    if (!m_playback || player != m_playback->state().mActivePlayer) {
        return;
    }
    Label3->setText(MediaPlayer::statusText(status));
    if (status == MediaPlayer::Status::Playing && !m_nextUrl.isEmpty()) {
        WMP[1 - player]->load(std::exchange(m_nextUrl, QString()));
    }
    if (status == MediaPlayer::Status::Ended || status == MediaPlayer::Status::Failed) {
        // Not inside the media player's own signal: the next minute may fetch thumbnails, a
        // nested wait, while this player is given its next file. A minute that cannot be played
        // shows its status and gives way to the next one.
        const bool failed = status == MediaPlayer::Status::Failed;
        if (failed) {
            noteFailedMinute(m_playingFile);
        }
        QMetaObject::invokeMethod(
            this,
            [this, player, failed] {
                if (m_playback && player == m_playback->state().mActivePlayer) {
                    if (failed) {
                        m_playback->clipFailed();
                    } else {
                        m_playback->clipEnded();
                    }
                }
            },
            Qt::QueuedConnection);
    }
}

void RecAviPlayerf::noteFailedMinute(const RecordingFile& file) {
    QListWidgetItem* entry = lstDet->item(m_playback->state().selectedEntry);
    const QString note = QStringLiteral("\n　") + file.TimeText + u' ' +
                         MediaPlayer::statusText(MediaPlayer::Status::Failed);
    if (entry && !entry->text().contains(note)) {
        entry->setText(entry->text() + note);
    }
}

void RecAviPlayerf::setVideoFullScreen(bool fullScreen) {
    if (fullScreen == fraVideo->isWindow()) {
        return;
    }
    fraVideo->setWindowFlag(Qt::Window, fullScreen);
    if (fullScreen) {
        fraVideo->showFullScreen();
        fraVideo->activateWindow();
    } else {
        fraVideo->setGeometry(kit::toRect(kVideoPlace));
        fraVideo->show();
        activateWindow(); // the keys go to the video again
    }
    for (MediaPlayer* player : WMP) {
        player->setGeometry(fraVideo->rect());
    }
    fraVideo->setFocus();
}

void RecAviPlayerf::showVideoMenu(const QPoint& globalPos) {
    // Built afresh each time, so that it shows what the screen's own controls allow right now.
    if (m_videoMenu) {
        m_videoMenu->deleteLater();
    }
    m_videoMenu = new QMenu(fraVideo);
    m_videoMenu->setObjectName(QStringLiteral("mnuVideo"));
    connect(m_videoMenu->addAction(QStringLiteral("再生/一時停止")), &QAction::triggered, this,
            [this] {
                if (!m_playback) {
                    return;
                }
                MediaPlayer* active = WMP[m_playback->state().mActivePlayer];
                if (active->status() == MediaPlayer::Status::Playing) {
                    active->pause();
                } else {
                    active->play();
                }
            });
    for (QPushButton* step : {cmdBack, cmdST}) {
        QAction* action = m_videoMenu->addAction(step->text());
        action->setEnabled(step->isEnabled());
        connect(action, &QAction::triggered, step, &QPushButton::click);
    }
    m_videoMenu->addSeparator();
    auto* speeds = new QActionGroup(m_videoMenu);
    for (int i = 0; i < cmbSpeed->count(); ++i) {
        QAction* action = m_videoMenu->addAction(cmbSpeed->itemText(i));
        action->setCheckable(true);
        action->setChecked(i == cmbSpeed->currentIndex());
        speeds->addAction(action);
        connect(action, &QAction::triggered, cmbSpeed, [this, i] { cmbSpeed->setCurrentIndex(i); });
    }
    m_videoMenu->addSeparator();
    connect(m_videoMenu->addAction(QStringLiteral("フルスクリーン解除")), &QAction::triggered, this,
            [this] { setVideoFullScreen(false); });
    m_videoMenu->popup(globalPos);
}

bool RecAviPlayerf::eventFilter(QObject* watched, QEvent* event) {
    // In full screen the video has the commands of the screen it hides in a menu of its own.
    if (event->type() == QEvent::ContextMenu && fraVideo->isWindow()) {
        showVideoMenu(static_cast<QContextMenuEvent*>(event)->globalPos());
        return true;
    }
    if (event->type() == QEvent::MouseButtonDblClick) {
        setVideoFullScreen(!fraVideo->isWindow());
        return true;
    }
    if (watched == fraVideo && event->type() == QEvent::KeyPress) {
        switch (static_cast<QKeyEvent*>(event)->key()) {
        case Qt::Key_Escape:
            setVideoFullScreen(false);
            return true;
        case Qt::Key_Left:
            cmdBack->click();
            return true;
        case Qt::Key_Right:
            cmdST->click();
            return true;
        default:
            break;
        }
    }
    return QWidget::eventFilter(watched, event);
}

void RecAviPlayerf::showEntry(int entry) {
    const QSignalBlocker quiet(lstDet);
    lstDet->setCurrentRow(entry);
}

void RecAviPlayerf::clearThumbnails() {
    ++m_thumbnailRound;
    for (int t = 0; t < kThumbnails; ++t) {
        imgSam[t]->setPixmap(Picture1->pixmap());
        lblSam[t]->setText(kNoRecordingText);
    }
}

void RecAviPlayerf::loadThumbnails(int baseBlock) {
    m_wantedBase = baseBlock;
    // A selection made while stills arrive (a click, a step, the end of a minute) leaves its
    // thumbnails to the load that runs, which starts over for it.
    if (m_loadingThumbnails) {
        return;
    }
    {
        const QScopedValueRollback loading(m_loadingThumbnails, true);
        int round = -1;
        while (round != m_thumbnailRound && !m_closeAsked) {
            round = m_thumbnailRound;
            for (int t = 0; t < kThumbnails && round == m_thumbnailRound; ++t) {
                LoadThumbnail(t, m_wantedBase + t);
            }
        }
    }
    if (m_closeAsked) {
        // After the handler that started the load has returned: no wait is left running then.
        QTimer::singleShot(0, this, &RecAviPlayerf::cmdClose_Click);
    }
}

void RecAviPlayerf::LoadThumbnail(int t, int b) {
    if (b < 0 || b >= gRecordingBlocks.size()) {
        return;
    }
    const int round = m_thumbnailRound;
    for (const RecordingFile& file : gRecordingBlocks[b]) {
        if (!HasStill(file)) {
            continue;
        }
        lblSam[t]->setText(file.DateText + u' ' + file.TimeText);
        const QString path = thumbnailPath(t);
        const bool arrived = DownloadJpeg(Inet1, service::recordingFileUrl(file.JpgName), path);
        // Another selection cleared the thumbnails meanwhile: the load starts over for it.
        if (round != m_thumbnailRound) {
            QFile::remove(path);
            return;
        }
        if (arrived) {
            imgSam[t]->setPixmap(QPixmap(path));
            QFile::remove(path);
            return;
        }
    }
}

void RecAviPlayerf::playMinute(const MinutePlay& play) {
    MediaPlayer* shown = WMP[play.player];
    MediaPlayer* other = WMP[1 - play.player];
    // The next minute waits in the hidden player, so the swap at the end shows no gap; it is
    // loaded once this minute plays, so that it does not hold up this minute's first frame.
    m_nextUrl = play.next ? service::recordingFileUrl(play.next->AviName) : QString();
    m_playingFile = play.file;
    // The minute starts before the other player goes, so nothing shows between the two.
    other->pause();
    shown->load(service::recordingFileUrl(play.file.AviName));
    shown->play();
    shown->show();
    other->hide();
    Label3->setText(MediaPlayer::statusText(shown->status()));
    lblPlayTime->setText(PlayTimeText(play.file));
    for (int t = 0; t < kThumbnails; ++t) {
        QPalette palette = lblSam[t]->palette();
        palette.setColor(QPalette::WindowText,
                         t == play.thumb ? kCurrentCaption : palette.color(QPalette::ButtonText));
        lblSam[t]->setPalette(palette);
    }
    cmdBack->setEnabled(play.backEnabled);
    cmdST->setEnabled(play.forwardEnabled);
}

void RecAviPlayerf::closePlayer(int player) {
    WMP[player]->close();
}
