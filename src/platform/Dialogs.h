#pragma once

#include <QList>
#include <QString>
#include <QStringList>
#include <QUrl>
#include <memory>

class QMessageBox;

// Message boxes, pickers and the system browser, behind one seam so tests can answer them.
namespace dialogs {

enum class Buttons { Ok, OkCancel, YesNo };
enum class Icon { None, Information, Critical, Question, Exclamation };
enum class Answer { Ok, Cancel, Yes, No };

struct Box {
    QString text;
    QString title;
    Icon icon = Icon::None;
    Buttons buttons = Buttons::Ok;
};

// Shows a modal message box (buildMessageBox) and returns the pressed button.
Answer msgBox(const QString& text, Buttons buttons, Icon icon, const QString& title);
// The box msgBox shows, not yet shown. It never grows past the screen, so its buttons can always
// be reached: long lines are wrapped, and a text longer than a screenful is cut off with "…".
// The text is shown as plain text.
std::unique_ptr<QMessageBox> buildMessageBox(const QString& text, Buttons buttons, Icon icon,
                                             const QString& title);
// A folder chosen by the user, or an empty text when cancelled.
QString pickFolder(const QString& prompt, const QString& startFolder = {});
// A file path to save to, or an empty text when cancelled.
QString pickSaveFile(const QString& title, const QString& suggestedPath, const QString& filter);
// Opens a page in a new window of the system's browser.
void openInNewBrowserWindow(const QUrl& url);

// While one exists, every box, picker and browser request is recorded and answered from it
// instead of being shown. Unscripted answers: Ok for Ok and OkCancel boxes, No for Yes/No
// boxes, an empty (cancelled) choice for pickers.
class Script {
public:
    Script();
    ~Script();
    Script(const Script&) = delete;
    Script& operator=(const Script&) = delete;

    void answerNext(Answer answer) { answers.append(answer); }
    void chooseNext(const QString& path) { choices.append(path); }

    QList<Box> boxes;
    QList<QUrl> opened;
    QStringList pickerPrompts;
    QList<Answer> answers;
    QStringList choices;

    // The texts of the recorded boxes, in order.
    QStringList texts() const;
};

} // namespace dialogs
