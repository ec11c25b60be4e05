/*
 * Checks the plain text and time helpers behind the booking and recording screens against fixed
 * inputs, with no screen or service involved. These cover stamp formatting, code-to-text mappings,
 * size texts, counts of hour marks, default booking starts, start-time checks and weekday ends.
 * Each table-driven loop streams its input on failure, so the failing case is named.
 */
#include "schedules/ScheduleCodes.h"
#include "schedules/BookingTimes.h"

#include <gtest/gtest.h>

namespace {

TEST(FormatStamp, ChoosesItsFormByTheText) {
    // The form depends on the text. A 12-character text starting with 20 gets a four-digit year
    // and a time to the minute. A 12-character text without that prefix gets a two-digit year and
    // a time to the second. In the non-date forms the last field is the last two characters, so
    // 2026121323 reads 23 as both hour and minute.
    const struct {
        const char* in;
        const char* out;
    } cases[] = {
        {"20261213", "2026/12/13"},            // a date
        {"202612132330", "2026/12/13 23:30"},  // date and time from a year 20xx
        {"261213233045", "26/12/13 23:30:45"}, // two-digit year to the second
        {"202612", "2026/12/ :12"},            // short: missing pieces are empty
        {"2026121323", "2026/12/13 23:23"},    // the minute is the last two characters
        {"2612", "26/12/ ::12"},
        {"", "// ::"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(FormatStamp(QString::fromLatin1(c.in)), QString::fromUtf8(c.out)) << c.in;
    }
}

TEST(RecordingCodes, TextsOfQualitySizeFrameRateAndWeekday) {
    EXPECT_EQ(QualityText(1), "標準");
    EXPECT_EQ(QualityText(2), "動き優先");
    EXPECT_EQ(QualityText(3), "画質優先");
    // Quality 0 is none of the codes 1 to 3 and gets the same text as code 3.
    EXPECT_EQ(QualityText(0), "画質優先");
    EXPECT_EQ(SizeText(1), "320x240");
    EXPECT_EQ(SizeText(2), "640x480");
    // Size 7 gets the same text as size 2.
    EXPECT_EQ(SizeText(7), "640x480");
    // Frame rate 0 means no limit; any other value is shown with an fps suffix.
    EXPECT_EQ(FrameRateText(0), "無制限");
    EXPECT_EQ(FrameRateText(3), "3fps");
    const char* days[] = {"日曜日", "月曜日", "火曜日", "水曜日", "木曜日", "金曜日", "土曜日"};
    for (qint16 code = 0; code < 7; ++code) {
        EXPECT_EQ(YoubiName(code), QString::fromUtf8(days[code]));
    }
    // Codes outside 0 to 6 give an empty name rather than a failure.
    EXPECT_EQ(YoubiName(7), "");
    EXPECT_EQ(YoubiName(-1), "");
}

TEST(RecordingCodes, SizesInKilobytesAndTheUsedSpaceInMegabytes) {
    // Zero gives the suffix alone, with no digit in front of it.
    EXPECT_EQ(KilobytesText(0), "KB");
    EXPECT_EQ(KilobytesText(999), "999KB");
    EXPECT_EQ(KilobytesText(1234), "1,234KB");
    EXPECT_EQ(KilobytesText(150500), "150,500KB");
    // Megabytes are kilobytes over 1000 with halves rounded to even: 500 gives 0, 1500 gives 2,
    // 2500 gives 2, 2501 gives 3, and 1,234,567 gives 1,235 with grouping.
    const struct {
        qint64 kilobytes;
        const char* text;
    } cases[] = {
        {0, "使用録画容量：0MB"},           {499, "使用録画容量：0MB"},
        {500, "使用録画容量：0MB"},         {1500, "使用録画容量：2MB"},
        {2500, "使用録画容量：2MB"},        {2501, "使用録画容量：3MB"},
        {1234567, "使用録画容量：1,235MB"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(UsedSpaceText(c.kilobytes), QString::fromUtf8(c.text)) << c.kilobytes;
    }
}

TEST(RecordingCodes, DurationsCountHourBoundaries) {
    const QDateTime from(QDate(2026, 12, 13), QTime(22, 30));
    // Counts the whole hours crossed: from 22:30 to 01:30 it crosses 23:00, 00:00 and 01:00, so 3;
    // from 22:30 to 23:00 it crosses one.
    EXPECT_EQ(HourBoundaries(from, QDateTime(QDate(2026, 12, 14), QTime(1, 30))), 3);
    EXPECT_EQ(HourBoundaries(from, QDateTime(QDate(2026, 12, 13), QTime(23, 0))), 1);
    // The same count for HHmm texts, where 2400 counts as an hour mark: 0930 to 1200 crosses
    // 10:00, 11:00 and 12:00, so 3.
    EXPECT_EQ(WeekdayHours("2000", "2400"), 4);
    EXPECT_EQ(WeekdayHours("2200", "2400"), 2);
    EXPECT_EQ(WeekdayHours("0930", "1200"), 3);
    EXPECT_EQ(TimeOfDayText("0930"), "09:30");
}

TEST(BookingTimes, DefaultStartIsTheNextHalfHourAtLeastHalfAnHourAhead) {
    const QDate today(2026, 12, 13);
    // The cases fit a start at the first half hour strictly after the time plus 30 minutes. 10:10
    // gives 11:00. 10:30 gives 11:30, because 11:00 would be exactly 30 minutes ahead. 23:40 wraps
    // to 00:30. The dates 2026/12/12 and 2026/12/15 give no default at all.
    const struct {
        const char* date;
        const char* time;
        const char* hour; // empty: no default, the first items stay
        const char* minute;
    } cases[] = {
        {"20261213", "1010", "11", "00"}, {"20261213", "1040", "11", "30"},
        {"20261213", "2340", "00", "30"}, {"20261213", "1029", "11", "00"},
        {"20261213", "1030", "11", "30"}, {"20261214", "0800", "09", "00"},
        {"20261212", "1010", "", ""},     {"20261215", "1010", "", ""},
    };
    for (const auto& c : cases) {
        const auto choice = DefaultStart(c.date, c.time, today);
        // An empty expected hour marks the cases that must give no default.
        if (*c.hour == '\0') {
            EXPECT_FALSE(choice) << c.date;
            continue;
        }
        ASSERT_TRUE(choice) << c.date << c.time;
        EXPECT_EQ(choice->hour, c.hour) << c.time;
        EXPECT_EQ(choice->minute, c.minute) << c.time;
    }
    // At 23:40 the default start of 00:30 falls on the next day, so the date moves on; at 22:40
    // the start of 23:30 stays on the same day.
    EXPECT_EQ(DefaultStartDate(QDateTime(today, QTime(23, 40))), "2026/12/14");
    EXPECT_EQ(DefaultStartDate(QDateTime(today, QTime(22, 40))), "2026/12/13");
}

TEST(BookingTimes, StartTimesAndWeekdayEnds) {
    const QDateTime now(QDate(2026, 12, 13), QTime(10, 0, 59));
    // The clock reads 10:00:59, yet 10:30 passes and 10:29 fails, so the expected results count
    // the time as 10:00.
    EXPECT_TRUE(StartsLateEnough(QDateTime(QDate(2026, 12, 13), QTime(10, 30)), now));
    EXPECT_FALSE(StartsLateEnough(QDateTime(QDate(2026, 12, 13), QTime(10, 29)), now));
    EXPECT_TRUE(StartsLateEnough(QDateTime(QDate(2026, 12, 14), QTime(0, 0)), now));
    // Month 13 and day 40 give an invalid time, while the unpadded 2026/1/5 parses.
    EXPECT_FALSE(BookingStart("2026/13/40", "10", "00").isValid());
    EXPECT_EQ(BookingStart("2026/1/5", "09", "30"), QDateTime(QDate(2026, 1, 5), QTime(9, 30)));
    // The end as HHmm after adding the hours. An end exactly at midnight is written 2400, as with
    // 22:00 plus 2 and 00:00 plus 24. Other ends wrap: 22:30 plus 2 gives 0030, and 10:00 plus 24
    // gives 1000.
    const struct {
        const char* hour;
        const char* minute;
        int hours;
        const char* end;
    } cases[] = {
        {"22", "00", 2, "2400"},  {"22", "30", 2, "0030"}, {"10", "00", 24, "1000"},
        {"00", "00", 24, "2400"}, {"09", "30", 3, "1230"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(WeekdayEnd(c.hour, c.minute, c.hours), c.end) << c.hour << c.minute;
    }
    // The unlimited label is sent as 0, and a digit is sent unchanged.
    EXPECT_EQ(FrameCountValue("無制限"), "0");
    EXPECT_EQ(FrameCountValue("3"), "3");
}

} // namespace
