/*
 * Each screen lists the recordings the server holds for the current recording camera and runs
 * save, delete and save-and-delete on the chosen row. The constructor wires the buttons, and
 * Form_Load then loads the list through the Kind's load function. Each command first passes
 * checkedRow. A save asks about space, requests the file list into gRecordingFiles, and in
 * saveFiles waits for a RecordingDownloader while its signals drive the progress bar. m_downloader
 * is set during that wait so that Stop or Esc can ask it to stop. Save-and-delete deletes only
 * after a save that returned true.
 */
#include "RecordedDataScreen.h"

#include "Hourglass.h"
#include "RecordedData.h"
#include "RecordingDownloader.h"
#include "RecordingFiles.h"
#include "account/CameraLists.h"
#include "core/Messages.h"
#include "core/RequestChannel.h"
#include "core/ServiceAddresses.h"
#include "core/Settings.h"
#include "schedules/RecordingCamera.h"
#include "schedules/ScheduleLists.h"
#include "screenkit/Commands.h"
#include "screenkit/Screens.h"

#include <QDir>
#include <QElapsedTimer>
#include <QKeyEvent>
#include <QScopedValueRollback>

namespace {

constexpr QSize kScreenSize(760, 540);
// How often the amount saved and the time left are brought up to date.
constexpr qint64 kAmountRefreshMs = 250;

// This follows the row's start text in the failure message.
const QString kSaveFailed =
    QStringLiteral("からの録画データを保存することができませんでした。\r\n再度処理してください。");

// The name of the current recording camera; empty when there is none.
QString currentRecCamName() {
    return gCurRecCam >= 1 && gCurRecCam <= gRecCamNm.size() ? gRecCamNm[gCurRecCam] : QString();
}

// One file of a save in the order of the progress; job is its transfer, -1 when its name is not
// one the folder takes.
struct SaveStep {
    QString name;
    int job = -1;
};

// These are declared here so that the subclass constructors can use them; both return
// function-static Kinds that outlive every screen.
const RecordedDataScreen::Kind* timerKind();
const RecordedDataScreen::Kind* weekdayKind();

} // namespace

// kind_ holds a reference, which is safe to keep only because the Kinds passed in are function
// statics.
RecordedDataScreen::RecordedDataScreen(const Kind& kind) : kind_(kind) {
    setObjectName(QString::fromLatin1(kind.objectName));
    setFixedSize(kScreenSize);
    objInet.setObjectName(QStringLiteral("objInet"));
    objInet.setParent(this);
    txtFolder->setPlaceholderText(QStringLiteral("保存先フォルダ"));
    // Stop is enabled only while saveFiles waits for transfers.
    cmdSaveCancel->setEnabled(false);
    connect(cmdRef, &QPushButton::clicked, this, &RecordedDataScreen::cmdRef_Click);
    connect(cmdSave, &QPushButton::clicked, this, &RecordedDataScreen::cmdSave_Click);
    connect(cmdRECdel, &QPushButton::clicked, this, &RecordedDataScreen::cmdRECdel_Click);
    connect(cmdSaveDel, &QPushButton::clicked, this, &RecordedDataScreen::cmdSaveDel_Click);
    connect(cmdSaveCancel, &QPushButton::clicked, this, &RecordedDataScreen::cmdSaveCancel_Click);
    connect(cmdClose, &QPushButton::clicked, this, &RecordedDataScreen::cmdClose_Click);
    // This runs after every connection is made, so the list loads into a fully wired screen.
    Form_Load();
}

