#pragma once

#include <QString>
#include <QtGlobal>
#include <optional>

// The texts and arithmetic of saving and deleting recorded data, apart from the screens.

// The recording kinds as the service numbers them (MODE of the requests).
inline constexpr int kTimerMode = 1;
inline constexpr int kWeekdayMode = 2;

// The size a recording row shows ("1,234KB"): the number before "KB" when "KB" stands after the
// first character, thousands separators allowed; 0 when there is no number.
qint64 RecordedKilobytes(const QString& sizeText);

// "保存には" + kB as "###,###,###,###" (no digits for 0) + "kbの空きが必要ですが" + CR LF +
// "保存してもよろしいですか？"
QString SpaceQuestion(qint64 kilobytes);

// FRTIME of a row from the start the grid shows: "yyyy/mm/dd hh:nn" of a timer recording as
// "yyyymmddhhnn", "hh:nn" of a weekday recording as "hhnn"; empty when the text is neither.
QString RowStartTime(int mode, const QString& shown);

// count × 100 ÷ total, to the nearest integer with halves to even. total must not be 0.
qint32 ProgressPercent(qint64 count, qint64 total);

// The name a recording's file is saved under: the last 16 characters of its path when they are
// a plain file name "yyyymmddhhmm.xxx" (the extension ASCII letters or digits: "avi", "mp4",
// ...); empty for anything else, which is not saved.
QString SavedFileName(const QString& aviName);

// "現在" + name + "保存中！" + percent + "%"
QString SavingText(const QString& name, qint32 percent);
// What follows it: the amount saved so far and, once known, an estimate of the time left.
QString SavedAmountText(qint64 bytes, std::optional<qint64> secondsLeft);
// The time the remaining files will take at the pace of those done so far; none before the
// first one is done.
std::optional<qint64> SecondsLeft(qint64 elapsedMs, qint64 done, qint64 total);

// The end of a save that could not save failed of its total files.
QString SaveFailedText(qint64 failed, qint64 total);
// The end of a save stopped by the user after saving saved of total files.
QString SaveStoppedText(qint64 saved, qint64 total);
