#pragma once

#include <QDate>
#include <QDateTime>
#include <QString>
#include <optional>

// The time rules of the booking entry screens, apart from the widgets.

// The start hour and minute ("HH", "NN") a new booking offers for the day date ("yyyymmdd") at
// the time of day time ("HHNN"): the next hour when time is in the first half of its hour,
// the next hour plus 30 minutes otherwise. Nothing when date is before today or after tomorrow.
struct StartChoice {
    QString hour, minute;
};
std::optional<StartChoice> DefaultStart(const QString& date, const QString& time,
                                        const QDate& today);

// The date the entry screen starts with: the date an hour from now, "yyyy/mm/dd".
QString DefaultStartDate(const QDateTime& now);

// The start of a booking from the date text ("yyyy/mm/dd", month and day may have one digit)
// and the hour and minute texts; invalid when the date cannot be read.
QDateTime BookingStart(const QString& dateText, const QString& hour, const QString& minute);

// True when start lies at least 30 whole minutes after now, seconds dropped.
bool StartsLateEnough(const QDateTime& start, const QDateTime& now);

// The end of a weekday booking from the start of day "HH", "NN" and a number of hours, as
// "hhnn"; midnight is "2400".
QString WeekdayEnd(const QString& hour, const QString& minute, int hours);

// The FRCNT a frame-rate text stands for: "0" for "無制限", else the text.
QString FrameCountValue(const QString& text);
