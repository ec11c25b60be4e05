// The local recorder: lrec "folder,camera ID,minutes,pictures per second,stream address".
#include "Handshake.h"
#include "Recorder.h"
#include "RecordingOrder.h"

#include <QCoreApplication>
#include <QTimer>
#include <cstdio>

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    // Drops the program's own name, leaving the order's argument.
    const QStringList arguments = QCoreApplication::arguments().mid(1);
    // Anything but exactly one argument is a usage error; the account is read from the
    // environment, never from the command line.
    const ParsedOrder parsed =
        arguments.size() == 1 ? parseOrder(arguments[0], qEnvironmentVariable(kUserVariable),
                                           qEnvironmentVariable(kPasswordVariable))
                              : ParsedOrder{std::nullopt, QStringLiteral("expected one argument")};
    if (!parsed.order) {
        std::fprintf(stderr,
                     "lrec: %s\nusage: lrec \"folder,camera ID,minutes,pictures per second,stream "
                     "address\"\n(the camera's account in %s and %s)\n",
                     parsed.error.toLocal8Bit().constData(), kUserVariable, kPasswordVariable);
        return exitstatus::kUsage;
    }
    Recorder recorder(*parsed.order, handshake::programDir());
    // The status Recorder reports becomes the process's exit code.
    QObject::connect(&recorder, &Recorder::finished, &app,
                     [](int status) { QCoreApplication::exit(status); });
    // Deferred to the event loop, so start runs only once exec is running and finished can end it.
    QTimer::singleShot(0, &recorder, &Recorder::start);
    return QCoreApplication::exec();
}
