#include "LocalRecCommands.h"

#include "LocalRecControls.h"
#include "LocalRecState.h"
#include "LocalRecording.h"
#include "RecorderProcess.h"
#include "core/Messages.h"
#include "core/Settings.h"
#include "frmLrecTimer.h"
#include "platform/base/LockedFile.h"
#include "platform/base/Profile.h"

#include <QDateTime>
#include <QThreadPool>

namespace {

const QString kStateKey = QStringLiteral("LRECST");

bool confirmed(const QString& question, dialogs::Icon icon) {
    return ShowMessage(question, icon, dialogs::Buttons::YesNo) == dialogs::Answer::Yes;
}

// Asks the recorder to stop: LRECST "9", written only while it is still "1", in one change under
// the settings lock. A recorder that has just written its "0" has ended, and a "9" over that "0"
// would leave the end unseen. False when nothing was written (the recorder has ended, or the
// file could not be changed, which has been reported).
// The new file is whole for every reader at once; it is forced to disk afterwards, off the user
// interface's thread, as the recorder does with its own writes (a busy disk takes seconds); a
// failure there changes nothing any reader sees.
bool askRecorderToStop() {
    bool asked = false;
    const QString path = iniPath();
    const auto error = lockedfile::update(
        path,
        [&](const QByteArray& current) -> std::optional<QByteArray> {
            if (profile::stringIn(current, kIniSection, kStateKey, {}).trimmed() != u"1") {
                return std::nullopt;
            }
            asked = true;
            return profile::withString(current, kIniSection, kStateKey, QStringLiteral("9"));
        },
        lockedfile::Sync::Later);
    if (error) {
        ReportIniError(*error);
        return false;
    }
    if (asked) {
        QThreadPool::globalInstance()->start([path] { lockedfile::syncToDisk(path); });
    }
    return asked;
}

} // namespace

void StartLocalRecording(QWidget* singleView, const LocalRecCamera& camera, int minutes,
                         int picturesPerSecond) {
    const qint64 estimate = EstimatedKb(picturesPerSecond, minutes);
    if (!confirmed(EstimateQuestion(estimate), dialogs::Icon::Question)) {
        return;
    }
    const std::optional<qint64> freeKb = FreeKbOf(gLRecDir);
    const std::optional<QString> warning =
        freeKb ? FreeSpaceWarning(*freeKb, estimate) : std::nullopt;
    if (warning && !confirmed(*warning, dialogs::Icon::Exclamation)) {
        return;
    }
    const std::optional<QString> program = RecorderProgram();
    if (!program) {
        ShowMessage(QStringLiteral("録画プログラム lrec が見つかりません。\r\n") +
                        RecorderPlaces().join(QStringLiteral("\r\n")),
                    dialogs::Icon::Critical);
        return;
    }
    gLocalRecState = 1;
    gLocalRecCameraName = camera.name;
    gLocalRecMessage = gLocalRecCameraName + QStringLiteral("\r\nローカル録画中");
    ApplyLocalRecState(singleView);
    // The exit status of an earlier recorder is not this one's.
    WriteIni(QStringLiteral("LRECEND"), kIniSection, QString(), iniPath());
    WriteIni(kStateKey, kIniSection, QStringLiteral("1"), iniPath());
    const QDateTime started = QDateTime::currentDateTime();
    ErrorInfo error;
    const std::optional<qint64> pid = StartRecorder(
        *program, RecorderArgument(gLRecDir, camera.id, minutes, picturesPerSecond, camera.stream),
        camera.user, camera.password, error);
    if (!pid) {
        ReleaseLiveScreens();
        ShowMessage(QStringLiteral("録画プログラムを開始できません。\r\n") + errorText(error),
                    dialogs::Icon::Critical);
        return;
    }
    frmLrecTimer::open(singleView, {*pid, gLRecDir, camera.id, started});
}

void StopLocalRecording(QWidget* singleView) {
    if (gLocalRecState != 1) {
        ShowMessage(QStringLiteral("現在クライアント録画中ではありません"),
                    dialogs::Icon::Information);
        return;
    }
    if (!confirmed(QStringLiteral("現在のクライアント録画を停止してもよろしいですか？"),
                   dialogs::Icon::Question)) {
        return;
    }
    // The recording may have ended while the question was open; then there is nothing to stop,
    // and locking the screen now would leave it locked with no recorder to release it.
    if (gLocalRecState != 1) {
        return;
    }
    if (!askRecorderToStop()) {
        // The recorder ended as the question was answered: its end is taken now, as the watch
        // would take it.
        if (frmLrecTimer* window = frmLrecTimer::current()) {
            window->TimerLrec_Timer();
        }
        return;
    }
    gLocalRecState = 2;
    gLocalRecMessage = gLocalRecCameraName + QStringLiteral("\r\nローカル録画停止中");
    ApplyLocalRecState(singleView);
    if (frmLrecTimer* window = frmLrecTimer::current()) {
        window->lblMsg->setText(QStringLiteral("録画停止中"));
    }
}

void ChooseRecordingFolder() {
    const QString picked =
        dialogs::pickFolder(QStringLiteral("フォルダを選択してください"), gLRecDir);
    if (picked.isEmpty()) {
        return;
    }
    if (const std::optional<QString> folder = ChosenRecordingFolder(picked)) {
        gLRecDir = *folder;
        WriteIni(QStringLiteral("LRECDIR"), kIniSection, gLRecDir, iniPath());
    }
}
