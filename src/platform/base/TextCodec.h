#pragma once

#include <QByteArray>
#include <QString>

// Shift_JIS as code page 932: the encoding of the service's texts and of every file we write.
namespace textcodec {

QByteArray toShiftJis(const QString& text);
QString fromShiftJis(const QByteArray& bytes);
// Bytes the text takes in Shift_JIS (two for a full-width character, one for half-width).
qsizetype shiftJisLength(const QString& text);
// Decodes a document by the encoding its XML declaration names (Shift_JIS when none is named).
QString decodeByDeclaration(const QByteArray& bytes);

} // namespace textcodec
