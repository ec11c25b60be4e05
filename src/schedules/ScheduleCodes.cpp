/*
 * Turns stored recording codes, stamps, sizes and times into the texts of the booking and
 * recording lists, and works out recording lengths in hours. Lengths count the hour boundaries
 * between two times. Weekday times are set on a fixed day, so only the time of day counts.
 */
#include "ScheduleCodes.h"

#include <array>
#include <cmath>

namespace {

// A time of day on the fixed day the weekday durations are worked out on.
QDateTime onDummyDay(const QString& hhnn, int dayOffset) {
    const QTime time(hhnn.left(2).toInt(), hhnn.right(2).toInt());
    // dayOffset 1 puts the time on the next day, which is how a "2400" end lies after any start.
    return QDateTime(QDate(2005, 1, 1).addDays(dayOffset), time);
}

} // namespace

QString GroupedDigits(qint64 value) {
    const QString digits = QString::number(value < 0 ? -value : value);
    QString text;
    for (qsizetype i = 0; i < digits.size(); ++i) {
        // A comma goes before each digit that has a multiple of three digits after it. For
        // "1234567" that means before i = 1 and i = 4, giving "1,234,567".
        if (i > 0 && (digits.size() - i) % 3 == 0) {
            text += u',';
        }
        text += digits[i];
    }
    return value < 0 ? u'-' + text : text;
}

QString GroupedDigitsOrNothing(qint64 value) {
    return value == 0 ? QString() : GroupedDigits(value);
}

QString QualityText(qint16 quality) {
    switch (quality) {
    case 1:
        return QStringLiteral("標準");
    case 2:
        return QStringLiteral("動き優先");
    default:
        return QStringLiteral("画質優先");
    }
}

QString SizeText(qint16 size) {
    return size == 1 ? QStringLiteral("320x240") : QStringLiteral("640x480");
}

QString FrameRateText(qint16 frameCount) {
    return frameCount == 0 ? QStringLiteral("無制限") : QString::number(frameCount) + "fps";
}

QString YoubiName(qint16 youbi) {
    static const std::array<const char*, 7> names = {"日曜日", "月曜日", "火曜日", "水曜日",
                                                     "木曜日", "金曜日", "土曜日"};
    if (youbi < 0 || youbi >= static_cast<qint16>(names.size())) {
        return {};
    }
    return QString::fromUtf8(names[static_cast<size_t>(youbi)]);
}

QString FormatStamp(const QString& s) {
    // Checked first, so an eight-character text that starts with "20" still gets the date-only
    // form.
    if (s.size() == 8) {
        return s.mid(0, 4) + u'/' + s.mid(4, 2) + u'/' + s.mid(6, 2);
    }
    if (s.startsWith(QLatin1String("20"))) {
        return s.mid(0, 4) + u'/' + s.mid(4, 2) + u'/' + s.mid(6, 2) + u' ' + s.mid(8, 2) + u':' +
               s.right(2);
    }
    return s.mid(0, 2) + u'/' + s.mid(2, 2) + u'/' + s.mid(4, 2) + u' ' + s.mid(6, 2) + u':' +
           s.mid(8, 2) + u':' + s.right(2);
}

QString KilobytesText(qint64 kilobytes) {
    return GroupedDigitsOrNothing(kilobytes) + QStringLiteral("KB");
}

QString UsedSpaceText(qint64 totalKilobytes) {
    // nearbyint rounds halves to even in the default rounding mode.
    const auto megabytes = static_cast<qint64>(std::nearbyint(totalKilobytes / 1000.0));
    return QStringLiteral("使用録画容量：") + GroupedDigits(megabytes) + QStringLiteral("MB");
}

qint64 HourBoundaries(const QDateTime& from, const QDateTime& to) {
    const auto hourOf = [](const QDateTime& t) {
        // Built in UTC from the date and the hour alone. Minutes drop out and no local-time shift
        // enters the difference, so 10:50 to 11:10 counts 1.
        return QDateTime(t.date(), QTime(t.time().hour(), 0), Qt::UTC);
    };
    return hourOf(from).secsTo(hourOf(to)) / 3600;
}

QString TimeOfDayText(const QString& hhnn) {
    return hhnn.left(2) + u':' + hhnn.right(2);
}

qint64 WeekdayHours(const QString& fromTime, const QString& toTime) {
    const QDateTime end = toTime == QLatin1String("2400") ? onDummyDay(QStringLiteral("0000"), 1)
                                                          : onDummyDay(toTime, 0);
    return HourBoundaries(onDummyDay(fromTime, 0), end);
}
