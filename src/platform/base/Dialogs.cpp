/*
 * Routes message boxes, pickers and browser requests to a Script while one exists, else to the
 * installed Presenter. With neither, boxes are logged and given the default answer, pickers return
 * an empty choice, and browser requests do nothing.
 */
#include "Dialogs.h"

#include "Waits.h"

#include <QDebug>

namespace dialogs {

namespace {

Script* gScript = nullptr;
Presenter* gPresenter = nullptr;

QString scriptedChoice(const QString& prompt) {
    gScript->pickerPrompts.append(prompt);
    return gScript->choices.isEmpty() ? QString() : gScript->choices.takeFirst();
}

} // namespace

Answer defaultAnswer(Buttons buttons) {
    return buttons == Buttons::YesNo ? Answer::No : Answer::Ok;
}

void setPresenter(Presenter* presenter) {
    gPresenter = presenter;
}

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
    const Box box{text, title, icon, buttons};
    if (gScript) {
        gScript->boxes.append(box);
        // This box's answer is taken first: boxes shown meanwhile get the answers after it.
        const Answer answer =
            gScript->answers.isEmpty() ? defaultAnswer(buttons) : gScript->answers.takeFirst();
        // whileShown is optional. When set, it runs under a waits::Scope that ends when it
        // returns.
        if (gScript->whileShown) {
            const waits::Scope waiting;
            gScript->whileShown(box);
        }
        return answer;
    }
    if (gPresenter) {
        return gPresenter->msgBox(box);
    }
    // With neither a Script nor a Presenter, the box is only logged, and the default answer
    // declines Yes/No.
    qWarning().noquote() << title << ":" << text;
    return defaultAnswer(buttons);
}

QString pickFolder(const QString& prompt, const QString& startFolder) {
    if (gScript) {
        return scriptedChoice(prompt);
    }
    // Without a presenter the result is an empty text, which callers read as cancelled.
    return gPresenter ? gPresenter->pickFolder(prompt, startFolder) : QString();
}

QString pickSaveFile(const QString& title, const QString& suggestedPath, const QString& filter) {
    if (gScript) {
        // The suggested path is recorded as well as the prompt, so a test can check both.
        gScript->suggestedPaths.append(suggestedPath);
        return scriptedChoice(title);
    }
    return gPresenter ? gPresenter->pickSaveFile(title, suggestedPath, filter) : QString();
}

void openInNewBrowserWindow(const QUrl& url) {
    if (gScript) {
        gScript->opened.append(url);
    } else if (gPresenter) {
        gPresenter->openInNewBrowserWindow(url);
    }
}

} // namespace dialogs
