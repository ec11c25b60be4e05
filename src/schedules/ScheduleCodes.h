#pragma once

#include <QDateTime>
#include <QString>
#include <QtGlobal>

// The texts of the recording codes and times as the booking and recording lists show them.

// QUALITY 1 "標準", 2 "動き優先", any other "画質優先".
QString QualityText(qint16 quality);
// SIZE 1 "320x240", any other "640x480".
QString SizeText(qint16 size);
// FRCNT 0 "無制限", n otherwise n + "fps".
QString FrameRateText(qint16 frameCount);
// The weekday of YOUBI 0 (Sunday) to 6; empty for any other code.
QString YoubiName(qint16 youbi);

// Compact date and time texts made readable: "yyyymmdd" -> "yyyy/mm/dd"; a text beginning with
// "20" -> "yyyy/mm/dd hh:nn"; any other -> "yy/mm/dd hh:nn:ss". Missing pieces of a short text
// are empty.
QString FormatStamp(const QString& stamp);

// Digits grouped by thousands with "," ("###,##0"), "-" before a negative value.
QString GroupedDigits(qint64 value);
// The same, with nothing at all for 0 ("###,###").
QString GroupedDigitsOrNothing(qint64 value);
// A size in KB as "###,###" + "KB": thousands separated, nothing at all for 0.
QString KilobytesText(qint64 kilobytes);
// "使用録画容量：" + the total in MB (KB / 1000, halves to even) as "###,##0" + "MB".
QString UsedSpaceText(qint64 totalKilobytes);

// How many hour boundaries lie from one time to the other (the calendar-hour difference).
qint64 HourBoundaries(const QDateTime& from, const QDateTime& to);
// A time of day "HHNN" as "HH:NN" (the first two characters, ":", the last two).
QString TimeOfDayText(const QString& hhnn);
// The hours a weekday recording runs from FRTIME to TOTIME ("2400": midnight ending the day).
qint64 WeekdayHours(const QString& fromTime, const QString& toTime);
