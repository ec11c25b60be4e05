#pragma once

#include <QApplication>
#include <QDeadlineTimer>
#include <QTimer>
#include <QWidget>
#include <algorithm>

// What the benchmarks that drive the client's screens share.

// The middle one of the figures (of an even number, the upper of the two in the middle); -1 when
// there are none.
template <typename Figures> typename Figures::value_type median(Figures values) {
    std::sort(values.begin(), values.end());
    return values.empty() ? -1 : values[values.size() / 2];
}

// Runs the benchmark offscreen unless a platform was asked for; call before the application
// object exists.
inline void preferOffscreen() {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
    }
}

// The folder given after "--shots" on the command line, where a benchmark also saves pictures of
// its screens; empty when none was given.
inline QString shotsFolder() {
    const QStringList args = QCoreApplication::arguments();
    const qsizetype at = args.indexOf(QStringLiteral("--shots"));
    return at > 0 ? args.value(at + 1) : QString();
}

// Waits until done() holds, at most ms milliseconds, the way the program's own waits do: events
// run as soon as they come. The browser engine's browser-side work runs as events of this thread,
// so a wait that sleeps between its looks (QTest::qWaitFor sleeps 10 ms each time) holds every
// step of a page load back and turns a load of a third of a second into seconds.
template <typename Done> bool waitUntil(Done done, int ms) {
    const QDeadlineTimer deadline(ms);
    QTimer tick;
    tick.start(5); // wakes the loop below while nothing else happens
    while (!done()) {
        if (deadline.hasExpired()) {
            return false;
        }
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    }
    return true;
}

// The visible top-level window of that objectName, or nullptr.
inline QWidget* shownScreen(const QString& name) {
    for (QWidget* window : QApplication::topLevelWidgets()) {
        if (window->objectName() == name && window->isVisible()) {
            return window;
        }
    }
    return nullptr;
}
