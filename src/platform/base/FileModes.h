#pragma once

#include <QString>
#include <sys/types.h>

namespace filemodes {

// The mode a file written at path gets: that of the file it replaces, or what any new file of the
// user gets (0666 less the umask). For files made under a temporary name (readable by their owner
// only) and renamed into place.
mode_t forReplacing(const QString& path);

} // namespace filemodes
