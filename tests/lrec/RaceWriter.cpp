// One side of the shared settings race: "client N" writes LRECDIR N times as the client does,
// "recorder N" writes LRECST N times as the recorder does, both in the settings file of the
// program folder (KANSHIRO_PROGRAM_DIR). Before each write and at the end the writer reads the
// file: it must be whole (every line the test put there, CR LF line ends) and hold the writer's
// own last value, which only this writer changes; a lost or torn write ends it with status 1.
#include "core/Settings.h"
#include "lrec/Handshake.h"
#include "platform/base/Profile.h"
#include "platform/base/TextCodec.h"

#include <QCoreApplication>
#include <QFile>
#include <cstdio>

namespace {

bool fault(const QString& text) {
    std::fprintf(stderr, "%s\n", text.toLocal8Bit().constData());
    return false;
}

bool wholeWith(const QStringList& kept, const QString& key, const QString& value) {
    QFile file(iniPath());
    if (!file.open(QIODevice::ReadOnly)) {
        return fault(QStringLiteral("cannot read the settings file"));
    }
    const QByteArray raw = file.readAll();
    if (!raw.endsWith("\r\n") || raw.count('\n') != raw.count("\r\n")) {
        return fault(QStringLiteral("torn line ends"));
    }
    const QStringList lines = textcodec::fromShiftJis(raw).split(QStringLiteral("\r\n"));
    for (const QString& line : kept) {
        if (!lines.contains(line)) {
            return fault(QStringLiteral("lost line: ") + line);
        }
    }
    const QString read = profile::stringIn(raw, kIniSection, key, QStringLiteral("missing"));
    return read == value || fault(QStringLiteral("%1 is %2 instead of %3").arg(key, read, value));
}

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    const QStringList arguments = QCoreApplication::arguments();
    if (arguments.size() < 4) {
        return 2;
    }
    const bool client = arguments[1] == u"client";
    const int count = arguments[2].toInt();
    // The lines the test wrote that neither writer changes.
    const QStringList kept = arguments.mid(3);
    const QString key = client ? QStringLiteral("LRECDIR") : QStringLiteral("LRECST");
    QString last = client ? QStringLiteral("/start/") : QStringLiteral("1");
    for (int i = 1; i <= count; ++i) {
        if (!wholeWith(kept, key, last)) {
            return 1;
        }
        if (client) {
            last = QStringLiteral("/録画/%1/").arg(i);
            WriteIni(key, kIniSection, last, iniPath());
        } else {
            last = QString::number(i);
            if (const auto error = handshake::writeState(handshake::programDir(), last)) {
                fault(error->description);
                return 1;
            }
        }
    }
    return wholeWith(kept, key, last) ? 0 : 1;
}
