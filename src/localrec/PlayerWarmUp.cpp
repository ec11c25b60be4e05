#include "PlayerWarmUp.h"

#include "PlayerPage.h"
#include "platform/browser/BrowserView.h"

#include <QCoreApplication>
#include <QPointer>
#include <QUrl>

namespace {

QPointer<BrowserView>& warmView() {
    static QPointer<BrowserView> view;
    return view;
}

} // namespace

void playerwarmup::hold() {
    QPointer<BrowserView>& view = warmView();
    if (view) {
        return;
    }
    view = new BrowserView;
    view->setObjectName(QStringLiteral("playerWarmUp"));
    // Gone before the application, which takes the engine's profile with it.
    QObject::connect(qApp, &QCoreApplication::aboutToQuit, view, &playerwarmup::release);
    view->navigate(QUrl::fromLocalFile(playerTemplatePath()));
}

void playerwarmup::release() {
    delete warmView().data();
}
