#pragma once

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QTimer>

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
