#pragma once

#include <QString>

// A failure raised by a platform adapter: the number and text the error reporters show.
struct ErrorInfo {
    int number = 0;
    QString description;
};

// How every error box words a failure: "エラー発生", a line break, the number and the text.
inline QString errorText(const ErrorInfo& error) {
    return QStringLiteral("エラー発生\r\n") + QString::number(error.number) + u' ' +
           error.description;
}
