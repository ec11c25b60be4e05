#include "LocalRecording.h"

#include "core/Messages.h"
#include "core/Settings.h"
#include "schedules/ScheduleCodes.h"

#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>
#include <QStorageInfo>

namespace {

constexpr int kMaxMinutes = 10080;
constexpr int kMaxDigits = 5;
constexpr qint64 kKbPerPicture = 11;

const QString kWholeNumberMessage = QStringLiteral("録画時間は１以上の整数で指定してください。");
const QString kWeekMessage =
    QStringLiteral("録画時間は10,080分(1週間以内)で指定してください。\r\n"
                   "長時間の録画は空き容量を充分確認してから行ってください。");

// A number as typed: a sign, digits grouped by "," anyhow, a fraction.
bool isNumber(const QString& trimmed) {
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
    if (minutesText.contains(u'.')) {
        return refuse(kWholeNumberMessage);
    }
    if (QString(minutesText).remove(u',').size() > kMaxDigits) {
        return refuse(kWeekMessage);
    }
    const int minutes = RecordingMinutes(minutesText);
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
    // The recorder would end at once without a recording, which looks like a finished one: a
    // folder kept in the settings from an earlier disk or user is named before anything starts.
    if (!QFileInfo(gLRecDir).isDir()) {
        return refuse(QStringLiteral("保存先のフォルダが見つかりません。\r\n") + gLRecDir +
                      QStringLiteral("\r\nフォルダを選び直してください。"));
    }
    return true;
}

qint64 EstimatedKb(int picturesPerSecond, int minutes) {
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
    return storage.bytesAvailable() / 1000;
}

std::optional<QString> ChosenRecordingFolder(const QString& picked) {
    if (picked.contains(u',')) {
        ShowMessage(QStringLiteral("「,」を含むフォルダは保存先に指定できません。\r\n"
                                   "別のフォルダを選択してください。"),
                    dialogs::Icon::Critical);
        return std::nullopt;
    }
    const QString native = QDir::toNativeSeparators(picked);
    return native.endsWith(QDir::separator()) ? native : native + QDir::separator();
}

QString RecorderArgument(const QString& folder, const QString& cameraId, int minutes,
                         int picturesPerSecond, const QString& streamUrl) {
    return QStringList{folder, cameraId, QString::number(minutes),
                       QString::number(picturesPerSecond), streamUrl}
        .join(u',');
}

QString StreamAddress(const QString& host, const QString& port) {
    return QStringLiteral("http://") + host + u':' + port +
           QStringLiteral("/nphMotionJpeg?Resolution=320x240&Quality=Motion");
}
