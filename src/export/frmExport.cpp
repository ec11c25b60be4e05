/*
 * Runs the export dialog: it checks the chosen target, starts an ExportJob and waits for it in a
 * nested event loop, then reports the result. proposeFileName keeps the file box in step with the
 * stretch and the MP4/MKV choice until the user types or picks a name; after that, only the suffix
 * follows the kind. cmdStart_Click does not return until the job has finished, so showProgress
 * runs from inside that loop and exportEnded runs after it. isExporting gates the buttons, Esc and
 * the window's close while a job runs. gExportFolder carries the folder of the last export to the
 * next dialog of the same run.
 */
#include "frmExport.h"

#include "core/Messages.h"
#include "core/RequestChannel.h"
#include "core/Settings.h"
#include "platform/base/Waits.h"
#include "screenkit/Commands.h"

#include <QCloseEvent>
#include <QDir>
#include <QEventLoop>
#include <QFileInfo>
#include <QKeyEvent>
#include <QLocale>
#include <QScopedValueRollback>
#include <QStandardPaths>
#include <QStorageInfo>

using videoexport::Container;

namespace {

// The folder of the export made last in this run; the next one proposes it again.
QString gExportFolder;

// Prefers the folder of the last export while it still exists, then the user's movies folder, then
// the home folder, so the proposal avoids a folder that has since gone.
QString startFolder() {
    if (!gExportFolder.isEmpty() && QFileInfo(gExportFolder).isDir()) {
        return gExportFolder;
    }
    const QString movies = QStandardPaths::writableLocation(QStandardPaths::MoviesLocation);
    return QFileInfo(movies).isDir() ? movies : QDir::homePath();
}

QString megabytes(qint64 bytes) {
    return QLocale(QLocale::Japanese).toString(double(bytes) / 1e6, 'f', 1) + QStringLiteral(" MB");
}

// The longest name a file may have here, in bytes of its encoded name.
constexpr qsizetype kMaxNameBytes = 255;

} // namespace

// Checks in a fixed order and returns the first failure's message, with the detail after a CRLF;
// nullopt means the target may be written. A name that is empty, "." or "..", contains NUL or
// encodes to more than 255 bytes fails before the folder is looked at.
std::optional<QString> ExportTargetProblem(const QString& target, qint64 estimatedBytes,
                                           qint64 freeBytes) {
    const QFileInfo file(target);
    const QString name = file.fileName();
    if (name.isEmpty() || name == u"." || name == u".." ||
        QFile::encodeName(name).size() > kMaxNameBytes || name.contains(QChar(0))) {
        return QStringLiteral("このファイル名は使えません。") + QStringLiteral("\r\n") + name;
    }
    const QFileInfo folder(file.absolutePath());
    if (!folder.isDir()) {
        return QStringLiteral("書き出し先のフォルダがありません。") + QStringLiteral("\r\n") +
               QDir::toNativeSeparators(folder.absoluteFilePath());
    }
    if (!folder.isWritable()) {
        return QStringLiteral("書き出し先のフォルダに書き込めません。") + QStringLiteral("\r\n") +
               QDir::toNativeSeparators(folder.absoluteFilePath());
    }
    // An existing folder of the target's name cannot be replaced by a file; an existing file
    // passes here and is confirmed by the caller.
    if (file.isDir()) {
        return QStringLiteral("同じ名前のフォルダがあります。") + QStringLiteral("\r\n") + name;
    }
    // A negative freeBytes skips this check. Example: 1,500,000 bytes needed with 1,000,000 free
    // gives 必要：約1.5 MB、空き：1.0 MB.
    if (freeBytes >= 0 && freeBytes < estimatedBytes) {
        return QStringLiteral("空き容量が足りません。") + QStringLiteral("\r\n") +
               QStringLiteral("必要：約%1、空き：%2")
                   .arg(megabytes(estimatedBytes), megabytes(freeBytes));
    }
    return std::nullopt;
}

