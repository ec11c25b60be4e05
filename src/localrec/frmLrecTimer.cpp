/*
 * Runs the small window that follows one recorder run. The 10-second tick and the watch on the
 * program folder both call TimerLrec_Timer, which ends the watch when LRECST reads "0" or the
 * process is gone. A 1-second timer refreshes the elapsed time and picture count from the
 * recording's index file. Only one window is kept in gTimerWindow, and open finishes any earlier
 * one first.
 */
#include "frmLrecTimer.h"

#include "LocalRecControls.h"
#include "LocalRecording.h"
#include "RecorderProcess.h"
#include "core/Messages.h"
#include "core/Settings.h"
#include "lrec/RecordingFolder.h"
#include "platform/base/Profile.h"
#include "platform/base/ProgramServices.h"
#include "platform/base/Waits.h"

#include <QDir>

namespace {

// A QPointer reads null once the window is deleted, so current() then returns nullptr.
QPointer<frmLrecTimer> gTimerWindow;

constexpr int kTickMs = 10000;
constexpr int kProgressMs = 1000;
// How much earlier than the client's start the recorder's own start may be stamped: its clock
// is read in whole seconds.
constexpr int kStartSlackSeconds = 2;

const QString kIndexSection = QStringLiteral("LREC");
const QString kStampFormat = QStringLiteral("yyyyMMddhhmmss");

QString indexValue(const QString& folder, const QString& key) {
    return profile::readString(QDir(folder).filePath(kIndexName), kIndexSection, key, {});
}

} // namespace

frmLrecTimer* frmLrecTimer::open(const QWidget* singleView, const Recording& recording) {
    if (gTimerWindow) {
        gTimerWindow->finish(); // a window left from before watches nothing any more
    }
    gTimerWindow = new frmLrecTimer(recording);
    const QWidget* sound = singleView->findChild<QWidget*>(QStringLiteral("sound"));
    const int top = sound ? sound->y() + sound->height() : 0;
    gTimerWindow->move(100 / kit::kTwipsPerPixel, top + 1000 / kit::kTwipsPerPixel);
    gTimerWindow->show();
    return gTimerWindow;
}

frmLrecTimer* frmLrecTimer::current() {
    return gTimerWindow;
}

frmLrecTimer::frmLrecTimer(const Recording& recording) : m_recording(recording) {
    setObjectName(QStringLiteral("frmLrecTimer"));
    setWindowTitle(QStringLiteral("クライアント録画"));
    setFixedSize(240, 88);
    TimerLrec.setInterval(kTickMs);
    connect(&TimerLrec, &QTimer::timeout, this, &frmLrecTimer::TimerLrec_Timer);
    TimerLrec.start();
    // The recorder replaces the settings file by a rename, which the folder's watch sees.
    m_watch.addPath(program::programDir());
    connect(&m_watch, &QFileSystemWatcher::directoryChanged, this, &frmLrecTimer::TimerLrec_Timer);
    m_progress.setInterval(kProgressMs);
    connect(&m_progress, &QTimer::timeout, this, &frmLrecTimer::showProgress);
    m_progress.start();
    showProgress();
}

void frmLrecTimer::TimerLrec_Timer() {
    // The folder watch is never removed, so directory changes can still arrive after end; this
    // stops a second ending.
    if (m_ended) {
        return;
    }
    // Whether the recorder runs is asked before LRECST is read: a recorder gone by then that had
    // written "0" is found to have done so.
    const bool runs = ProcessRuns(m_recording.pid);
    QString state;
    ReadIni(QStringLiteral("LRECST"), kIniSection, iniPath(), state);
    if (state.trimmed() == QStringLiteral("0")) {
        QString exitStatus;
        ReadIni(QStringLiteral("LRECEND"), kIniSection, iniPath(), exitStatus);
        end(RecorderEndReason(exitStatus));
    } else if (!runs) {
        // An empty text is a failure with no known reason: the box appears without a second line.
        end(QString());
    }
}

void frmLrecTimer::finish() {
    m_ended = true;
    TimerLrec.stop();
    m_progress.stop();
    close();
    // open also calls this for a replaced window, so it neither releases the screens nor shows a
    // box.
    waits::retire(this);
}

void frmLrecTimer::end(const std::optional<QString>& failure) {
    finish();
    ReleaseLiveScreens();
    if (failure) {
        ShowMessage(QStringLiteral("クライアント録画が異常終了しました。") +
                        (failure->isEmpty() ? QString() : QStringLiteral("\r\n") + *failure),
                    dialogs::Icon::Information);
    }
}

QString frmLrecTimer::findRecordingFolder() const {
    // The fixed-width stamps compare as strings in time order. With a client start of 10:00:05, a
    // folder stamped 10:00:03 matches and one stamped 10:00:02 does not.
    const QString earliest =
        m_recording.started.addSecs(-kStartSlackSeconds).toString(kStampFormat);
    const QDir base(m_recording.baseFolder);
    QStringList names = base.entryList({m_recording.cameraId + QStringLiteral("_*")},
                                       QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name);
    // The newest first: a name holds the camera and its start.
    std::reverse(names.begin(), names.end());
    for (const QString& name : names) {
        const QString folder = base.filePath(name);
        // A matching name alone is not enough. The index must name the same camera and a start
        // within the slack, which rules out folders of earlier runs.
        if (indexValue(folder, QStringLiteral("CAMERA")) == m_recording.cameraId &&
            indexValue(folder, QStringLiteral("START")) >= earliest) {
            return folder;
        }
    }
    return {};
}

void frmLrecTimer::showProgress() {
    if (m_folder.isEmpty()) {
        // The search repeats each second until the folder appears; once found, the folder is kept.
        m_folder = findRecordingFolder();
    }
    QDateTime start = m_recording.started;
    int pictures = 0;
    if (!m_folder.isEmpty()) {
        const QDateTime stamped =
            QDateTime::fromString(indexValue(m_folder, QStringLiteral("START")), kStampFormat);
        if (stamped.isValid()) {
            // The recorder's stamped start replaces the client's when it parses, so elapsed time
            // counts from the recorder.
            start = stamped;
        }
        pictures = indexValue(m_folder, QStringLiteral("PICTURES")).toInt();
    }
    // The count is clamped at 0 for a start ahead of the local clock. 3725 seconds shows as
    // 1:02:05.
    const qint64 seconds = std::max<qint64>(0, start.secsTo(QDateTime::currentDateTime()));
    lblTime->setText(QStringLiteral("経過時間 %1:%2:%3")
                         .arg(seconds / 3600)
                         .arg(seconds / 60 % 60, 2, 10, QLatin1Char('0'))
                         .arg(seconds % 60, 2, 10, QLatin1Char('0')));
    lblPictures->setText(QStringLiteral("撮影枚数 %1枚").arg(pictures));
}
