#pragma once

#include "LoadLocalRecordings.h"

#include <QByteArray>
#include <QString>
#include <optional>

// Deleting a local recording: its folder's files, then its line of the log.

// What became of the recording's folder.
enum class FolderOutcome {
    Deleted,  // its files and the folder are gone (or were already)
    LeftAlone // not a recording the recorder made: nothing was touched
};

// True when folder is one the recorder made (it holds the recorder's index file) and lies
// below base, the local recording folder. Links are followed before the two are compared.
bool IsRecordingFolder(const QString& folder, const QString& base);
// True when folder, wherever it lies, holds the recorder's index file (not a link) of the
// recording of camera cameraId that started at start (yyyymmddhhmm, as the log line has it):
// the folder of that very recording, made before the local recording folder was changed.
bool IsRecordingFolderOf(const QString& folder, const QString& cameraId, const QString& start);

// Deletes every file directly inside the recording's folder, one by one, then the folder, when
// it is a recording below base, or the recording of cameraId that started at start wherever it
// lies; each failure is reported and the next file is tried. A folder that does not exist is
// Deleted already.
FolderOutcome DeleteRecordingFolder(const QString& folder, const QString& base,
                                    const QString& cameraId, const QString& start,
                                    const LocalFaultReporter& report);

// The log without the line of the recording listed at row (from 1) as line: that row's line
// when it is still this one, else the first line of the log that is. Every other line, those
// after an empty line included, stays as it was, byte for byte. Nothing when the log does not
// hold the line.
std::optional<QByteArray> WithoutLogLine(const QByteArray& log, int row, const QString& line);

// Removes the recording's line from the log under the lock the recorder shares, through a
// temporary file and a rename; lines the recorder appended meanwhile stay. An error when the
// log could not be changed (it is then as it was).
std::optional<ErrorInfo> RemoveLocalLogLine(int row, const QString& line);