void RecordedDataScreen::Form_Load() {
    screens::removeCloseCommand(this);
    setWindowTitle(gAppName + QString::fromUtf8(kind_.caption));
    lblTitle->setText(currentRecCamName() + QString::fromUtf8(kind_.title));
    MakeHeading(lblTitle);
    // Without a frame, contentsRect covers the whole widget, so the bar fills picProg.
    picProg->setFrameShape(QFrame::NoFrame);
    const QRect inside = picProg->contentsRect();
    m_bar = ProgressCreate(ProgressStyle::Smooth, 0, 0, inside.width(), inside.height(), picProg);
    ProgressSetRange(m_bar, 0, 100);
    ProgressSetBarColor(m_bar, QColor(0, 0, 255));
    ProgressSetBackColor(m_bar, QColor(255, 255, 255));
    // Row 0 is treated as "nothing chosen" by checkedRow, so a fresh list starts with no recording
    // chosen.
    if (reload()) {
        vsfgRec->setGridRow(0);
    }
}

bool RecordedDataScreen::reload() {
    return kind_.load(objInet, CurrentRecCamId(), *vsfgRec, kRecordedMode, lblSize);
}

void RecordedDataScreen::keyPressEvent(QKeyEvent* event) {
    // Esc stops a save only while one runs; otherwise it gets the default handling.
    if (event->key() == Qt::Key_Escape && m_downloader) {
        cmdSaveCancel_Click();
        return;
    }
    QWidget::keyPressEvent(event);
}

int RecordedDataScreen::checkedRow(const char* nothingChosen, bool needsFolder) {
    if (RefuseCommand()) {
        return 0;
    }
    // A grid of one row or fewer holds no recording.
    if (vsfgRec->rows() <= 1) {
        ShowMessage(QStringLiteral("現在録画はありません。"), dialogs::Icon::Critical);
        return 0;
    }
    const int row = vsfgRec->gridRow();
    if (row == 0) {
        ShowMessage(QString::fromUtf8(nothingChosen), dialogs::Icon::Critical);
        return 0;
    }
    // Only the save commands need a folder, and a folder given only as spaces counts as empty.
    if (needsFolder && txtFolder->text().trimmed().isEmpty()) {
        ShowMessage(QStringLiteral("保存先フォルダを指定してください。"),
                    dialogs::Icon::Information);
        return 0;
    }
    return row;
}

void RecordedDataScreen::cmdRECdel_Click() {
    const int row = checkedRow(kind_.chooseToDelete, false);
    if (row == 0) {
        return;
    }
    if (ShowMessage(QStringLiteral("指定された録画データを消してよろしいですか？\r\n"
                                   "(消したデータは復元できません)"),
                    dialogs::Icon::Question, dialogs::Buttons::YesNo) != dialogs::Answer::Yes) {
        return;
    }
    const Hourglass hourglass;
    // The list reloads only after the service accepted the delete.
    if (DeleteRecordedData(row)) {
        reload();
    }
}

void RecordedDataScreen::cmdSave_Click() {
    const int row = checkedRow(kind_.chooseToSave, true);
    if (row == 0) {
        return;
    }
    const Hourglass hourglass;
    SaveRecordedData(row);
}

void RecordedDataScreen::cmdSaveDel_Click() {
    const int row = checkedRow(kind_.chooseToSaveAndDelete, true);
    if (row == 0) {
        return;
    }
    if (ShowMessage(QStringLiteral("指定された録画データを保存して消してもよろしいですか？\r\n"
                                   "(消したデータは復元できません)"),
                    dialogs::Icon::Question, dialogs::Buttons::YesNo) != dialogs::Answer::Yes) {
        return;
    }
    const Hourglass hourglass;
    // Declined, stopped, partial and failed saves all return false, so the recording is deleted
    // only after a save that returned true.
    if (!SaveRecordedData(row)) {
        ShowMessage(QStringLiteral("保存処理が途中で失敗しましたので削除処理は中止します。"),
                    dialogs::Icon::Information);
        return;
    }
    // The delete result is not checked; the list reloads either way.
    DeleteRecordedData(row);
    reload();
}

void RecordedDataScreen::cmdSaveCancel_Click() {
    if (!m_downloader) {
        return;
    }
    // Stop is disabled at once so a second press does nothing. saveFiles reads m_stopRequested
    // both to stop moving the progress and to choose the "stopped" message.
    m_stopRequested = true;
    cmdSaveCancel->setEnabled(false);
    m_downloader->stopAfterCurrent();
}

