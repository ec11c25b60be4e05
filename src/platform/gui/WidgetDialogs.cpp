#include "WidgetDialogs.h"

#include <QDesktopServices>
#include <QFileDialog>

namespace dialogs {

namespace {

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

} // namespace

std::unique_ptr<QMessageBox> buildMessageBox(const Box& box) {
    return std::make_unique<QMessageBox>(toQtIcon(box.icon), box.title, box.text,
                                         toQtButtons(box.buttons));
}

Answer WidgetPresenter::msgBox(const Box& box) {
    switch (buildMessageBox(box)->exec()) {
    case QMessageBox::Cancel:
        return Answer::Cancel;
    case QMessageBox::Yes:
        return Answer::Yes;
    case QMessageBox::No:
        return Answer::No;
    default:
        return Answer::Ok;
    }
}

QString WidgetPresenter::pickFolder(const QString& prompt, const QString& startFolder) {
    return QFileDialog::getExistingDirectory(nullptr, prompt, startFolder);
}

QString WidgetPresenter::pickSaveFile(const QString& title, const QString& suggestedPath,
                                      const QString& filter) {
    return QFileDialog::getSaveFileName(nullptr, title, suggestedPath, filter);
}

void WidgetPresenter::openInNewBrowserWindow(const QUrl& url) {
    QDesktopServices::openUrl(url);
}

} // namespace dialogs
