#include "ScreenDriver.h"

#include "core/RequestChannel.h"

#include <QTimer>

namespace testsupport {

void duringNextRequest(QObject* context, std::function<void()> action) {
    // Checked on every pass of the event loop; a wait for a request runs that loop.
    auto* poll = new QTimer(context);
    QObject::connect(poll, &QTimer::timeout, context, [poll, action = std::move(action)] {
        if (gBusy) {
            poll->stop();
            poll->deleteLater();
            action();
        }
    });
    poll->start(0);
}

} // namespace testsupport
