#pragma once

#include <QList>
#include <QString>
#include <QStringList>
#include <QUrl>
#include <functional>

// Message boxes, pickers and the system browser, behind one seam: the layers without widgets
// ask through it, the program installs the presenter that shows them for real, and tests
// answer them with a Script.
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

// The answer a box gets when nobody chooses: Ok, or No for a Yes/No question.
Answer defaultAnswer(Buttons buttons);

// Shows a modal message box and returns the pressed button.
Answer msgBox(const QString& text, Buttons buttons, Icon icon, const QString& title);
// A folder chosen by the user, or an empty text when cancelled.
QString pickFolder(const QString& prompt, const QString& startFolder = {});
// A file path to save to, or an empty text when cancelled.
QString pickSaveFile(const QString& title, const QString& suggestedPath, const QString& filter);
// Opens a page in a new window of the system's browser.
void openInNewBrowserWindow(const QUrl& url);

// What shows boxes, pickers and pages for real.
class Presenter {
public:
    virtual ~Presenter() = default;
    virtual Answer msgBox(const Box& box) = 0;
    virtual QString pickFolder(const QString& prompt, const QString& startFolder) = 0;
    virtual QString pickSaveFile(const QString& title, const QString& suggestedPath,
                                 const QString& filter) = 0;
    virtual void openInNewBrowserWindow(const QUrl& url) = 0;
};
// Installs the presenter used while no Script exists (nullptr: none). Without one, a box is
// written to the error output and gets its default answer, and pickers choose nothing.
void setPresenter(Presenter* presenter);

// While one exists, every box, picker and browser request is recorded and answered from it
// instead of being shown. Unscripted answers: the default answer for boxes, an empty
// (cancelled) choice for pickers.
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
    QStringList suggestedPaths; // what each save picker proposed
    QList<Answer> answers;
    QStringList choices;
    // Runs with each box before it is answered, as what happens while the box is open: it may run
    // the event loop, which a shown box does too.
    std::function<void(const Box&)> whileShown;

    // The texts of the recorded boxes, in order.
    QStringList texts() const;
};

} // namespace dialogs
