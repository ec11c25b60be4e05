/*
 * Implements the shared widget behaviours as event filters and style tweaks. Each helper installs
 * a filter object parented to the widget or screen it serves, so the filter lives as long as that
 * widget. Each filter reacts to one kind of event. ClickableLabel turns mouse presses and releases
 * into its signals, and every password field shares one proxy style owned by the application.
 */
#include "Widgets.h"

#include <QCoreApplication>
#include <QEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPointer>
#include <QProxyStyle>
#include <QPushButton>
#include <QWindow>

namespace widgets {

namespace {

class StarPasswordStyle : public QProxyStyle {
public:
    int styleHint(StyleHint hint, const QStyleOption* option, const QWidget* widget,
                  QStyleHintReturn* returnData) const override {
        if (hint == SH_LineEdit_PasswordCharacter) {
            // Replaces the platform's password bullet with '*'; every other hint comes from the
            // underlying style.
            return '*';
        }
        return QProxyStyle::styleHint(hint, option, widget, returnData);
    }
};

class KeyUpFilter : public QObject {
public:
    KeyUpFilter(QObject* parent, std::function<void()> handler)
        : QObject(parent), m_handler(std::move(handler)) {}

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::KeyRelease) {
            // The event is not consumed: the handler runs and the release still reaches the
            // widget.
            m_handler();
        }
        return QObject::eventFilter(watched, event);
    }

private:
    std::function<void()> m_handler;
};

class EnterClicks : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::KeyPress) {
            const int key = static_cast<QKeyEvent*>(event)->key();
            if (key == Qt::Key_Return || key == Qt::Key_Enter) {
                // Installed only on QPushButtons by enterClicksFocusedButton, so the cast holds.
                // Returning true keeps Enter from going any further.
                static_cast<QAbstractButton*>(watched)->click();
                return true;
            }
        }
        return QObject::eventFilter(watched, event);
    }
};

} // namespace

ClickableLabel::ClickableLabel(const QString& text, QWidget* parent) : QLabel(text, parent) {
    setCursor(Qt::PointingHandCursor);
}

ClickableLabel::ClickableLabel(QWidget* parent) : ClickableLabel(QString(), parent) {}

void ClickableLabel::mousePressEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton) {
        // A handler of pressed may delete the label. The guarded pointer then becomes null and the
        // base handler is skipped, so it never runs on a deleted object.
        const QPointer<ClickableLabel> alive(this);
        emit pressed();
        if (!alive) {
            return; // the handler took the label away
        }
    }
    QLabel::mousePressEvent(event);
}

void ClickableLabel::mouseReleaseEvent(QMouseEvent* event) {
    // Clicked only when released inside the label, so pressing, dragging off and releasing cancels
    // the click.
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint())) {
        const QPointer<ClickableLabel> alive(this);
        emit clicked();
        if (!alive) {
            return;
        }
    }
    QLabel::mouseReleaseEvent(event);
}

namespace {

// Takes the keys of a shortcut for the widget it watches (ShortcutOverride accepted).
class KeepKeys : public QObject {
public:
    KeepKeys(const QList<QKeyCombination>& keys, QObject* parent) : QObject(parent), m_keys(keys) {}

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::ShortcutOverride &&
            m_keys.contains(static_cast<QKeyEvent*>(event)->keyCombination())) {
            // Accepting ShortcutOverride makes the key arrive at the widget as an ordinary
            // KeyPress instead of triggering the window's shortcut.
            event->accept();
            return true;
        }
        return QObject::eventFilter(watched, event);
    }

private:
    const QList<QKeyCombination> m_keys;
};

} // namespace

void keepKeys(QWidget* widget, const QList<QKeyCombination>& keys) {
    widget->installEventFilter(new KeepKeys(keys, widget));
}

void setupCodeField(QLineEdit* field, int maxLength) {
    field->setMaxLength(maxLength);
    // With the input method off, keys arrive as plain characters and never start a composition.
    field->setAttribute(Qt::WA_InputMethodEnabled, false);
    field->setInputMethodHints(Qt::ImhLatinOnly | Qt::ImhNoPredictiveText);
}

void setupPasswordField(QLineEdit* field, int maxLength) {
    // One style for every password box, owned by the application.
    static auto* style = [] {
        auto* created = new StarPasswordStyle;
        created->setParent(QCoreApplication::instance());
        return created;
    }();
    setupCodeField(field, maxLength);
    field->setEchoMode(QLineEdit::Password);
    field->setStyle(style);
}

void enterClicksFocusedButton(QWidget* screen) {
    // One filter, parented to the screen, serves every button found now; buttons added later do
    // not get it.
    auto* filter = new EnterClicks(screen);
    for (QPushButton* button : screen->findChildren<QPushButton*>()) {
        // Auto-default off, so Enter is not taken by a default button instead of reaching the
        // focused one through the filter.
        button->setAutoDefault(false);
        button->installEventFilter(filter);
    }
}

void makeTitleBand(QLabel* label) {
    label->setStyleSheet(QStringLiteral("background: #1f3d66; color: white; padding-left: 16px;"));
    QFont font = label->font();
    font.setPointSize(13);
    font.setBold(true);
    label->setFont(font);
}

void onKeyUp(QWidget* widget, std::function<void()> handler) {
    widget->installEventFilter(new KeyUpFilter(widget, std::move(handler)));
}

bool onScreen(const QWidget* widget) {
    const QWidget* window = widget->window();
    const QWindow* handle = window->windowHandle();
    // A null handle means the window has no native window yet, which counts as not on screen.
    return widget->isVisible() && !window->isMinimized() && handle && handle->isExposed();
}

} // namespace widgets