// The combo indexes are set and the first name is proposed before the signals are connected, so
// construction calls proposeFileName only once.
frmExport::frmExport(ExportChoice choice, QWidget* owner)
    : QWidget(owner, Qt::Dialog), choice_(std::move(choice)) {
    setObjectName(QStringLiteral("frmExport"));
    setFixedSize(540, 312);
    setWindowTitle(gAppName + QStringLiteral("書き出し"));
    lblTitle->setWordWrap(true);
    lblTitle->setText(choice_.title);
    lblMsg->setWordWrap(true);
    for (const QDateTime& minute : choice_.minutes) {
        const QString text = minute.toString(QStringLiteral("yyyy/MM/dd hh:mm"));
        cmbFrom->addItem(text);
        cmbTo->addItem(text);
    }
    cmbFrom->setCurrentIndex(choice_.first);
    cmbTo->setCurrentIndex(choice_.last);
    optMp4->setChecked(true);
    // The bar counts in thousandths, so showProgress maps a fraction of 0.5 to 500.
    picProg->setRange(0, 1000);
    picProg->setValue(0);
    picProg->setTextVisible(false);
    cmdCancel->setEnabled(false);
    proposeFileName();

    connect(cmbFrom, &QComboBox::currentIndexChanged, this, &frmExport::proposeFileName);
    connect(cmbTo, &QComboBox::currentIndexChanged, this, &frmExport::proposeFileName);
    connect(optMp4, &QRadioButton::toggled, this, &frmExport::proposeFileName);
    // textEdited fires only for the user's typing, not for setText, so the names proposed by
    // proposeFileName never set nameTyped_.
    connect(txtFile, &QLineEdit::textEdited, this, [this] { nameTyped_ = true; });
    connect(cmdRef, &QPushButton::clicked, this, &frmExport::cmdRef_Click);
    connect(cmdStart, &QPushButton::clicked, this, &frmExport::cmdStart_Click);
    connect(cmdCancel, &QPushButton::clicked, this, &frmExport::cmdCancel_Click);
    connect(cmdClose, &QPushButton::clicked, this, &frmExport::cmdClose_Click);
}

frmExport::~frmExport() = default;

frmExport* frmExport::open(ExportChoice choice, QWidget* owner) {
    // Parented to the owner's top-level window and deleted on close, so the dialog frees itself;
    // the returned pointer is valid only until it closes.
    auto* dialog = new frmExport(std::move(choice), owner ? owner->window() : nullptr);
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    dialog->setWindowModality(Qt::ApplicationModal);
    dialog->show();
    return dialog;
}

Container frmExport::container() const {
    return optMkv->isChecked() ? Container::Mkv : Container::Mp4;
}

void frmExport::proposeFileName() {
    const int first = cmbFrom->currentIndex();
    const int last = cmbTo->currentIndex();
    // Nothing changes while either combo has no selection.
    if (first < 0 || last < 0) {
        return;
    }
    const QString current = txtFile->text().trimmed();
    if (nameTyped_ && !current.isEmpty()) {
        // A name of the user's own keeps its name; only its suffix follows the kind.
        const QFileInfo file(current);
        const QString suffix = videoexport::suffixOf(container());
        if (!current.endsWith(suffix, Qt::CaseInsensitive)) {
            // Only an mp4 or mkv suffix is replaced, keeping the path's folder and complete base
            // name; any other name, such as one ending in .avi, gets the kind's suffix appended
            // whole.
            const QString base = file.suffix().compare(u"mp4", Qt::CaseInsensitive) == 0 ||
                                         file.suffix().compare(u"mkv", Qt::CaseInsensitive) == 0
                                     ? file.path() + u'/' + file.completeBaseName()
                                     : current;
            txtFile->setText(QDir::toNativeSeparators(base + suffix));
        }
        return;
    }
    // Without a typed name, the folder shown is kept (or taken from startFolder when the box is
    // empty) and the name is rebuilt from the camera, the two minutes and the kind; shownFolder_
    // records the folder for bare names in cmdStart_Click.
    const QString folder = current.isEmpty() ? startFolder() : QFileInfo(current).absolutePath();
    shownFolder_ = folder;
    txtFile->setText(QDir::toNativeSeparators(QDir(folder).filePath(
        videoexport::defaultFileName(choice_.cameraName, choice_.minutes.value(first),
                                     choice_.minutes.value(last), container()))));
}

