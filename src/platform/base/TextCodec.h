#pragma once

#include <QByteArray>
#include <QString>

// Shift_JIS as code page 932: the encoding of the service's texts and of every file we write.
namespace textcodec {

QByteArray toShiftJis(const QString& text);
QString fromShiftJis(const QByteArray& bytes);
// Bytes the text takes in Shift_JIS (two for a full-width character, one for half-width).
qsizetype shiftJisLength(const QString& text);
// The text without its leading and trailing half-width spaces (U+0020) only: line breaks,
// tabs and full-width spaces are part of a text as the service and the name rule see it.
QString trimSpaces(const QString& text);
// Decodes a document by the encoding its XML declaration names (Shift_JIS when none is named).
QString decodeByDeclaration(const QByteArray& bytes);

} // namespace textcodec
