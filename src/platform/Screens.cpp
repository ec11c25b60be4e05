/*
 * Keeps a name-to-factory table in a function-local static and builds screens from it on request,
 * logging each requested name for tests. It also blocks close requests from the window system.
 * switchTo shows the new screen before closing the current one, and showModal owns its screen only
 * for the modal run.
 */
#include "Screens.h"

#include <QCloseEvent>
#include <QDialog>
#include <QHash>
#include <memory>

namespace screens {

namespace {

QHash<QString, Factory>& factories() {
    static QHash<QString, Factory> instance;
    return instance;
}

QStringList& requestLog() {
    static QStringList instance;
    return instance;
}

// Ignores close requests that come from the window system rather than from the program.
class CloseBlocker : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        // spontaneous() is true for the title-bar close and false for the program's own close(),
        // which therefore still passes.
        if (event->type() == QEvent::Close && event->spontaneous()) {
            event->ignore();
            return true;
        }
        return QObject::eventFilter(watched, event);
    }
};

} // namespace

void registerScreen(const QString& name, Factory factory) {
    factories().insert(name, std::move(factory));
}

void unregisterAll() {
    factories().clear();
}

QWidget* switchTo(const QString& name, QWidget* current) {
    // The name is logged before the lookup, so unknown names appear in requested() too.
    requestLog().append(name);
    const auto found = factories().constFind(name);
    if (found == factories().constEnd()) {
        return nullptr;
    }
    QWidget* next = (*found)();
    next->show();
    if (current) {
        current->close();
        // The callers shown pass their own screen from one of its slots, so deletion waits for the
        // event loop.
        current->deleteLater();
    }
    return next;
}

bool showModal(const QString& name, QWidget* parent) {
    requestLog().append(name);
    const auto found = factories().constFind(name);
    if (found == factories().constEnd()) {
        return false;
    }
    std::unique_ptr<QWidget> screen((*found)());
    screen->setParent(parent, screen->windowFlags() | Qt::Dialog);
    screen->setWindowModality(Qt::ApplicationModal);
    if (auto* dialog = qobject_cast<QDialog*>(screen.get())) {
        dialog->exec();
    }
    return true;
}

const QStringList& requested() {
    return requestLog();
}

void clearRequested() {
    requestLog().clear();
}

void removeCloseCommand(QWidget* window) {
    window->setWindowFlag(Qt::WindowCloseButtonHint, false);
    window->installEventFilter(new CloseBlocker(window));
}

} // namespace screens
