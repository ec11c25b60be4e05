#pragma once

#include <QAbstractButton>
#include <QLabel>
#include <QLineEdit>
#include <QTest>
#include <QWidget>
#include <functional>
#include <gtest/gtest.h>
#include <stdexcept>

// Driving a screen as a person does: controls are found by their objectName and type, text is
// typed key by key and buttons are clicked with the mouse, so a control with a wrong name or
// kind fails the test.
namespace testsupport {

// The control of that name and type on the screen (its own window included); a test failure,
// ending the test, when there is none.
template <typename T> T* control(const QWidget* screen, const char* name) {
    T* found = screen->findChild<T*>(QString::fromLatin1(name));
    if (!found) {
        ADD_FAILURE() << screen->objectName().toStdString() << " has no "
                      << T::staticMetaObject.className() << " named " << name;
        throw std::runtime_error("control not found");
    }
    return found;
}

// Empties the field and types the text into it, with the focus in it: ASCII key by key, other
// characters committed as an input method commits what the user composed.
void typeInto(const QWidget* screen, const char* name, const QString& text);

// Clicks the control (a button, or a label that acts as one) with the left mouse button.
inline void click(const QWidget* screen, const char* name) {
    QTest::mouseClick(control<QWidget>(screen, name), Qt::LeftButton);
}

// Turns the mouse wheel over widget at pos by notches (positive: away from the user), as the
// window system delivers it: through the widget's event filters first.
void turnWheel(QWidget* widget, QPoint pos, int notches);

// Runs action once, from inside the next wait for a request (as soon as gBusy is set), as a
// person clicking again while the program waits for the server.
void duringNextRequest(QObject* context, std::function<void()> action);
// Runs action once, from inside the next wait of the program (a request, a page wait, a fill).
void duringNextWait(QObject* context, std::function<void()> action);

// Runs the event loop until done() holds (looked at every 50 ms) or ms have passed; true when it
// holds. Unlike QTest::qWaitFor, which sleeps between its looks, it keeps the browser engine's
// work flowing, which many streaming views need.
bool waitUntil(const std::function<bool()>& done, int ms);

// The visible top-level window of that objectName, after the windows a screen change left for
// deletion are gone; nullptr when none is shown.
QWidget* shownWindow(const char* name);

// Registers the four live screens as plain windows named after them, for the tests of screens
// that go back to a live screen without loading one.
void registerLiveStandIns();

// Deletes the top-level windows that match, each once, also when deleting its owner took it
// along.
void deleteWindows(const std::function<bool(const QWidget*)>& which);

} // namespace testsupport
