#include "Waits.h"

#include <QList>
#include <QObject>
#include <QPointer>
#include <utility>

namespace waits {

namespace {

int gDepth = 0;

QList<QPointer<QObject>>& retired() {
    static QList<QPointer<QObject>> instance;
    return instance;
}

} // namespace

Scope::Scope() {
    ++gDepth;
}

Scope::~Scope() {
    if (--gDepth > 0) {
        return;
    }
    // The outermost wait is over: what was retired meanwhile is no longer reachable from a wait.
    // deleteLater defers the deletion until the handler that ran this wait has returned.
    const QList<QPointer<QObject>> pending = std::exchange(retired(), {});
    for (const QPointer<QObject>& object : pending) {
        if (object) {
            object->deleteLater();
        }
    }
}

bool running() {
    return gDepth > 0;
}

void retire(QObject* object) {
    if (running()) {
        retired().append(object);
    } else {
        object->deleteLater();
    }
}

} // namespace waits
