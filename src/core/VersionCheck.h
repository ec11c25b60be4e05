#pragma once

#include <QString>

// The running program's version as the service publishes versions: "V" + major + minor +
// revision in plain decimal ("V126" for 1.2.6).
QString LocalVersionText();
// The label text "Ver " + major + "." + minor + "." + revision.
QString VersionLabelText();
// Whether the version text fetched from the download area names a newer program. The text is
// trimmed, and only "V" followed by decimal digits counts as a version: its number is compared
// with the local one (V100 is newer than V99, at any length). Anything else (an empty, binary
// or garbled text) never offers an update.
bool IsNewerVersion(const QString& fetched, const QString& local);
