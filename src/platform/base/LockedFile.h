#pragma once

#include "ErrorInfo.h"

#include <QByteArray>
#include <QString>
#include <functional>
#include <optional>

// Files of the program folder that the client and the recorder both change ("Inet.ini",
// "LRec.log"). A change holds the folder's lock file (kLockName) while it reads the file and
// replaces it with a temporary file renamed over it: a reader never sees a torn file, and no
// writer's change is lost to another's. The lock is the kernel's lock on an open file, so a
// process that dies releases it.
namespace lockedfile {

inline const QString kLockName = QStringLiteral("Inet.lock");

// What a change makes of the file's current contents (empty when the file does not exist);
// nothing leaves the file as it is.
using Change = std::function<std::optional<QByteArray>(const QByteArray& current)>;

// When a new file's contents are forced to disk: before the rename (Now), or not by the change
// at all (Later: the writer calls syncToDisk once the moment is less urgent). On a busy disk a
// forced write can take seconds; the file is whole either way, old or new, for every reader.
enum class Sync { Now, Later };

// Changes the file under the lock of its folder. An error when the lock cannot be had within a
// few seconds, or the file cannot be read, written or renamed; the file is then as it was.
std::optional<ErrorInfo> update(const QString& path, const Change& change, Sync sync = Sync::Now);
// Replaces the file through a temporary file and a rename, without the lock: for a file that
// only one program writes, or under update's lock.
std::optional<ErrorInfo> replace(const QString& path, const QByteArray& contents,
                                 Sync sync = Sync::Now);
// Forces the file and its folder's entry for it to disk.
std::optional<ErrorInfo> syncToDisk(const QString& path);

} // namespace lockedfile
