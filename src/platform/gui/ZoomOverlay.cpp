/*
 * A child that covers its host and shows the host's latest picture zoomed; it stays hidden at 1×.
 * It filters the host (resize, keys, wheel), the widgets given to watchInput, and itself.
 * handleInput turns the wheel and the +, − and 0 keys into PictureZoom steps, and left drags on
 * the overlay into pans. Every step or reset goes through changed, which shows or hides the
 * overlay, passes the focus and emits zoomChanged only when the factor really moved. paintEvent
 * draws the zoom's visible part of the picture into its letterboxed place.
 */
#include "ZoomOverlay.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QToolButton>
#include <QWheelEvent>
#include <algorithm>

namespace {

// An input field of the picture's page has the keyboard focus in widget: the engine turns the
// input method on for the widget that shows the page while a field of it takes text.
bool typingIn(const QWidget* widget) {
    const QWidget* focused = QApplication::focusWidget();
    return focused && focused->testAttribute(Qt::WA_InputMethodEnabled) &&
           (focused == widget || widget->isAncestorOf(focused));
}

} // namespace

ZoomOverlay::ZoomOverlay(QWidget* host)
    : QWidget(host), m_factorLabel(new QLabel(this)), m_resetButton(new QToolButton(this)) {
    setObjectName(QStringLiteral("picZoom"));
    // paintEvent fills the whole rectangle black first, so nothing behind needs clearing.
    setAttribute(Qt::WA_OpaquePaintEvent);
    setFocusPolicy(Qt::ClickFocus);
    setCursor(Qt::OpenHandCursor);
    m_factorLabel->setObjectName(QStringLiteral("lblZoom"));
    m_factorLabel->setStyleSheet(QStringLiteral(
        "background: rgba(0, 0, 0, 150); color: white; padding: 1px 5px; border-radius: 3px;"));
    m_resetButton->setObjectName(QStringLiteral("cmdZoomReset"));
    m_resetButton->setText(QStringLiteral("等倍"));
    m_resetButton->setStyleSheet(
        QStringLiteral("background: white; color: #1f3d66; padding: 1px 6px;"
                       " border: 1px solid #1f3d66; border-radius: 3px;"));
    // Clicking the button does not take the focus, so the keys stay where they were.
    m_resetButton->setFocusPolicy(Qt::NoFocus);
    m_resetButton->setCursor(Qt::ArrowCursor);
    auto* corner = new QHBoxLayout;
    corner->setContentsMargins(6, 6, 6, 6);
    corner->addWidget(m_factorLabel);
    corner->addWidget(m_resetButton);
    corner->addStretch();
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addLayout(corner);
    layout->addStretch();
    connect(m_resetButton, &QToolButton::clicked, this, &ZoomOverlay::reset);
    // Covers the host from the start; the host's Resize events keep it that way.
    setGeometry(host->rect());
    host->installEventFilter(this);
    // Filtering itself sends its own wheel, key and mouse events through handleInput with widget
    // == this.
    installEventFilter(this);
    // Starts hidden, matching a factor of 1.
    hide();
}

void ZoomOverlay::setPicture(const QImage& picture) {
    m_picture = picture;
    // A hidden overlay is not repainted; the show() in changed paints the newest picture.
    if (isVisible()) {
        update();
    }
}

void ZoomOverlay::watchInput(QWidget* widget) {
    widget->installEventFilter(this);
}

void ZoomOverlay::stepAt(QPointF at, double steps) {
    const double before = m_zoom.factor();
    m_zoom.stepAt(at, steps);
    changed(before);
}

void ZoomOverlay::reset() {
    const double before = m_zoom.factor();
    m_zoom.reset();
    changed(before);
}

void ZoomOverlay::changed(double before) {
    const bool hadFocus = hasFocus();
    // Any step or reset ends a drag in progress.
    m_dragging = false;
    if (m_zoom.zoomed()) {
        m_factorLabel->setText(m_zoom.label());
        if (isHidden()) {
            show();
            raise(); // after show: a window of its own goes above the host's windows only then
        }
        update();
    } else if (!isHidden()) {
        hide();
        if (hadFocus) {
            parentWidget()->setFocus(); // the keys go on to the host's picture
        }
    }
    // Compared with the factor before, so a step already clamped at ×1 or ×8 emits nothing.
    if (m_zoom.factor() != before) {
        emit zoomChanged(m_zoom.factor());
    }
}

QRectF ZoomOverlay::picturePlace() const {
    const QSizeF area = size();
    if (m_picture.isNull()) {
        return QRectF(QPointF(0, 0), area);
    }
    // For example, a 1600×900 picture in an 800×600 overlay fits as 800×450, placed (600 − 450) /
    // 2 = 75 pixels down.
    const QSizeF fitted = QSizeF(m_picture.size()).scaled(area, Qt::KeepAspectRatio);
    return {QPointF((area.width() - fitted.width()) / 2, (area.height() - fitted.height()) / 2),
            fitted};
}

