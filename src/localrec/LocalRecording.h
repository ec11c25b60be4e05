#pragma once

#include <QString>
#include <optional>

// The checks and texts of a local recording that are not about a widget.

// The title of a box that names none: the program's own name.
inline const QString kProgramTitle = QStringLiteral("Kanshiro");

// Checks the minutes as typed (txtLRecM) and the recording folder gLRecDir, in this order:
// something typed, a number, a whole number, at most five characters once the "," are gone
// (blanks count), more than 0, at most 10080, a folder chosen. The first failing check shows its
// box and gives false.
bool ValidateLocalRecording(const QString& minutesText);
// The minutes of a text ValidateLocalRecording accepted.
int RecordingMinutes(const QString& minutesText);

// The space a recording needs in kB: 11 kB a picture.
qint64 EstimatedKb(int picturesPerSecond, int minutes);
// "この録画には約" + kB as "###,###,###,###" + "kbの空き容量が必要です。" + CR LF +
// "録画をしますか？"
QString EstimateQuestion(qint64 estimatedKb);
// When the folder's disk has less free space than the estimate: the warning that asks again;
// nothing when there is enough. kB of 1000 bytes.
std::optional<QString> FreeSpaceWarning(qint64 freeKb, qint64 estimatedKb);
// The free space of the disk that holds the folder in kB, or nothing when it cannot be told.
std::optional<qint64> FreeKbOf(const QString& folder);

// Why the recorder cannot take the folder: a "," (its argument and its log are separated by
// commas) or a character Shift_JIS cannot write (its log is Shift_JIS); nothing when it can.
std::optional<QString> RecordingFolderProblem(const QString& folder);

// What a recorder's exit status left beside LRECST "0" (LRECEND) says of an early end; nothing
// for a normal end (time up or stopped) or a status this client does not know.
std::optional<QString> RecorderEndReason(const QString& exitStatus);

// The recording folder as gLRecDir keeps it: the chosen path with the platform's separator at
// its end; nothing for a folder the recorder cannot take (RecordingFolderProblem), after the
// refusal's box.
std::optional<QString> ChosenRecordingFolder(const QString& picked);

// The recorder's one argument: folder, camera ID, minutes, pictures a second, stream address.
QString RecorderArgument(const QString& folder, const QString& cameraId, int minutes,
                         int picturesPerSecond, const QString& streamUrl);
// The camera's MJPEG stream the recorder reads, without an account.
QString StreamAddress(const QString& host, const QString& port);
