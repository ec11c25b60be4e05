#pragma once

#include <QString>

// The running program's version as the service publishes versions: "V" + major + minor +
// revision in plain decimal ("V126" for 1.2.6).
QString LocalVersionText();
// The label text "Ver " + major + "." + minor + "." + revision.
QString VersionLabelText();
// Whether the version text fetched from the download area names a newer program. The text is
// trimmed; when both texts are "V" + a number the numbers are compared (V100 is newer than
// V99), otherwise the texts are compared character by character.
bool IsNewerVersion(const QString& fetched, const QString& local);