QPointF ZoomOverlay::fractionAt(QWidget* widget, QPointF pos) const {
    // Positions from other widgets are mapped through global coordinates into the overlay's own.
    const QPointF here = widget == this ? pos : mapFromGlobal(widget->mapToGlobal(pos));
    const QRectF place = picturePlace();
    // Clamped, so a wheel over the black bars zooms around the nearest edge of the picture.
    return {std::clamp((here.x() - place.x()) / place.width(), 0.0, 1.0),
            std::clamp((here.y() - place.y()) / place.height(), 0.0, 1.0)};
}

bool ZoomOverlay::eventFilter(QObject* watched, QEvent* event) {
    if (watched == parentWidget()) {
        if (event->type() == QEvent::Resize) {
            setGeometry(parentWidget()->rect()); // full screen and back: the zoom holds
        }
        // Of the host's own events, only keys and the wheel go on to handleInput; its mouse events
        // and everything else stay the host's.
        if (event->type() != QEvent::KeyPress && event->type() != QEvent::Wheel) {
            return false;
        }
    }
    auto* widget = qobject_cast<QWidget*>(watched);
    return widget && handleInput(widget, event);
}

bool ZoomOverlay::handleInput(QWidget* widget, QEvent* event) {
    // Only at ×1: once zoomed, the wheel and keys zoom even while a field has the focus.
    if (widget != this && !m_zoom.zoomed() && typingIn(widget)) {
        return false; // the wheel and the keys are the field's
    }
    switch (event->type()) {
    case QEvent::Wheel: {
        auto* wheel = static_cast<QWheelEvent*>(event);
        const int notches = wheel->angleDelta().y();
        if (notches == 0) {
            return false;
        }
        // A usual wheel notch reports 120, one step of ×1.25. A finer delta of 60 gives half a
        // step, about ×1.118.
        stepAt(fractionAt(widget, wheel->position()), notches / 120.0);
        if (widget == this || m_zoom.zoomed()) {
            setFocus();
        }
        return true;
    }
    case QEvent::KeyPress: {
        const int key = static_cast<QKeyEvent*>(event)->key();
        // Key_Equal zooms in as well as Key_Plus.
        if (key == Qt::Key_Plus || key == Qt::Key_Equal) {
            stepAt({0.5, 0.5}, 1);
        } else if (key == Qt::Key_Minus) {
            stepAt({0.5, 0.5}, -1);
        } else if (key == Qt::Key_0) {
            reset();
        } else {
            return false;
        }
        // The overlay takes the focus only while zoomed and only from the widget that had it, so
        // the following keys come to it directly.
        if (m_zoom.zoomed() && widget->hasFocus()) {
            setFocus();
        }
        return true;
    }
    default:
        break;
    }
    // The mouse moves the picture only on the overlay itself, that is while zoomed.
    if (widget != this) {
        return false;
    }
    switch (event->type()) {
    case QEvent::MouseButtonPress: {
        auto* mouse = static_cast<QMouseEvent*>(event);
        if (mouse->button() != Qt::LeftButton) {
            return false;
        }
        m_dragging = true;
        // Drag positions are in the overlay's pixels; MouseMove turns each difference into a
        // fraction of the picture's place.
        m_dragFrom = mouse->position();
        setCursor(Qt::ClosedHandCursor);
        return true;
    }
    case QEvent::MouseMove: {
        auto* mouse = static_cast<QMouseEvent*>(event);
        if (!m_dragging) {
            return false;
        }
        const QRectF place = picturePlace();
        const QPointF moved = mouse->position() - m_dragFrom;
        m_dragFrom = mouse->position();
        // For example, dragging 40 pixels right over an 800-pixel-wide place is a delta of 0.05;
        // at ×2 the centre moves 0.025 to the left.
        m_zoom.panBy({moved.x() / place.width(), moved.y() / place.height()});
        update();
        return true;
    }
    case QEvent::MouseButtonRelease:
        if (static_cast<QMouseEvent*>(event)->button() != Qt::LeftButton || !m_dragging) {
            return false;
        }
        m_dragging = false;
        setCursor(Qt::OpenHandCursor);
        return true;
    case QEvent::MouseButtonDblClick:
        // With m_doubleClickResets set, a left double click goes back to ×1 and is consumed.
        if (m_doubleClickResets && static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton) {
            reset();
            return true;
        }
        event->ignore(); // to the host, as a double click on its picture
        return false;
    default:
        return false;
    }
}

void ZoomOverlay::paintEvent(QPaintEvent* /*event*/) {
    QPainter painter(this);
    painter.fillRect(rect(), Qt::black);
    if (m_picture.isNull()) {
        return;
    }
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    // Only the visible part, in the picture's own pixels, is scaled into the fitted place.
    painter.drawImage(picturePlace(), m_picture, m_zoom.visiblePart(m_picture.size()));
}
