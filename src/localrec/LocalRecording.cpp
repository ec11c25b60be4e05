/*
 * Checks a typed recording length and the recording folder, estimates the space a recording needs,
 * and builds the recorder's texts and argument. ValidateLocalRecording runs its checks in a fixed
 * order and stops at the first failure, after showing that check's box. RecordingMinutes is only
 * meaningful for text that ValidateLocalRecording accepted. The folder checks follow the
 * recorder's comma-separated argument and its Shift_JIS log, and ChosenRecordingFolder applies the
 * same checks to a newly picked folder.
 */
#include "LocalRecording.h"

#include "core/Messages.h"
#include "core/Settings.h"
#include "lrec/ExitStatus.h"
#include "platform/base/TextCodec.h"
#include "schedules/ScheduleCodes.h"

#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>
#include <QStorageInfo>

namespace {

// One week in minutes: 7 × 24 × 60.
constexpr int kMaxMinutes = 10080;
constexpr int kMaxDigits = 5;
// The size per picture that EstimatedKb multiplies by.
constexpr qint64 kKbPerPicture = 11;

const QString kWholeNumberMessage = QStringLiteral("録画時間は１以上の整数で指定してください。");
const QString kWeekMessage =
    QStringLiteral("録画時間は10,080分(1週間以内)で指定してください。\r\n"
                   "長時間の録画は空き容量を充分確認してから行ってください。");

// A number as typed: a sign, digits grouped by "," anyhow, a fraction.
bool isNumber(const QString& trimmed) {
    // Allows digits and commas in any positions, plus an optional fraction. The second test
    // demands at least one digit, so "+", "," or "." on their own fail.
    static const QRegularExpression number(QStringLiteral("^[+-]?[0-9,]*(\\.[0-9]*)?$"));
    return number.match(trimmed).hasMatch() && trimmed.contains(QRegularExpression("[0-9]"));
}

bool refuse(const QString& text) {
    ShowMessage(text, dialogs::Icon::Information);
    return false;
}

} // namespace

int RecordingMinutes(const QString& minutesText) {
    QString digits = minutesText;
    // Removes every comma before trimming, so "1,440" gives 1440; toInt gives 0 for text it cannot
    // read.
    return digits.remove(u',').trimmed().toInt();
}

bool ValidateLocalRecording(const QString& minutesText) {
    const QString trimmed = minutesText.trimmed();
    if (trimmed.isEmpty()) {
        return refuse(QStringLiteral("録画時間を指定してください。"));
    }
    if (!isNumber(trimmed)) {
        return refuse(QStringLiteral("録画時間は数字で指定してください。"));
    }
    // This test runs on the text as typed, so any dot, even in "5." or "5.0", refuses the value.
    if (minutesText.contains(u'.')) {
        return refuse(kWholeNumberMessage);
    }
    // The length is taken before trimming, so blanks count: " 1440 " is six characters and gets
    // the week message. This test also keeps toInt away from digit strings too long for an int.
    if (QString(minutesText).remove(u',').size() > kMaxDigits) {
        return refuse(kWeekMessage);
    }
    const int minutes = RecordingMinutes(minutesText);
    // Catches 0, negatives such as "-5", and text that toInt could not read.
    if (minutes <= 0) {
        return refuse(kWholeNumberMessage);
    }
    if (minutes > kMaxMinutes) {
        return refuse(kWeekMessage);
    }
    if (gLRecDir.trimmed().isEmpty()) {
        // This box names no title and shows no icon.
        dialogs::msgBox(QStringLiteral("保存先を指定してください。"), dialogs::Buttons::Ok,
                        dialogs::Icon::None, kProgramTitle);
        return false;
    }
    // A folder kept in the settings from before its name was checked: the recorder would refuse
    // its argument and end without a word.
    if (const std::optional<QString> problem = RecordingFolderProblem(gLRecDir)) {
        return refuse(*problem + QStringLiteral("\r\n") + gLRecDir +
                      QStringLiteral("\r\nフォルダを選び直してください。"));
    }
    // The recorder would end at once without a recording, which looks like a finished one: a
    // folder kept in the settings from an earlier disk or user is named before anything starts.
    if (!QFileInfo(gLRecDir).isDir()) {
        return refuse(QStringLiteral("保存先のフォルダが見つかりません。\r\n") + gLRecDir +
                      QStringLiteral("\r\nフォルダを選び直してください。"));
    }
    return true;
}

