#pragma once

#include "ScreenNames.h"

#include <QStringList>
#include <QWidget>
#include <functional>

// Screen changes by name, so that one subsystem opens another's screens without including
// them, and window services every screen uses.
namespace screens {

using Factory = std::function<QWidget*()>;

// Makes a screen known by its name; each subsystem registers its screens once at start-up.
void registerScreen(Name name, Factory factory);
void unregisterAll();

// Creates and shows the named screen, modeless, then unloads the current one (if any): it is
// closed at once and deleted once no wait runs (waits::retire). gScreenSwitching is set
// meanwhile. Returns the new screen. An unknown name, or a screen that is a dialog, is reported
// with an error box and gives nullptr; a change asked for while another one runs, or while a
// wait runs, is refused silently and gives nullptr.
QWidget* switchTo(Name name, QWidget* current);
// Creates the named screen, which must be a dialog, and runs it modally over parent with
// gScreenSwitching set until it shows, then deletes it. False, after an error box, for an
// unknown name or a screen that is not a dialog.
bool showModal(Name name, QWidget* parent);
// The live screen of the current layout (gViewMode): 1 frmLive, 4 frmLive4, 9 frmLive9, any
// other value frmLive16. The screens that are left for a live screen go back to this one.
Name liveScreenOfViewMode();
// Leaves current for that live screen, with no recording camera chosen (gCurRecCam 0).
QWidget* backToLiveScreen(QWidget* current);

// Every name asked for by switchTo and showModal, in order (tests read it).
const QStringList& requested();
void clearRequested();

// Takes the Close command away from the window: the title-bar close does nothing, while the
// program's own close() still works.
void removeCloseCommand(QWidget* window);

} // namespace screens
