/*
 * Drives, by object name, the controls that every live screen shares: recording buttons, page
 * buttons and browser views. Each control is looked up with findChild, and one the form lacks is
 * passed over.
 */
#include "LiveControls.h"

#include "account/CameraLists.h"
#include "account/SessionModel.h"
#include "platform/browser/BrowserView.h"

#include <QWidget>

namespace {

constexpr int kPages = 20;

void setShown(QWidget* form, const QString& name, bool shown) {
    if (auto* control = form->findChild<QWidget*>(name)) {
        control->setVisible(shown);
    }
}

} // namespace

void ShowRecordingButtons(QWidget* form) {
    // The buttons show only when gHasRecCam is nonzero and gKengen is 0; any other gKengen hides
    // them.
    const bool mayRecord = gHasRecCam != 0 && gKengen == 0;
    setShown(form, QStringLiteral("cmdRecResv"), mayRecord);
    setShown(form, QStringLiteral("cmdRecLook"), mayRecord);
    setShown(form, QStringLiteral("cmdRecResvOn"), false);
    setShown(form, QStringLiteral("cmdRecLookOn"), false);
}

void ResetPageButtons(QWidget* form) {
    for (int page = 0; page < kPages; ++page) {
        setShown(form, QStringLiteral("imgPage_%1").arg(page), false);
        setShown(form, QStringLiteral("imgOn_%1").arg(page), false);
    }
    // A page holding several cameras is shown once per row, with the same result each time. A
    // SELPAGE outside 0 to 19 matches no control.
    for (const SelEntry& row : gSelTable) {
        setShown(form, QStringLiteral("imgNoPage_%1").arg(row.SELPAGE), false);
        setShown(form, QStringLiteral("imgPage_%1").arg(row.SELPAGE), true);
    }
}

void QuitBrowsers(QWidget* form, int n) {
    const auto quit = [form](const QString& name) {
        if (auto* browser = form->findChild<BrowserView*>(name)) {
            browser->quit();
        }
    };
    // The single view has one view, named "ie" without a number.
    if (n == 1) {
        quit(QStringLiteral("ie"));
        return;
    }
    for (int i = 0; i < n; ++i) {
        quit(QStringLiteral("ie_%1").arg(i));
    }
}
