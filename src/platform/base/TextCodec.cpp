/*
 * Converts between QString and Shift_JIS bytes with Qt's named codecs, measures texts in those
 * bytes, and picks a decoder for fetched XML documents.
 */
#include "TextCodec.h"

#include <QRegularExpression>
#include <QStringDecoder>
#include <QStringEncoder>

namespace textcodec {

QByteArray toShiftJis(const QString& text) {
    QStringEncoder encoder("Shift_JIS");
    return encoder.encode(text);
}

QString fromShiftJis(const QByteArray& bytes) {
    QStringDecoder decoder("Shift_JIS");
    return decoder.decode(bytes);
}

qsizetype shiftJisLength(const QString& text) {
    return toShiftJis(text).size();
}

QString trimSpaces(const QString& text) {
    qsizetype first = 0;
    qsizetype end = text.size();
    while (first < end && text.at(first) == u' ') {
        ++first;
    }
    while (end > first && text.at(end - 1) == u' ') {
        --end;
    }
    return text.mid(first, end - first);
}

QString decodeByDeclaration(const QByteArray& bytes) {
    static const QRegularExpression declared(
        R"(^\s*<\?xml[^>]*encoding\s*=\s*["']([A-Za-z0-9_.:-]+)["'])");
    // The declaration is sought in the first 200 bytes read as Latin-1, which keeps an ASCII
    // declaration readable whatever the encoding.
    const auto match = declared.match(QString::fromLatin1(bytes.left(200)));
    if (match.hasMatch()) {
        QStringDecoder decoder(match.captured(1).toLatin1().constData());
        if (decoder.isValid()) {
            return decoder.decode(bytes);
        }
    }
    // No usable declaration: XML's own default is UTF-8; Shift_JIS is what the service sends.
    QStringDecoder utf8(QStringDecoder::Utf8);
    const QString text = utf8.decode(bytes);
    // An unknown encoding name also ends here: the bytes are tried as UTF-8, and only invalid
    // UTF-8 is decoded as Shift_JIS.
    return utf8.hasError() ? fromShiftJis(bytes) : text;
}

} // namespace textcodec
