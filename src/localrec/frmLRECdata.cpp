/*
 * Shows the local recordings and runs play, delete, export and close on the selected row.
 * Form_Load picks the mode from gLocalListMode. In "L" the delete command is hidden and a
 * PlayerWarmUp is held; otherwise the play command is hidden. Each row command goes through
 * checkedRow, whose grid row indexes gLocalRecordings. Both the first load and a delete end in
 * reload, which refills the grid and the size label from the log.
 */
#include "frmLRECdata.h"

#include "DeleteLocalRecording.h"
#include "LoadLocalRecordings.h"
#include "LocalExport.h"
#include "LocalRecState.h"
#include "account/ShownFaults.h"
#include "core/Messages.h"
#include "core/RequestChannel.h"
#include "core/Settings.h"
#include "core/ViewState.h"
#include "schedules/RecordingCamera.h"
#include "screenkit/Commands.h"
#include "screenkit/Screens.h"

#include <QScopedValueRollback>

namespace {

constexpr QSize kScreenSize(800, 490);

} // namespace

frmLRECdata::frmLRECdata() {
    setObjectName(QStringLiteral("frmLRECdata"));
    setFixedSize(kScreenSize);
    connect(cmdLook, &QPushButton::clicked, this, &frmLRECdata::cmdLook_Click);
    connect(cmdDel, &QPushButton::clicked, this, &frmLRECdata::cmdDel_Click);
    connect(cmdExport, &QPushButton::clicked, this, &frmLRECdata::cmdExport_Click);
    connect(cmdClose, &QPushButton::clicked, this, &frmLRECdata::cmdClose_Click);
    Form_Load();
}

void frmLRECdata::Form_Load() {
    screens::removeCloseCommand(this);
    setWindowTitle(gAppName + QStringLiteral("クライアント録画一覧"));
    lblTitle->setText(QStringLiteral("クライアント録画一覧"));
    MakeHeading(lblTitle);
    CentreOnDesignArea(this);
    if (gLocalListMode == QLatin1String("L")) {
        cmdDel->hide();
        warmUp.emplace();
    } else {
        cmdLook->hide();
    }
    reload();
}

void frmLRECdata::reload() {
    // A log with many broken lines raises a bounded number of boxes; its rows still show.
    servicedoc::ShownFaults faults;
    // Broken log lines go to the reporter rather than stopping the load.
    LoadLocalRecordings(*vsfgRec, *lblSize, faults.reporter());
    faults.finishList();
}

int frmLRECdata::checkedRow(const QString& noRecording, const QString& noneChosen) {
    if (RefuseCommand()) {
        return 0;
    }
    // Row 0 is the header, so one row or fewer means the list holds no recording.
    if (vsfgRec->rows() <= 1) {
        ShowMessage(noRecording, dialogs::Icon::Critical);
        return 0;
    }
    const int row = vsfgRec->gridRow();
    // Row 0 here means no data row is selected. The message is shown, and the 0 returned makes the
    // caller stop.
    if (row == 0) {
        ShowMessage(noneChosen, dialogs::Icon::Critical);
    }
    return row;
}

void frmLRECdata::cmdLook_Click() {
    const int row = checkedRow(QStringLiteral("現在再生できる録画はありません。"),
                               QStringLiteral("再生する録画を選択してください。"));
    if (row == 0) {
        return;
    }
    // The player screen reads gSelectedLocalRow in its Form_Load, so the row is set before the
    // switch.
    gSelectedLocalRow = row;
    screens::switchTo(screens::name::frmLRecPlayer, this);
}

void frmLRECdata::cmdDel_Click() {
    const int row = checkedRow(QStringLiteral("現在録画はありません。"),
                               QStringLiteral("消したい録画を選択してください。"));
    if (row == 0) {
        return;
    }
    if (ShowMessage(QStringLiteral("指定された録画データを消してよろしいですか？\r\n"
                                   "(消したデータは復元できません)"),
                    dialogs::Icon::Question, dialogs::Buttons::YesNo) != dialogs::Answer::Yes) {
        return;
    }
    // gScreenSwitching stays true until this handler returns. The guard restores it on every exit.
    const QScopedValueRollback guard(gScreenSwitching, true);
    const LocalRecording recording = gLocalRecordings[row];
    const auto report = [this](const ErrorInfo& error) { ReportFormError(this, error); };
    const FolderOutcome folder = DeleteRecordingFolder(recording.Folder, gLRecDir,
                                                       recording.CameraId, recording.Start, report);
    // The log line is removed whatever happened to the folder. A recording whose folder was left
    // alone, or failed to delete, still leaves the list.
    if (const auto error = RemoveLocalLogLine(row, recording.Line)) {
        report(*error);
    }
    // LeftAlone means the folder was not taken as a recording folder, so only the list entry went.
    if (folder == FolderOutcome::LeftAlone) {
        ShowMessage(QStringLiteral("フォルダ「") + recording.Folder +
                        QStringLiteral("」はクライアント録画のフォルダではないため、"
                                       "削除しませんでした。\r\n一覧からのみ消しました。"),
                    dialogs::Icon::Information);
    }
    reload();
}

void frmLRECdata::cmdExport_Click() {
    const int row = checkedRow(QStringLiteral("現在録画はありません。"),
                               QStringLiteral("書き出す録画を選択してください。"));
    if (row == 0) {
        return;
    }
    QString error;
    if (auto choice = LocalExportChoice(gLocalRecordings[row], error)) {
        frmExport::open(std::move(*choice), this);
    } else {
        // On failure, error holds the reason, which is added to the box after the fixed first
        // line.
        ShowMessage(QStringLiteral("この録画は書き出せません。\r\n") + error,
                    dialogs::Icon::Critical);
    }
}

void frmLRECdata::cmdClose_Click() {
    if (RefuseCommand()) {
        return;
    }
    screens::switchTo(screens::name::frmLive, this);
}
