#pragma once

#include "LoadLocalRecordings.h"

#include <QByteArray>
#include <QString>
#include <optional>

// The player page of a local recording: the template "LRectmp.html" shipped with the program,
// filled with the recording's values, written as "LRec.html" in the program folder.

// The template and the page (UTF-8: the template declares it, and any folder name fits).
QString playerTemplatePath();
QString playerPagePath();

// The template's lines, each followed by CR LF, with its ten placeholders replaced (every
// occurrence, case-sensitively): "aaaaaaaaaa" the folder and "jjjjjjjjjj" the end with "\"
// turned into "/", "bbbbbbbbbb" the pictures, "cccccccccc" the pictures a second, "dddddddddd"
// to "iiiiiiiiii" the start's characters 1-2, 3-4, 5-6, 7-8, 9-10 and its last two. The values
// are escaped for HTML, so a name with "<", "&" or a quotation mark reads as itself.
QString FillPlayerPage(const QString& templateText, const LocalRecording& recording);

// Reads the template, fills it and writes the page followed by one more CR LF. An error when
// the template cannot be read (nothing is written then) or the page cannot be written.
std::optional<ErrorInfo> WritePlayerPage(const LocalRecording& recording);
