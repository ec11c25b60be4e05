/*
 * Drives widgets as a person would, and lets a test step into the program's own waits. The
 * deferred actions poll on a zero-interval timer owned by the context object, so they fire only
 * while an event loop turns, and they die with that object.
 */
#include "ScreenDriver.h"

#include <QEventLoop>
#include <QTimer>

#include "core/RequestChannel.h"
#include "platform/base/Waits.h"
#include "screenkit/Screens.h"

#include <QApplication>
#include <QInputMethodEvent>
#include <QList>
#include <QPointer>
#include <QTimer>
#include <QWheelEvent>

namespace testsupport {

void turnWheel(QWidget* widget, QPoint pos, int notches) {
    // One notch is 120 units of angle delta, so notches = -2 sends a vertical delta of -240.
    QWheelEvent wheel(pos, widget->mapToGlobal(pos), QPoint(), QPoint(0, notches * 120),
                      Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(widget, &wheel);
}

void typeInto(const QWidget* screen, const char* name, const QString& text) {
    auto* field = control<QLineEdit>(screen, name);
    field->setFocus();
    field->clear();
    qsizetype start = 0;
    while (start < text.size()) {
        // The text is split into runs that are all ASCII or all non-ASCII. For "ab日本c", "ab" is
        // typed key by key, "日本" is committed in one input method event, and then "c" is typed.
        const bool ascii = text[start].unicode() < 0x80;
        qsizetype end = start;
        while (end < text.size() && (text[end].unicode() < 0x80) == ascii) {
            ++end;
        }
        const QString run = text.mid(start, end - start);
        if (ascii) {
            QTest::keyClicks(field, run);
        } else {
            QInputMethodEvent commit;
            commit.setCommitString(run);
            QCoreApplication::sendEvent(field, &commit);
        }
        start = end;
    }
}

namespace {

// Runs action once, on the first pass of the event loop on which ready() holds; a wait of the
// program runs that loop.
void onceWhen(QObject* context, std::function<bool()> ready, std::function<void()> action) {
    auto* poll = new QTimer(context);
    QObject::connect(poll, &QTimer::timeout, context,
                     [poll, ready = std::move(ready), action = std::move(action)] {
                         if (ready()) {
                             poll->stop();
                             // The timer is released with deleteLater instead of delete, because
                             // it is still emitting the signal that runs this lambda.
                             poll->deleteLater();
                             action();
                         }
                     });
    poll->start(0);
}

} // namespace

void duringNextRequest(QObject* context, std::function<void()> action) {
    onceWhen(
        context, [] { return gBusy; }, std::move(action));
}

void duringNextWait(QObject* context, std::function<void()> action) {
    onceWhen(
        context, [] { return waits::running(); }, std::move(action));
}

QWidget* shownWindow(const char* name) {
    // Delivering the pending deferred deletes first removes windows that a screen change left for
    // deletion, so a stale window of that name cannot match.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    for (QWidget* window : QApplication::topLevelWidgets()) {
        if (window->objectName() == QLatin1String(name) && window->isVisible()) {
            return window;
        }
    }
    return nullptr;
}

void registerLiveStandIns() {
    for (const screens::Name live : {screens::name::frmLive, screens::name::frmLive4,
                                     screens::name::frmLive9, screens::name::frmLive16}) {
        screens::registerScreen(live, [live] {
            auto* screen = new QWidget;
            screen->setObjectName(live.toString());
            return screen;
        });
    }
}

void deleteWindows(const std::function<bool(const QWidget*)>& which) {
    // QPointer becomes null when a window is deleted along with an earlier one that owned it, so
    // the later check skips it instead of deleting it twice.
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

bool waitUntil(const std::function<bool()>& done, int ms) {
    // The condition is checked once first, so one that already holds returns without entering the
    // loop.
    if (done()) {
        return true;
    }
    QEventLoop loop;
    bool held = false;
    QTimer look;
    QObject::connect(&look, &QTimer::timeout, &loop, [&] {
        held = done();
        if (held) {
            loop.quit();
        }
    });
    // The single-shot quit caps the wait at ms even when done() never holds; in that case held
    // keeps the result of the last look.
    QTimer::singleShot(ms, &loop, &QEventLoop::quit);
    look.start(50);
    loop.exec();
    return held;
}

} // namespace testsupport
