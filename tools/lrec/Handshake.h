#pragma once

#include "platform/base/ErrorInfo.h"

#include <QString>
#include <optional>

// What the recorder shares with the client in the program folder: the state key LRECST of the
// settings file "Inet.ini" (section SYSTEM; the client writes "1" and "9", the recorder "0")
// and the log "LRec.log", one line per recording. Both are changed under the folder's lock.
namespace handshake {

// The program folder: the variable KANSHIRO_PROGRAM_DIR, else the working folder (the client
// starts the recorder with both set to its own program folder).
QString programDir();

// LRECST, trimmed; empty when the file or key is missing.
QString readState(const QString& programDir);
std::optional<ErrorInfo> writeState(const QString& programDir, const QString& value);
// The end of a recording: LRECST "0" and, in the same change, LRECEND = the exit status
// (ExitStatus.h), so that the client can say why a recording ended early. Not forced to disk,
// so that the client hears of the end at once on a busy disk: syncEnd follows.
std::optional<ErrorInfo> writeEnd(const QString& programDir, int exitStatus);

// Appends a line (a line end is added) to "LRec.log" in Shift_JIS. Empty lines at the log's end
// go first: the list of recordings ends at the first empty line, and would not show this one.
// Not forced to disk either.
std::optional<ErrorInfo> appendLogLine(const QString& programDir, const QString& line);

// Forces the settings file and the log to disk, after the end was written.
std::optional<ErrorInfo> syncEnd(const QString& programDir);

} // namespace handshake
