#pragma once

#include "platform/base/ErrorInfo.h"

#include <QString>
#include <QStringList>
#include <optional>

// The recorder program `lrec` as the client starts and watches it.

// The recorder: "lrec" in the program folder, else the one the installation put beside the
// client (its lib/kanshiro folder); nothing when neither is there.
std::optional<QString> RecorderProgram();
// The places RecorderProgram looks in, in its order (for the message when it finds none).
QStringList RecorderPlaces();

// Starts the recorder detached with its one argument, in the program folder (also named by
// KANSHIRO_PROGRAM_DIR), the camera's account in its environment (which only the same user can
// read) rather than on its command line (which every local user can). Its process ID, or why it
// did not start.
std::optional<qint64> StartRecorder(const QString& program, const QString& argument,
                                    const QString& user, const QString& password, ErrorInfo& error);

// Whether the process still runs (a process that has ended but was not yet reaped counts as
// gone).
bool ProcessRuns(qint64 pid);
