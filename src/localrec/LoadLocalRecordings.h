#pragma once

#include "account/CameraLists.h"
#include "platform/base/ErrorInfo.h"

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <QtGlobal>
#include <functional>
#include <vector>

class Grid;
class QLabel;

// One line of the recorder's log "LRec.log": eight fields separated by ",".
struct LocalRecording {
    QString Line;        // the line as read, which the delete removes from the log
    QString CameraId;    // field 0
    QString CameraName;  // the camera's name in the account; empty when it has none
    QString Start;       // field 1: yyyymmddhhmm
    qint32 Seconds = 0;  // field 2: seconds recorded
    qint16 Rate = 0;     // field 3: pictures a second
    QString Folder;      // field 4: the recording's folder
    qint32 Pictures = 0; // field 5: pictures written
    QString Ending;      // field 6: how the recording ended
    QString End;         // field 7: yyyymmddhhmmss (its first 12 characters: yyyymmddhhmm)
};

// The recordings of the list: entry r is grid row r.
extern OneBasedList<LocalRecording> gLocalRecordings;
// The row chosen for playing.
extern int gSelectedLocalRow;

using LocalFaultReporter = std::function<void(const ErrorInfo&)>;

// "LRec.log" in the program folder.
QString localLogPath();
// The listed lines of the log's text: from the first line to the end of the file or the first
// empty line, whichever comes first.
QStringList ListedLogLines(const QByteArray& log);
// A log line as a recording, its camera named by CameraNameById. A field 2, 3 or 5 that is not
// a number reads as 0 and is reported once for the line; missing fields are empty.
LocalRecording ReadLocalRecording(const QString& line, const LocalFaultReporter& report);
// The name of the first camera of the flat camera lists whose ID is cameraId; empty for none.
QString CameraNameById(const QString& cameraId);
// The sizes in bytes of the ordinary files directly inside the folder, divided by 1000.
double FolderSizeKb(const QString& folder);
// FolderSizeKb of each folder, in the folders' order. A large library's load is mostly these
// sizes (one status call per file), so the folders are shared out over the machine's cores.
std::vector<double> FolderSizesKb(const QStringList& folders);
// A size or total as the list shows it: "###,###,###" + "kb" (nothing before "kb" for 0).
QString LocalSizeText(double kilobytes);
// The total after adding size: rounded to a whole number, halves to even.
qint64 AddToTotal(qint64 total, double kilobytes);

// Builds the list from the log: the grid's header and one row per recording, gLocalRecordings,
// the total in lblSize and fitted columns; nothing is selected. Without a log
// the grid keeps its header alone and lblSize stays as it was.
void LoadLocalRecordings(Grid& grid, QLabel& lblSize, const LocalFaultReporter& report);
