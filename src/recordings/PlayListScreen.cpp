/*
 * Builds the timer and weekday play-list screens from one class, each with its own Kind table.
 * Construction loads the current camera's list into the grid. Play turns the chosen row into
 * gPlaybackTarget through the kind's target function, then switches to the player screen.
 */
#include "PlayListScreen.h"

#include "RecordedData.h"
#include "account/CameraLists.h"
#include "core/Messages.h"
#include "core/Settings.h"
#include "schedules/RecordingCamera.h"
#include "schedules/ScheduleLists.h"
#include "screenkit/Commands.h"
#include "screenkit/Screens.h"

PlaybackTarget gPlaybackTarget;

namespace {

constexpr QSize kScreenSize(760, 450);

// The current recording camera as the player names it.
PlaybackTarget currentCamera() {
    PlaybackTarget target;
    // With gCurRecCam outside 1 to size, the target keeps an empty store, id and name, and the
    // list title starts with no camera name.
    if (gCurRecCam >= 1 && gCurRecCam <= gRecCamId.size()) {
        target.StoreName = gRecCamBnm[gCurRecCam];
        target.CameraId = gRecCamId[gCurRecCam];
        target.CameraName = gRecCamNm[gCurRecCam];
    }
    return target;
}

// The recording of a list entry, for the current camera.
template <typename Entry>
PlaybackTarget entryTarget(const Entry& entry, qint16 weekday, qint16 mode) {
    PlaybackTarget target = currentCamera();
    target.FromTime = entry.FRTIME;
    target.ToTime = entry.TOTIME;
    target.Weekday = weekday;
    target.Mode = mode;
    target.SizeCode = entry.SIZE;
    target.FrameRate = entry.FRCNT;
    target.RecordedKb = entry.RECSIZE;
    return target;
}

PlaybackTarget timerTarget(int row) {
    // Grid row 1 holds the list's first entry, since row 0 counts as no choice in cmdPlay_Click,
    // hence row - 1. Timer recordings carry weekday 0.
    return entryTarget(gTimerList[row - 1], 0, kTimerMode);
}

PlaybackTarget weekdayTarget(int row) {
    const WeekdayEntry& entry = gWeekdayList[row - 1];
    // A weekday entry takes its own YOUBI as the weekday of the recording.
    return entryTarget(entry, entry.YOUBI, kWeekdayMode);
}

const PlayListScreen::Kind kTimer{
    .objectName = "frmTrecPlay",
    .caption = "タイマー録画再生",
    .title = "タイマー録画一覧",
    .load = &LoadTimerSchedule,
    .target = &timerTarget,
};

const PlayListScreen::Kind kWeekday{
    .objectName = "frmSrecPlay",
    .caption = "曜日録画再生",
    .title = "曜日録画一覧",
    .load = &LoadWeekdaySchedule,
    .target = &weekdayTarget,
};

} // namespace

// kind_ is a reference, so each Kind must outlive the screen; kTimer and kWeekday are
// namespace-scope constants for that reason.
PlayListScreen::PlayListScreen(const Kind& kind) : kind_(kind) {
    setObjectName(QString::fromLatin1(kind.objectName));
    setFixedSize(kScreenSize);
    objInet.setObjectName(QStringLiteral("objInet"));
    objInet.setParent(this);
    connect(cmdPlay, &QPushButton::clicked, this, &PlayListScreen::cmdPlay_Click);
    connect(cmdClose, &QPushButton::clicked, this, &PlayListScreen::cmdClose_Click);
    Form_Load();
}

void PlayListScreen::Form_Load() {
    screens::removeCloseCommand(this);
    setWindowTitle(gAppName + QString::fromUtf8(kind_.caption));
    lblTitle->setText(currentCamera().CameraName + QString::fromUtf8(kind_.title));
    MakeHeading(lblTitle);
    CentreOnDesignArea(this);
    // The list is loaded once, at construction, and row 0 is then selected, which cmdPlay_Click
    // treats as no recording chosen.
    kind_.load(objInet, CurrentRecCamId(), *vsfgRec, kRecordedMode, lblSize);
    vsfgRec->setGridRow(0);
}

void PlayListScreen::cmdPlay_Click() {
    if (RefuseCommand()) {
        return;
    }
    // A grid of at most one row has no entry to play, only row 0.
    if (vsfgRec->rows() <= 1) {
        ShowMessage(QStringLiteral("現在再生できる録画はありません。"), dialogs::Icon::Critical);
        return;
    }
    const int row = vsfgRec->gridRow();
    if (row == 0) {
        ShowMessage(QStringLiteral("再生する録画を選択してください。"), dialogs::Icon::Critical);
        return;
    }
    // The target is set before the switch, because the player screen reads gPlaybackTarget when it
    // loads.
    gPlaybackTarget = kind_.target(row);
    screens::switchTo(screens::name::RecAviPlayerf, this);
}

void PlayListScreen::cmdClose_Click() {
    if (RefuseCommand()) {
        return;
    }
    screens::switchTo(screens::name::frmRECLook, this);
}

frmTrecPlay::frmTrecPlay() : PlayListScreen(kTimer) {}

frmSrecPlay::frmSrecPlay() : PlayListScreen(kWeekday) {}
