/*
 * Computes the times a booking entry screen offers and checks: the default start, a booking's
 * start from the entered texts, the 30-minute lead rule, the weekday end time and the stored frame
 * count.
 */
#include "BookingTimes.h"

namespace {

constexpr qint64 kMinimumLeadMinutes = 30;

} // namespace

std::optional<StartChoice> DefaultStart(const QString& date, const QString& time,
                                        const QDate& today) {
    const QDate day = QDate::fromString(date, QStringLiteral("yyyyMMdd"));
    if (!day.isValid() || day < today || day > today.addDays(1)) {
        return std::nullopt;
    }
    const QTime clock(time.left(2).toInt(), time.right(2).toInt());
    const QString minute =
        time.right(2) < QLatin1String("30") ? QStringLiteral("00") : QStringLiteral("30");
    // Adding an hour wraps past midnight. For "2345", clock is 23:45 and nextHour is 00:45, giving
    // "00" and "30"; the date nextHour lands on is not returned.
    const QDateTime nextHour = QDateTime(day, clock).addSecs(3600);
    return StartChoice{nextHour.toString(QStringLiteral("HH")), minute};
}

QString DefaultStartDate(const QDateTime& now) {
    return now.addSecs(3600).toString(QStringLiteral("yyyy/MM/dd"));
}

QDateTime BookingStart(const QString& dateText, const QString& hour, const QString& minute) {
    const QDate date = QDate::fromString(dateText.trimmed(), QStringLiteral("yyyy/M/d"));
    const QTime time(hour.toInt(), minute.toInt());
    if (!date.isValid() || !time.isValid()) {
        return {};
    }
    return QDateTime(date, time);
}

bool StartsLateEnough(const QDateTime& start, const QDateTime& now) {
    const QDateTime nowMinute(now.date(), QTime(now.time().hour(), now.time().minute()));
    // Integer division drops partial minutes. If now is 10:00:50 it counts as 10:00, and a start
    // at 10:30 gives 1800 / 60 = 30, which is enough.
    return nowMinute.secsTo(start) / 60 >= kMinimumLeadMinutes;
}

QString WeekdayEnd(const QString& hour, const QString& minute, int hours) {
    const QTime start(hour.toInt(), minute.toInt());
    // addSecs wraps at midnight. 22:00 plus 2 hours gives "0000", which becomes "2400"; 23:00 plus
    // 2 gives "0100".
    const QString end = start.addSecs(hours * 3600).toString(QStringLiteral("HHmm"));
    return end == QLatin1String("0000") ? QStringLiteral("2400") : end;
}

QString FrameCountValue(const QString& text) {
    return text == QStringLiteral("無制限") ? QStringLiteral("0") : text;
}