void frmExport::cmdRef_Click() {
    // The file cannot be changed under a running export.
    if (isExporting()) {
        return;
    }
    const QString filter = container() == Container::Mkv ? QStringLiteral("MKV (*.mkv)")
                                                         : QStringLiteral("MP4 (*.mp4)");
    const QString chosen =
        dialogs::pickSaveFile(QStringLiteral("書き出し先を指定してください"),
                              QDir::fromNativeSeparators(txtFile->text()), filter);
    // An empty result from the picker leaves the name and nameTyped_ as they were.
    if (chosen.isEmpty()) {
        return;
    }
    // A picked file counts as the user's own name, so later changes of stretch keep it.
    nameTyped_ = true;
    shownFolder_ = QFileInfo(chosen).absolutePath();
    txtFile->setText(QDir::toNativeSeparators(chosen));
    proposeFileName(); // gives the name the kind's suffix when it has none
}

void frmExport::cmdStart_Click() {
    // Ignored while a job runs, which keeps a second nested loop and job from starting, and
    // whenever RefuseCommand refuses.
    if (isExporting() || RefuseCommand()) {
        return;
    }
    const int first = cmbFrom->currentIndex();
    const int last = cmbTo->currentIndex();
    // The end may equal the start (a single minute) but may not precede it.
    if (first < 0 || last < first) {
        ShowMessage(QStringLiteral("終了は開始と同じか後の時刻にしてください。"),
                    dialogs::Icon::Critical);
        return;
    }
    const QString target = QDir::fromNativeSeparators(txtFile->text().trimmed());
    if (target.isEmpty()) {
        ShowMessage(QStringLiteral("書き出し先のファイル名を指定してください。"),
                    dialogs::Icon::Information);
        return;
    }
    videoexport::Plan plan = choice_.plan(first, last);
    // When the plan has as many pieces as missing minutes, including a plan with neither, the
    // range has no footage and nothing starts.
    if (plan.pieces.size() == plan.missingMinutes) {
        ShowMessage(QStringLiteral("この範囲には映像がありません。"), dialogs::Icon::Critical);
        return;
    }
    // A name without a folder goes into the folder the dialog showed, not the program's own.
    const QString absolute =
        QFileInfo(QDir::isRelativePath(target) ? QDir(shownFolder_).filePath(target) : target)
            .absoluteFilePath();
    txtFile->setText(QDir::toNativeSeparators(absolute)); // the end message names the whole path
    // When the disk cannot be read, freeBytes is -1 and ExportTargetProblem skips the space check.
    const QStorageInfo disk(QFileInfo(absolute).absolutePath());
    const qint64 freeBytes = disk.isValid() ? disk.bytesAvailable() : -1;
    if (const auto problem = ExportTargetProblem(absolute, plan.estimatedBytes, freeBytes)) {
        ShowMessage(*problem, dialogs::Icon::Critical);
        return;
    }
    // An existing file is replaced only after a Yes; any other answer leaves the dialog as it was.
    if (QFileInfo::exists(absolute) &&
        ShowMessage(QStringLiteral("「%1」は既にあります。").arg(QFileInfo(absolute).fileName()) +
                        QStringLiteral("\r\n") + QStringLiteral("置き換えてもよろしいですか？"),
                    dialogs::Icon::Question, dialogs::Buttons::YesNo) != dialogs::Answer::Yes) {
        return;
    }
    // Stored before the copy, so the next dialog of this run proposes this folder even when the
    // export fails or is cancelled.
    gExportFolder = QFileInfo(absolute).absolutePath();
    job_ = std::make_unique<videoexport::ExportJob>(std::move(plan), absolute, container());
    // The job reports into showProgress while the loop below runs.
    connect(job_.get(), &videoexport::ExportJob::progress, this, &frmExport::showProgress);
    setInputsEnabled(false);
    picProg->setValue(0);
    lblBytes->setText(QStringLiteral("0 MB"));
    lblLeft->clear();
    lblMsg->setText(QStringLiteral("書き出し中…"));
    // The clock times the copy for the time-left estimate in showProgress.
    clock_.start();
    {
        // The program's own kind of wait: the user interface runs, and the other screens answer
        // with the busy message until the copy has ended.
        const waits::Scope wait;
        // gBusy stays set for the whole loop and is restored when the block closes, before
        // exportEnded runs.
        const QScopedValueRollback busy(gBusy, true);
        QEventLoop loop;
        connect(job_.get(), &videoexport::ExportJob::finished, &loop, &QEventLoop::quit);
        job_->start();
        // Returns when the job emits finished. Until then this call stays on the stack, so the
        // close and Esc handlers must not let the dialog be deleted.
        loop.exec();
    }
    // Runs once the job has stopped, whether it finished, failed or was cancelled.
    exportEnded();
}

