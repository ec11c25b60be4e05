/*
 * Makes a temporary program folder and points KANSHIRO_PROGRAM_DIR at it for the object's life.
 */
#include "ProgramFolder.h"

#include "platform/base/TextCodec.h"

#include <QFile>

namespace testsupport {

ProgramFolder::ProgramFolder() {
    qputenv("KANSHIRO_PROGRAM_DIR", m_dir.path().toLocal8Bit());
}

ProgramFolder::~ProgramFolder() {
    qunsetenv("KANSHIRO_PROGRAM_DIR");
}

void ProgramFolder::write(const QString& name, const QString& text) const {
    QFile file(filePath(name));
    if (file.open(QIODevice::WriteOnly)) {
        // Line ends are first folded to LF, so text that already has CR LF does not become CR CR
        // LF: "a\r\nb\n" turns into "a\r\nb\r\n". When the file cannot be opened, nothing is
        // written and no error is given.
        QString crlf = text;
        crlf.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
        crlf.replace(QStringLiteral("\n"), QStringLiteral("\r\n"));
        file.write(textcodec::toShiftJis(crlf));
    }
}

QByteArray ProgramFolder::read(const QString& name) const {
    QFile file(filePath(name));
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

} // namespace testsupport