void RecordedDataScreen::cmdRef_Click() {
    const QString folder =
        dialogs::pickFolder(QStringLiteral("フォルダを選択してください"), txtFolder->text());
    // An empty answer leaves the folder text as it was.
    if (!folder.isEmpty()) {
        txtFolder->setText(folder);
    }
}

void RecordedDataScreen::cmdClose_Click() {
    if (RefuseCommand()) {
        return;
    }
    screens::switchTo(screens::name::frmRECLook, this);
}

bool RecordedDataScreen::DeleteRecordedData(int row) {
    // Grid row numbers also index gListToTime, gListYoubi and gListCnt.
    const Grid& grid = *vsfgRec;
    service::RecordingRange range{.cid = gCid,
                                  .userId = gUserId,
                                  .camId = CurrentRecCamId(),
                                  .fromTime = {},
                                  .toTime = gListToTime[row],
                                  .mode = QString::number(kind_.mode),
                                  .weekday = {}};
    // Timer rows hold the start in column 1. Weekday rows hold the day in column 1, the start in
    // column 2 and the end in column 3.
    if (kind_.mode == kTimerMode) {
        range.fromTime = RowStartTime(kTimerMode, grid.text(row, 1));
        lblMsg->setText(grid.text(row, 1) + QStringLiteral("から") + grid.text(row, 2) +
                        QStringLiteral("の録画データを消しています"));
    } else {
        range.fromTime = RowStartTime(kWeekdayMode, grid.text(row, 2));
        // Passing through toInt and number turns the stored text into plain digits; text that is
        // not a number becomes "0".
        range.weekday = QString::number(gListYoubi[row].toInt());
        lblMsg->setText(grid.text(row, 1) + QStringLiteral("の") + grid.text(row, 2) +
                        QStringLiteral("から") + grid.text(row, 3) +
                        QStringLiteral("の録画データを消しています"));
    }
    // repaint paints the message now instead of at the next event-loop pass.
    lblMsg->repaint();
    vsfgRec->setGridCol(1);
    if (!SendRequest(objInet, service::recordingDeleteUrl(range))) {
        ShowMessage(grid.text(row, 1) +
                        QStringLiteral("からの録画データを消すことができませんでした。\r\n"
                                       "再度処理してください。"),
                    dialogs::Icon::Information);
        return false;
    }
    ShowMessage(QStringLiteral("録画データを消しました。"), dialogs::Icon::Information);
    lblMsg->clear();
    return true;
}

bool RecordedDataScreen::SaveRecordedData(int row) {
    // The size column differs per Kind; a cell with no number gives 0, which the question then
    // shows without digits.
    const qint64 kilobytes = RecordedKilobytes(vsfgRec->text(row, kind_.sizeColumn));
    if (ShowMessage(SpaceQuestion(kilobytes), dialogs::Icon::Information,
                    dialogs::Buttons::YesNo) != dialogs::Answer::Yes) {
        return false;
    }
    const bool timer = kind_.mode == kTimerMode;
    // Unlike the delete range, a timer save sends weekday "0" rather than leaving it empty.
    const service::RecordingRange range{
        .cid = gCid,
        .userId = gUserId,
        .camId = CurrentRecCamId(),
        .fromTime = RowStartTime(kind_.mode, vsfgRec->text(row, timer ? 1 : 2)),
        .toTime = gListToTime[row],
        .mode = QString::number(kind_.mode),
        .weekday = timer ? QStringLiteral("0") : QString::number(gListYoubi[row].toInt())};
    vsfgRec->setGridCol(1);
    // Each early return below undoes setSaving(true).
    setSaving(true);
    const bool listed = SendRequest(objInet, service::recordingFilesUrl(range)) &&
                        LoadRecordingFiles(QStringLiteral("NO9"));
    if (!listed) {
        setSaving(false);
        ShowMessage(vsfgRec->text(row, 1) + kSaveFailed, dialogs::Icon::Information);
        return false;
    }
    return saveFiles(row, kilobytes);
}