void frmExport::showProgress(qint64 bytes, double fraction) {
    // The fraction scales to the bar's 0..1000; 0.347 shows as 347.
    picProg->setValue(static_cast<int>(fraction * picProg->maximum()));
    lblBytes->setText(megabytes(bytes));
    const qint64 elapsed = clock_.elapsed();
    // The estimate waits until more than 2 % is done, which avoids dividing by zero and wild early
    // guesses, and it stops at completion. Example: 10 s elapsed at 0.25 gives 10000 × 0.75 / 0.25
    // / 1000 + 0.5, shown as 30 seconds.
    if (fraction > 0.02 && fraction < 1) {
        const qint64 leftSeconds = qint64(double(elapsed) * (1 - fraction) / fraction / 1000 + 0.5);
        lblLeft->setText(QStringLiteral("残り約%1秒").arg(leftSeconds));
    }
}

void frmExport::exportEnded() {
    // The inputs come back for every outcome, so another export can start from the same dialog.
    setInputsEnabled(true);
    lblLeft->clear();
    const auto& result = job_->result();
    // Minutes without footage are mentioned only when there were some; a missingMinutes of 3 adds
    // a second line about 3 minutes.
    const QString missing =
        result.missingMinutes > 0
            ? QStringLiteral("\r\n") + QStringLiteral("映像のない%1分は時間を空けてあります。")
                                           .arg(result.missingMinutes)
            : QString();
    if (result.ok) {
        // On success the bar is filled and the message names the full path that cmdStart_Click put
        // into txtFile.
        picProg->setValue(picProg->maximum());
        lblBytes->setText(megabytes(result.bytes));
        lblMsg->setText(QStringLiteral("書き出しました：%1コマ").arg(result.frames) + missing);
        ShowMessage(QStringLiteral("書き出しました。") + QStringLiteral("\r\n") +
                        QDir::toNativeSeparators(QDir::fromNativeSeparators(txtFile->text())) +
                        missing,
                    dialogs::Icon::Information);
        return;
    }
    picProg->setValue(0);
    // A cancel is reported as information; any other failure is reported as an error, with the
    // job's reason on a second line.
    const QString text =
        result.cancelled ? QStringLiteral("書き出しを中止しました。ファイルは作られていません。")
                         : QStringLiteral("書き出しに失敗しました。ファイルは作られていません。") +
                               QStringLiteral("\r\n") + result.reason;
    lblMsg->setText(text);
    ShowMessage(text, result.cancelled ? dialogs::Icon::Information : dialogs::Icon::Critical);
}

void frmExport::cmdCancel_Click() {
    // Only asks the job to stop; the loop in cmdStart_Click ends when the job reports finished,
    // and exportEnded then reports the cancel.
    if (isExporting()) {
        lblMsg->setText(QStringLiteral("中止しています…"));
        job_->cancel();
    }
}

void frmExport::cmdClose_Click() {
    if (isExporting()) {
        return; // the export is stopped with 中止 first
    }
    close();
}

void frmExport::keyPressEvent(QKeyEvent* event) {
    // Esc cancels a running export and otherwise closes the dialog; other keys go to QWidget.
    if (event->key() == Qt::Key_Escape) {
        if (isExporting()) {
            cmdCancel_Click();
        } else {
            close();
        }
        return;
    }
    QWidget::keyPressEvent(event);
}

void frmExport::closeEvent(QCloseEvent* event) {
    // The title bar's close while exporting is a cancel; the window goes once the copy stopped.
    if (isExporting()) {
        cmdCancel_Click();
        // Ignoring the event keeps the dialog, which is deleted on close, alive while the loop in
        // cmdStart_Click still uses it.
        event->ignore();
        return;
    }
    QWidget::closeEvent(event);
}

// The inputs are turned off during an export and on after it, with cancel always the opposite, so
// 中止 is the only button left working while copying.
void frmExport::setInputsEnabled(bool enabled) {
    for (QWidget* input : std::initializer_list<QWidget*>{cmbFrom, cmbTo, txtFile, cmdRef, optMp4,
                                                          optMkv, cmdStart, cmdClose}) {
        input->setEnabled(enabled);
    }
    cmdCancel->setEnabled(!enabled);
}
