/*
 * Enables, disables and labels the live screens' local-recording controls by looking each one up
 * by object name, and skips any control a screen does not have. ApplyLocalRecState reads
 * gLocalRecState and gLocalRecMessage. ReleaseLiveScreens sets the state to 0 before it visits the
 * open top-level windows, so the single view's controls come out idle.
 */
#include "LocalRecControls.h"

#include "LocalRecState.h"

#include <QApplication>
#include <QLabel>
#include <QWidget>

namespace {

void enable(QWidget* form, const char* name, bool enabled) {
    if (auto* control = form->findChild<QWidget*>(QString::fromLatin1(name))) {
        control->setEnabled(enabled);
    }
}

} // namespace

void ApplyLocalRecState(QWidget* singleView) {
    const bool idle = gLocalRecState == 0;
    for (const char* name : {"cmdLocRec", "cmdLRecDel", "cmdLRecLook", "cmdRef", "imgEnd"}) {
        enable(singleView, name, idle);
    }
    enable(singleView, "cmdLrecStop", gLocalRecState == 1);
    if (auto* message = singleView->findChild<QLabel*>(QStringLiteral("lblLocMSG"))) {
        message->setText(idle ? QString() : gLocalRecMessage);
    }
}

void ReleaseLiveScreens() {
    gLocalRecState = 0;
    for (QWidget* screen : QApplication::topLevelWidgets()) {
        const QString name = screen->objectName().toUpper();
        // Names are compared in upper case: every FRMLIVE* screen qualifies except one whose name
        // ends in 16.
        if (!name.startsWith(QStringLiteral("FRMLIVE")) || name.endsWith(QStringLiteral("16"))) {
            continue;
        }
        // Only the single view, named exactly FRMLIVE, gets its full set of controls reset; the
        // other live screens only get their logout back.
        if (name == QStringLiteral("FRMLIVE")) {
            ApplyLocalRecState(screen);
        } else {
            enable(screen, "imgEnd", true);
        }
    }
}
