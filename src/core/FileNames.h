#pragma once

#include <QString>

// Whether a file name the service sends is a plain name, to be used inside a folder of the
// program: not empty, not "." or "..", without folder separators or control characters. Any
// other name could write or read outside that folder.
bool IsPlainFileName(const QString& name);