bool RecordedDataScreen::saveFiles(int row, qint64 kilobytes) {
    const QDir folder(txtFolder->text().trimmed());
    QList<SaveStep> steps;
    QList<RecordingDownloader::Job> jobs;
    // Files without video are left out completely, so they add neither a step nor a count.
    for (const RecordingFile& file : gRecordingFiles) {
        if (!HasVideo(file)) {
            continue;
        }
        const QString name = SavedFileName(file.AviName);
        if (name.isEmpty()) {
            // A name the pattern rejects still becomes a step with job -1, so it shows in the
            // progress and counts as a failure.
            steps.append({file.AviName.right(16), -1});
            continue;
        }
        // A step's job value is its index in jobs and in the downloader.
        steps.append({name, static_cast<int>(jobs.size())});
        jobs.append({service::recordingFileUrl(file.AviName), folder.filePath(name)});
    }
    const qint64 total = steps.size();
    // A row that shows a size or a file count promised files: a list without one video file is
    // then a save that failed, and a save-and-delete must keep the server's copy.
    if (total == 0 && (kilobytes > 0 || gListCnt[row] > 0)) {
        setSaving(false);
        ShowMessage(QStringLiteral("保存できる録画ファイルがありませんでした。"),
                    dialogs::Icon::Critical);
        return false;
    }
    // Without a file count from the list, the progress counts the files of the recording.
    const qint64 progressTotal = gListCnt[row] > 0 ? gListCnt[row] : total;

    RecordingDownloader downloader;
    QElapsedTimer clock;
    qsizetype announced = 0; // steps whose progress has been shown
    qint64 ended = 0;
    QString savingText;
    QElapsedTimer sinceRefresh;
    // A step has ended when its job is neither waiting nor running; a step without a job has
    // always ended.
    const auto stepEnded = [&](qsizetype step) {
        const int job = steps[step].job;
        return job < 0 || (downloader.state(job) != RecordingDownloader::State::Waiting &&
                           downloader.state(job) != RecordingDownloader::State::Running);
    };
    const auto showAmount = [&] {
        lblMsg->setText(savingText + SavedAmountText(downloader.bytesWritten(),
                                                     SecondsLeft(clock.elapsed(), ended, total)));
        lblMsg->repaint();
        sinceRefresh.start();
    };
    // The progress moves file by file in list order, whichever transfer ends first.
    const auto announce = [&] {
        // Step k is shown once step k-1 has ended, and step 0 is shown at once. For steps 0, 1 and
        // 2 where job 2 ends first, nothing moves until step 0 ends. Then step 1 is shown; when
        // step 1 ends, step 2 is shown. Consecutive steps without a job pass at once.
        while (!m_stopRequested && announced < steps.size() &&
               (announced == 0 || stepEnded(announced - 1))) {
            // The percent counts the step being shown, so the first of 4 steps shows 25.
            ProgressSetPos(m_bar, ProgressPercent(announced + 1, progressTotal));
            // The text shows the bar's value as read back from it.
            savingText = SavingText(steps[announced].name, ProgressGetPos(m_bar));
            ++announced;
            showAmount();
        }
    };
    // The handlers capture locals by reference and are attached to the local downloader, so they
    // belong to this one save.
    connect(&downloader, &RecordingDownloader::jobEnded, this, [&] {
        ++ended;
        announce();
    });
    connect(&downloader, &RecordingDownloader::received, this, [&] {
        // The amount is redrawn at most once every kAmountRefreshMs, however often data arrives.
        if (sinceRefresh.elapsed() >= kAmountRefreshMs) {
            showAmount();
        }
    });
    {
        // No request of the program starts while the files arrive.
        const QScopedValueRollback busy(gBusy, true);
        // For example, 5 steps with 1 rejected name start at ended = 1, so SecondsLeft treats that
        // step as done.
        ended = total - jobs.size(); // names the folder does not take end at once
        clock.start();
        // Stop and Esc can reach the downloader only between this assignment and its reset after
        // the wait.
        m_downloader = &downloader;
        cmdSaveCancel->setEnabled(true);
        downloader.start(jobs);
        announce();
        downloader.waitUntilDone();
        m_downloader = nullptr;
    }
    setSaving(false);

    qint64 saved = 0;
    QString firstFailure;
    for (const SaveStep& step : steps) {
        // Steps without a job count as failed.
        const auto state =
            step.job < 0 ? RecordingDownloader::State::Failed : downloader.state(step.job);
        if (state == RecordingDownloader::State::Saved) {
            ++saved;
        } else if (state == RecordingDownloader::State::Failed && firstFailure.isEmpty()) {
            firstFailure = step.name + QStringLiteral("：") +
                           (step.job < 0 ? QStringLiteral("保存できないファイル名です。")
                                         : downloader.error(step.job)->description);
        }
    }
    // The flag is cleared here so the next save starts fresh, and a stop takes precedence over any
    // failures.
    const bool stopped = m_stopRequested;
    m_stopRequested = false;
    lblMsg->clear();
    ProgressSetPos(m_bar, 0);
    if (stopped) {
        ShowMessage(SaveStoppedText(saved, total), dialogs::Icon::Information);
        return false;
    }
    // For example, 3 of 5 saved reports 2 files that could not be saved, followed by the first
    // failure's reason.
    if (saved < total) {
        ShowMessage(SaveFailedText(total - saved, total) + QStringLiteral("\r\n") + firstFailure,
                    dialogs::Icon::Critical);
        return false;
    }
    ShowMessage(QStringLiteral("録画保存完了しました。"), dialogs::Icon::Information);
    return true;
}

