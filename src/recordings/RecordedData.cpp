/*
 * Helpers for the recorded-data screens: they read a row's size and start time, work out a
 * progress percent and a time estimate, check a file name, and build the message texts. None keeps
 * mutable state, so each result depends only on its arguments.
 */
#include "RecordedData.h"

#include "schedules/ScheduleCodes.h"

#include <QRegularExpression>
#include <cmath>

qint64 RecordedKilobytes(const QString& sizeText) {
    const qsizetype kb = sizeText.indexOf(QLatin1String("KB"));
    // indexOf gives -1 when "KB" is missing and 0 when it opens the text, and both give 0 here;
    // for "1,234KB", kb is 5, so the text becomes "1,234", then "1234", then 1234.
    if (kb < 1) {
        return 0;
    }
    QString digits = sizeText.left(kb);
    digits.remove(u',');
    bool number = false;
    // Text that is empty or holds anything but digits after trimming fails toLongLong and gives 0.
    const qint64 kilobytes = digits.trimmed().toLongLong(&number);
    return number ? kilobytes : 0;
}

QString SpaceQuestion(qint64 kilobytes) {
    return QStringLiteral("保存には") + GroupedDigitsOrNothing(kilobytes) +
           QStringLiteral("kbの空きが必要ですが\r\n保存してもよろしいですか？");
}

QString RowStartTime(int mode, const QString& shown) {
    static const QRegularExpression timer(
        QStringLiteral("^([0-9]{4})/([0-9]{2})/([0-9]{2}) ([0-9]{2}):([0-9]{2})$"));
    static const QRegularExpression weekday(QStringLiteral("^([0-9]{2}):([0-9]{2})$"));
    // Any mode other than kTimerMode uses the weekday pattern.
    const QRegularExpressionMatch match = (mode == kTimerMode ? timer : weekday).match(shown);
    QString compact;
    // With no match, lastCapturedIndex is -1, so the loop never runs and the result is empty; a
    // weekday "12:30" joins its two groups into "1230".
    for (int part = 1; part <= match.lastCapturedIndex(); ++part) {
        compact += match.captured(part);
    }
    return compact;
}

qint32 ProgressPercent(qint64 count, qint64 total) {
    // nearbyint rounds halves to even in the default rounding mode.
    return static_cast<qint32>(
        std::nearbyint(static_cast<double>(count) * 100.0 / static_cast<double>(total)));
}

QString SavedFileName(const QString& aviName) {
    // The minute's twelve digits and a four-character extension: a dot and three ASCII letters
    // or digits.
    static const QRegularExpression plain(QStringLiteral("^[0-9]{12}\\.[A-Za-z0-9]{3}$"));
    // A path shorter than 16 characters comes back whole, and the pattern's exact length then
    // rejects it.
    const QString name = aviName.right(16);
    return plain.match(name).hasMatch() ? name : QString();
}

QString SavingText(const QString& name, qint32 percent) {
    return QStringLiteral("現在") + name + QStringLiteral("保存中！") + QString::number(percent) +
           u'%';
}

QString SavedAmountText(qint64 bytes, std::optional<qint64> secondsLeft) {
    QString text = QStringLiteral("　") + GroupedDigits(bytes / 1024) + QStringLiteral("KB保存済");
    if (secondsLeft) {
        // For example, 125 seconds left shows the minutes and then 5 seconds, while 45 seconds
        // leaves the minute part out.
        const qint64 minutes = *secondsLeft / 60;
        const qint64 seconds = *secondsLeft % 60;
        text += QStringLiteral("　残り約") +
                (minutes > 0 ? QString::number(minutes) + QStringLiteral("分") : QString()) +
                QString::number(seconds) + QStringLiteral("秒");
    }
    return text;
}

std::optional<qint64> SecondsLeft(qint64 elapsedMs, qint64 done, qint64 total) {
    if (done <= 0) {
        return std::nullopt;
    }
    // This is the remaining files' share of the elapsed time, rounded up to whole seconds: 6500 ms
    // with 2 of 5 done gives 9750 ms, and (9750 + 999) / 1000 = 10; when done equals total it
    // gives 0.
    return (elapsedMs * (total - done) / done + 999) / 1000;
}

QString SaveFailedText(qint64 failed, qint64 total) {
    return QStringLiteral("録画データの保存に失敗しました。\r\n") + QString::number(total) +
           QStringLiteral("ファイル中") + QString::number(failed) +
           QStringLiteral("ファイルを保存できませんでした。");
}

QString SaveStoppedText(qint64 saved, qint64 total) {
    return QStringLiteral("録画データの保存を中止しました。\r\n") + QString::number(total) +
           QStringLiteral("ファイル中") + QString::number(saved) +
           QStringLiteral("ファイルを保存しました。");
}
