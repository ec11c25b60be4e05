/*
 * Routes every message box, picker and browser request either to Qt or, while a Script exists, to
 * that Script, which records the request and answers from its queues. The constructor of a Script
 * registers it in gScript and its destructor clears it, so the latest one built receives the
 * calls, and answers are consumed in call order.
 */
#include "Dialogs.h"

#include <QDesktopServices>
#include <QFileDialog>
#include <QMessageBox>

namespace dialogs {

namespace {

Script* gScript = nullptr;

QMessageBox::Icon toQtIcon(Icon icon) {
    switch (icon) {
    case Icon::Information:
        return QMessageBox::Information;
    case Icon::Critical:
        return QMessageBox::Critical;
    case Icon::Question:
        return QMessageBox::Question;
    case Icon::Exclamation:
        return QMessageBox::Warning;
    case Icon::None:
        break;
    }
    // Icon::None, and any value the switch does not name, fall back to no icon.
    return QMessageBox::NoIcon;
}

QMessageBox::StandardButtons toQtButtons(Buttons buttons) {
    switch (buttons) {
    case Buttons::OkCancel:
        return QMessageBox::Ok | QMessageBox::Cancel;
    case Buttons::YesNo:
        return QMessageBox::Yes | QMessageBox::No;
    case Buttons::Ok:
        break;
    }
    return QMessageBox::Ok;
}

Answer scriptedAnswer(Buttons buttons) {
    // Queued answers are used first, each once. With none left, a Yes/No box answers No and the
    // others Ok, so an unscripted confirmation is declined.
    if (!gScript->answers.isEmpty()) {
        return gScript->answers.takeFirst();
    }
    return buttons == Buttons::YesNo ? Answer::No : Answer::Ok;
}

QString scriptedChoice(const QString& prompt) {
    gScript->pickerPrompts.append(prompt);
    // The prompt is logged even when no choice is queued, so a test can check that a cancelled
    // picker was asked.
    return gScript->choices.isEmpty() ? QString() : gScript->choices.takeFirst();
}

} // namespace

Script::Script() {
    gScript = this;
}

Script::~Script() {
    gScript = nullptr;
}

QStringList Script::texts() const {
    QStringList result;
    for (const Box& box : boxes) {
        result.append(box.text);
    }
    return result;
}

Answer msgBox(const QString& text, Buttons buttons, Icon icon, const QString& title) {
    if (gScript) {
        gScript->boxes.append({text, title, icon, buttons});
        return scriptedAnswer(buttons);
    }
    QMessageBox box(toQtIcon(icon), title, text, toQtButtons(buttons));
    switch (box.exec()) {
    case QMessageBox::Cancel:
        return Answer::Cancel;
    case QMessageBox::Yes:
        return Answer::Yes;
    case QMessageBox::No:
        return Answer::No;
    // Any other result, Ok included, maps to Answer::Ok.
    default:
        return Answer::Ok;
    }
}

QString pickFolder(const QString& prompt, const QString& startFolder) {
    if (gScript) {
        return scriptedChoice(prompt);
    }
    return QFileDialog::getExistingDirectory(nullptr, prompt, startFolder);
}

QString pickSaveFile(const QString& title, const QString& suggestedPath, const QString& filter) {
    if (gScript) {
        return scriptedChoice(title);
    }
    return QFileDialog::getSaveFileName(nullptr, title, suggestedPath, filter);
}

void openInNewBrowserWindow(const QUrl& url) {
    if (gScript) {
        gScript->opened.append(url);
        return;
    }
    QDesktopServices::openUrl(url);
}

} // namespace dialogs
