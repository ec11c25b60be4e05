/*
 * Keeps a single hidden browser view, navigated to the player template, alive while at least one
 * PlayerWarmUp exists. Holders are counted; the last one to go deletes the view, and so does
 * application quit.
 */
#include "PlayerWarmUp.h"

#include "PlayerPage.h"
#include "platform/browser/BrowserView.h"

#include <QCoreApplication>
#include <QPointer>
#include <QUrl>

namespace {

int gHolders = 0;

QPointer<BrowserView>& warmView() {
    static QPointer<BrowserView> view;
    return view;
}

void closeView() {
    delete warmView().data();
}

} // namespace

PlayerWarmUp::PlayerWarmUp() {
    ++gHolders;
    QPointer<BrowserView>& view = warmView();
    if (view) {
        return;
    }
    view = new BrowserView;
    view->setObjectName(QStringLiteral("playerWarmUp"));
    // Gone before the application, which takes the engine's profile with it.
    QObject::connect(qApp, &QCoreApplication::aboutToQuit, view, &closeView);
    view->navigate(QUrl::fromLocalFile(playerTemplatePath()));
}

PlayerWarmUp::~PlayerWarmUp() {
    // When the last holder deletes the view, QPointer reads null, so a later constructor creates a
    // new view.
    if (--gHolders == 0) {
        closeView();
    }
}