void RecordedDataScreen::setSaving(bool saving) {
    // Every command except Stop is disabled. Stop is enabled only once transfers start, and it is
    // disabled again here.
    for (QWidget* control : std::initializer_list<QWidget*>{vsfgRec, txtFolder, cmdRef, cmdSave,
                                                            cmdRECdel, cmdSaveDel, cmdClose}) {
        control->setEnabled(!saving);
    }
    if (!saving) {
        cmdSaveCancel->setEnabled(false);
    }
}

frmTrecDisp::frmTrecDisp() : RecordedDataScreen(*timerKind()) {}

frmSrecDisp::frmSrecDisp() : RecordedDataScreen(*weekdayKind()) {}

namespace {

const RecordedDataScreen::Kind* timerKind() {
    // Timer rows have no day column, so their size is in column 6, one column left of the weekday
    // rows' column 7.
    static const RecordedDataScreen::Kind kind{
        .objectName = "frmTrecDisp",
        .caption = "タイマー録画保存・削除",
        .title = "タイマー録画一覧",
        .mode = kTimerMode,
        .sizeColumn = 6,
        .chooseToDelete = "消したい録画を選択してください。",
        .chooseToSave = "保存したい録画を選択してください。",
        .chooseToSaveAndDelete = "保存して消したい録画を選択してください。",
        .load = &LoadTimerSchedule,
    };
    return &kind;
}

const RecordedDataScreen::Kind* weekdayKind() {
    static const RecordedDataScreen::Kind kind{
        .objectName = "frmSrecDisp",
        .caption = "曜日録画保存・削除",
        .title = "曜日録画一覧",
        .mode = kWeekdayMode,
        .sizeColumn = 7,
        .chooseToDelete = "消したい録画日を選択してください。",
        .chooseToSave = "保存したい録画日を選択してください。",
        .chooseToSaveAndDelete = "保存して消したい録画日を選択してください。",
        .load = &LoadWeekdaySchedule,
    };
    return &kind;
}

} // namespace
