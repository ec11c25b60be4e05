#pragma once

#include "platform/base/Dialogs.h"

#include <QMessageBox>
#include <memory>

class QCoreApplication;

namespace dialogs {

// The toolkit's own texts (the buttons of message boxes such as "はい" and "いいえ", the file
// pickers) in Japanese like every other text of the program, whatever the desktop's language.
// False when the toolkit's translation is not installed; the texts then stay English.
bool useJapaneseToolkitTexts(QCoreApplication& app);

// The message box as it will be shown, not yet run. It never grows past the screen, so its
// buttons can always be reached: long lines are wrapped, and a text longer than a screenful is
// cut off with "…". The text is shown as plain text.
std::unique_ptr<QMessageBox> buildMessageBox(const Box& box);

// Shows boxes, pickers and pages with the widget toolkit and the desktop's browser.
class WidgetPresenter : public Presenter {
public:
    Answer msgBox(const Box& box) override;
    QString pickFolder(const QString& prompt, const QString& startFolder) override;
    QString pickSaveFile(const QString& title, const QString& suggestedPath,
                         const QString& filter) override;
    void openInNewBrowserWindow(const QUrl& url) override;
};

} // namespace dialogs
