#pragma once

#include <QString>
#include <QStringList>
#include <QWidget>
#include <functional>

// Screen changes by name, so that one subsystem opens another's screens without including
// them, and window services every screen uses.
namespace screens {

using Factory = std::function<QWidget*()>;

// Makes a screen known by its name (done once at start-up by the program).
void registerScreen(const QString& name, Factory factory);
void unregisterAll();

// Creates and shows the named screen, modeless, then deletes the current one (if any).
// Returns the new screen, or nullptr when no screen of that name is known.
QWidget* switchTo(const QString& name, QWidget* current);
// Creates the named screen and runs it modally over parent, then deletes it. Returns false
// when no screen of that name is known.
bool showModal(const QString& name, QWidget* parent);
// Every name asked for by switchTo and showModal, in order (tests read it).
const QStringList& requested();
void clearRequested();

// Takes the Close command away from the window: the title-bar close does nothing, while the
// program's own close() still works.
void removeCloseCommand(QWidget* window);

} // namespace screens
