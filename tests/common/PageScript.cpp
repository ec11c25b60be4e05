/*
 * Makes the page's asynchronous script call blocking by turning the event loop until its callback
 * runs or ten seconds have passed.
 */
#include "PageScript.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QWebEnginePage>

namespace testsupport {

QVariant evaluate(QWebEnginePage& page, const QString& script) {
    QVariant result;
    bool done = false;
    page.runJavaScript(script, [&](const QVariant& value) {
        result = value;
        done = true;
    });
    const QDeadlineTimer deadline(10000);
    while (!done && !deadline.hasExpired()) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    }
    return result;
}

} // namespace testsupport
