/*
 * Keeps the zoom as a factor and a centre in picture fractions. zoomAt and panBy both end in
 * clampCentre, so the visible square never leaves 0..1. stepAt goes through zoomAt, and
 * visiblePart turns the state into the rectangle to draw.
 */
#include "PictureZoom.h"

#include <algorithm>
#include <cmath>

void PictureZoom::zoomAt(QPointF at, double factor) {
    factor = std::clamp(factor, kMinFactor, kMaxFactor);
    // The picture point under at stays under at.
    const QPointF offset = at - QPointF(0.5, 0.5);
    // For example, at ×1 with centre 0.5 and at.x = 1: offset 0.5, held 1.0. At ×2 the centre
    // becomes 1.0 − 0.25 = 0.75, so view x 1 still shows picture x 1.
    const QPointF held = m_centre + offset / m_factor;
    m_factor = factor;
    m_centre = held - offset / m_factor;
    clampCentre();
}

void PictureZoom::stepAt(QPointF at, double steps) {
    double factor = m_factor * std::pow(kStep, steps);
    // Close to 1x or 8x counts as there, so that a few steps always reach the ends exactly.
    if (std::abs(factor - kMinFactor) < 0.01) {
        factor = kMinFactor;
    }
    if (std::abs(factor - kMaxFactor) < 0.01) {
        factor = kMaxFactor;
    }
    zoomAt(at, factor);
}

void PictureZoom::panBy(QPointF delta) {
    // Divided by the factor: at ×2, a drag across the whole view (delta 1) moves the centre by
    // 0.5.
    m_centre -= delta / m_factor;
    clampCentre();
}

void PictureZoom::reset() {
    m_factor = kMinFactor;
    m_centre = {0.5, 0.5};
}

QRectF PictureZoom::visiblePart() const {
    const double side = 1.0 / m_factor;
    return {m_centre.x() - side / 2, m_centre.y() - side / 2, side, side};
}

QRectF PictureZoom::visiblePart(QSizeF size) const {
    const QRectF part = visiblePart();
    return {part.x() * size.width(), part.y() * size.height(), part.width() * size.width(),
            part.height() * size.height()};
}

QString PictureZoom::label() const {
    return QStringLiteral("×") + QString::number(m_factor, 'f', 1);
}

void PictureZoom::clampCentre() {
    // At ×4, half is 0.125, so the centre stays within 0.125..0.875; at ×1 it is held at 0.5.
    const double half = 0.5 / m_factor;
    m_centre.setX(std::clamp(m_centre.x(), half, 1.0 - half));
    m_centre.setY(std::clamp(m_centre.y(), half, 1.0 - half));
}
