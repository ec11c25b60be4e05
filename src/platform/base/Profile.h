#pragma once

#include "ErrorInfo.h"

#include <QString>
#include <optional>

// An INI file with the Windows profile semantics: sections and keys matched without regard to
// case and surrounding spaces, values trimmed and at most 254 characters, Shift_JIS, CR LF.
// Writing keeps every other line as it was and creates the file, section or key when missing;
// the file is replaced whole, never left half written.
namespace profile {

inline constexpr int kMaxValueLength = 254;

// The key's value, or the default when the file, section or key is missing.
QString readString(const QString& path, const QString& section, const QString& key,
                   const QString& defaultValue);
// The same, from contents read before.
QString stringIn(const QByteArray& contents, const QString& section, const QString& key,
                 const QString& defaultValue);
// Writes one key under the program folder's lock (LockedFile.h); an error when the file cannot
// be written.
std::optional<ErrorInfo> writeString(const QString& path, const QString& section,
                                     const QString& key, const QString& value);
// The contents of a file as writeString leaves them, for contents not yet written anywhere.
QByteArray withString(const QByteArray& contents, const QString& section, const QString& key,
                      const QString& value);

} // namespace profile
