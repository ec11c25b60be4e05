#include "ScreenDriver.h"

#include "core/RequestChannel.h"

#include <QApplication>
#include <QList>
#include <QPointer>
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

void deleteWindows(const std::function<bool(const QWidget*)>& which) {
    QList<QPointer<QWidget>> windows;
    for (QWidget* window : QApplication::topLevelWidgets()) {
        windows.append(window);
    }
    for (const QPointer<QWidget>& window : windows) {
        if (window && which(window)) {
            delete window.data();
        }
    }
}

} // namespace testsupport
