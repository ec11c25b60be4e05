#pragma once

#include <QLabel>
#include <QLineEdit>
#include <QRect>
#include <functional>
#include <utility>

// Small widget behaviours the screens share.
namespace widgets {

// Creates a control of a screen at its place, named so that it can be found by that name:
// W is built from args followed by the parent (QLabel(text, parent), QLineEdit(parent), ...).
template <typename W, typename... Args>
W* create(QWidget* parent, const QString& name, const QRect& geometry, Args&&... args) {
    auto* control = new W(std::forward<Args>(args)..., parent);
    control->setObjectName(name);
    control->setGeometry(geometry);
    return control;
}

// A label that acts as a command when clicked.
class ClickableLabel : public QLabel {
    Q_OBJECT

public:
    explicit ClickableLabel(const QString& text, QWidget* parent = nullptr);

signals:
    void clicked();

protected:
    void mouseReleaseEvent(QMouseEvent* event) override;
};

// A text box for IDs and passwords: a length limit and no input method (no composition of
// Japanese text); a password box shows each character as "*".
void setupCodeField(QLineEdit* field, int maxLength);
void setupPasswordField(QLineEdit* field, int maxLength);

// Enter or Return on a focused button of the screen clicks it, as Space does.
void enterClicksFocusedButton(QWidget* screen);

// Runs handler whenever a key is released in the widget.
void onKeyUp(QWidget* widget, std::function<void()> handler);

} // namespace widgets