qint64 EstimatedKb(int picturesPerSecond, int minutes) {
    // The arithmetic is done in qint64 from the first multiplication on, because kKbPerPicture is
    // qint64. Example: 5 pictures a second for 60 minutes gives 5 × 11 × 60 × 60 = 198000 kB.
    return picturesPerSecond * kKbPerPicture * minutes * 60;
}

QString EstimateQuestion(qint64 estimatedKb) {
    return QStringLiteral("この録画には約") + GroupedDigitsOrNothing(estimatedKb) +
           QStringLiteral("kbの空き容量が必要です。\r\n録画をしますか？");
}

std::optional<QString> FreeSpaceWarning(qint64 freeKb, qint64 estimatedKb) {
    if (freeKb >= estimatedKb) {
        return std::nullopt;
    }
    return QStringLiteral("保存先の空き容量は約") + GroupedDigits(freeKb) +
           QStringLiteral("kbで、この録画に必要な約") + GroupedDigits(estimatedKb) +
           QStringLiteral("kbに足りません。\r\n途中で録画が止まります。録画をしますか？");
}

std::optional<qint64> FreeKbOf(const QString& folder) {
    const QStorageInfo storage(folder);
    if (!storage.isValid() || !storage.isReady()) {
        return std::nullopt;
    }
    // Bytes available to this user, in kB of 1000 bytes, rounded down. An invalid or unready
    // volume gives nothing, and StartLocalRecording then shows no warning.
    return storage.bytesAvailable() / 1000;
}

std::optional<QString> RecordingFolderProblem(const QString& folder) {
    if (folder.contains(u',')) {
        return QStringLiteral("「,」を含むフォルダは保存先に指定できません。");
    }
    // A round trip through Shift_JIS: if any character does not come back unchanged, the folder
    // name cannot be written to the recorder's log.
    if (textcodec::fromShiftJis(textcodec::toShiftJis(folder)) != folder) {
        return QStringLiteral("Shift_JISで書けない文字を含むフォルダは保存先に指定できません。");
    }
    return std::nullopt;
}

std::optional<QString> RecorderEndReason(const QString& exitStatus) {
    bool number = false;
    // Text that is not a number gives nothing, just as an unlisted status does.
    const int status = exitStatus.trimmed().toInt(&number);
    if (!number) {
        return std::nullopt;
    }
    switch (status) {
    case exitstatus::kUsage:
        return QStringLiteral("録画プログラムが録画の指定を受け付けませんでした。");
    case exitstatus::kAccount:
        return QStringLiteral("カメラが録画のアカウントを受け付けませんでした。");
    case exitstatus::kDisk:
        return QStringLiteral("録画ファイルを書き込めません（ディスクの空き容量不足など）。");
    case exitstatus::kFolder:
        return QStringLiteral("録画フォルダに書き込めません。");
    case exitstatus::kFiles:
        return QStringLiteral("録画の記録（LRec.log）を書き込めません。");
    default:
        return std::nullopt;
    }
}

std::optional<QString> ChosenRecordingFolder(const QString& picked) {
    if (const std::optional<QString> problem = RecordingFolderProblem(picked)) {
        ShowMessage(*problem + QStringLiteral("\r\n別のフォルダを選択してください。"),
                    dialogs::Icon::Critical);
        return std::nullopt;
    }
    const QString native = QDir::toNativeSeparators(picked);
    // Converts to native separators and adds exactly one at the end: on Windows, "C:/Rec" becomes
    // "C:\Rec\", and a path that already ends in a separator is kept as it is.
    return native.endsWith(QDir::separator()) ? native : native + QDir::separator();
}

QString RecorderArgument(const QString& folder, const QString& cameraId, int minutes,
                         int picturesPerSecond, const QString& streamUrl) {
    // The fields are joined with commas, which is why RecordingFolderProblem refuses a folder
    // whose name contains one.
    return QStringList{folder, cameraId, QString::number(minutes),
                       QString::number(picturesPerSecond), streamUrl}
        .join(u',');
}

QString StreamAddress(const QString& host, const QString& port) {
    // The stream is always requested at 320x240 in motion quality; only the host and port vary.
    return QStringLiteral("http://") + host + u':' + port +
           QStringLiteral("/nphMotionJpeg?Resolution=320x240&Quality=Motion");
}
