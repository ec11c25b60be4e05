#include "Screens.h"

#include "core/Messages.h"
#include "core/ViewState.h"
#include "platform/base/Waits.h"

#include <QCloseEvent>
#include <QDialog>
#include <QHash>
#include <QScopedValueRollback>
#include <memory>

namespace screens {

namespace {

QHash<QString, Factory>& factories() {
    static QHash<QString, Factory> instance;
    return instance;
}

// Set while switchTo builds a screen.
bool gSwitchRunning = false;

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
        if (event->type() == QEvent::Close && event->spontaneous()) {
            event->ignore();
            return true;
        }
        return QObject::eventFilter(watched, event);
    }
};

enum class Kind { Window, Dialog };

// Where the live screens are shown: each live screen takes the place of the one before it, so that
// under a window manager (which places every new window by itself) the window never jumps.
struct Place {
    QPoint at;
    Qt::WindowStates state;
    bool known = false;
};

Place& livePlace() {
    static Place place;
    return place;
}

bool isLiveScreen(const QString& name) {
    static const QStringList live = {name::frmLive.toString(), name::frmLive4.toString(),
                                     name::frmLive9.toString(), name::frmLive16.toString()};
    return live.contains(name);
}

void rememberPlace(const QWidget* screen) {
    if (isLiveScreen(screen->objectName())) {
        livePlace() = {screen->pos(),
                       screen->windowState() & (Qt::WindowMaximized | Qt::WindowFullScreen), true};
    }
}

void takePlace(Name name, QWidget* screen) {
    const Place& place = livePlace();
    if (isLiveScreen(name.toString()) && place.known) {
        screen->move(place.at);
        screen->setWindowState(place.state);
    }
}

void reportUnusable(Name name, const QString& why) {
    ShowMessage(QStringLiteral("画面「%1」を開けません。\r\n%2").arg(name.toString(), why),
                dialogs::Icon::Critical);
}

// Creates the named screen when it is known and of the kind asked for; otherwise reports why
// not and gives nothing.
std::unique_ptr<QWidget> create(Name name, Kind kind) {
    requestLog().append(name.toString());
    const auto found = factories().constFind(name.toString());
    if (found == factories().constEnd()) {
        reportUnusable(name, QStringLiteral("登録されていない画面です。"));
        return nullptr;
    }
    std::unique_ptr<QWidget> screen((*found)());
    const bool isDialog = qobject_cast<QDialog*>(screen.get()) != nullptr;
    if (isDialog != (kind == Kind::Dialog)) {
        reportUnusable(name, isDialog ? QStringLiteral("ダイアログは切り替え先になりません。")
                                      : QStringLiteral("ダイアログではない画面です。"));
        return nullptr;
    }
    return screen;
}

} // namespace

void registerScreen(Name name, Factory factory) {
    factories().insert(name.toString(), std::move(factory));
}

void unregisterAll() {
    factories().clear();
}

QWidget* switchTo(Name name, QWidget* current) {
    // A change asked for while another one builds its screen, or from a handler that runs
    // inside a wait, would unload a screen that a handler below is still using.
    if (gSwitchRunning || waits::running()) {
        return nullptr;
    }
    const QScopedValueRollback running(gSwitchRunning, true);
    const QScopedValueRollback switching(gScreenSwitching, true);
    std::unique_ptr<QWidget> next = create(name, Kind::Window);
    if (!next) {
        return nullptr;
    }
    if (current) {
        rememberPlace(current);
    }
    takePlace(name, next.get());
    next->show();
    if (current) {
        current->close();
        waits::retire(current);
    }
    return next.release();
}

bool showModal(Name name, QWidget* parent) {
    std::unique_ptr<QWidget> screen;
    {
        const QScopedValueRollback switching(gScreenSwitching, true);
        screen = create(name, Kind::Dialog);
    }
    if (!screen) {
        return false;
    }
    auto* dialog = static_cast<QDialog*>(screen.get());
    dialog->setParent(parent, dialog->windowFlags() | Qt::Dialog);
    dialog->setWindowModality(Qt::ApplicationModal);
    {
        const waits::Scope waiting; // the owner's timers keep firing while the dialog is open
        dialog->exec();
    }
    return true;
}

const QStringList& requested() {
    return requestLog();
}

Name liveScreenOfViewMode() {
    switch (gViewMode) {
    case 1:
        return name::frmLive;
    case 4:
        return name::frmLive4;
    case 9:
        return name::frmLive9;
    default:
        return name::frmLive16;
    }
}

QWidget* backToLiveScreen(QWidget* current) {
    gCurRecCam = 0;
    return switchTo(liveScreenOfViewMode(), current);
}

void clearRequested() {
    requestLog().clear();
}

void removeCloseCommand(QWidget* window) {
    window->setWindowFlag(Qt::WindowCloseButtonHint, false);
    window->installEventFilter(new CloseBlocker(window));
}

} // namespace screens
