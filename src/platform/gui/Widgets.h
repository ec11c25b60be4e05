#pragma once

#include <QLabel>
#include <QLineEdit>
#include <QList>
#include <functional>

// Small widget behaviours the screens share.
namespace widgets {

// A label (text or picture) that acts as a command: pressed when the left button goes down on
// it, clicked when it is released over it.
class ClickableLabel : public QLabel {
    Q_OBJECT

public:
    explicit ClickableLabel(const QString& text, QWidget* parent = nullptr);
    explicit ClickableLabel(QWidget* parent = nullptr);

signals:
    void pressed();
    void clicked();

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
};

// A text box for IDs and passwords: a length limit and no input method (no composition of
// Japanese text); a password box shows each character as "*".
void setupCodeField(QLineEdit* field, int maxLength);
void setupPasswordField(QLineEdit* field, int maxLength);

// Enter or Return on a focused button of the screen clicks it, as Space does.
void enterClicksFocusedButton(QWidget* screen);

// Shows the label as the dark title band across the top of a setup screen.
void makeTitleBand(QLabel* label);

// The widget takes these keys itself while it has the focus, before the window's shortcuts.
void keepKeys(QWidget* widget, const QList<QKeyCombination>& keys);

// Runs handler whenever a key is released in the widget.
void onKeyUp(QWidget* widget, std::function<void()> handler);

// The user can see the widget: it is shown, and its window is neither minimised nor unexposed
// (the window system unexposes a window it hides). A browser view's page draws nothing while it
// cannot be seen, so nothing may be judged by its picture then.
bool onScreen(const QWidget* widget);

} // namespace widgets
