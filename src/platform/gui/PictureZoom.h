#pragma once

#include <QPointF>
#include <QRectF>
#include <QSizeF>
#include <QString>

// A digital zoom of a picture: a factor from 1 to kMaxFactor and the point of the picture at the
// centre of the view, in fractions of the picture (0..1), kept so that the view never shows
// anything beyond the picture's edges. Positions in the view are given in fractions too, so the
// zoom holds when the view changes size (full screen).
class PictureZoom {
public:
    static constexpr double kMinFactor = 1.0;
    static constexpr double kMaxFactor = 8.0;
    // One step of the wheel or of a key.
    static constexpr double kStep = 1.25;

    double factor() const { return m_factor; }
    QPointF centre() const { return m_centre; }
    bool zoomed() const { return m_factor > kMinFactor; }

    // Sets the factor (clamped), keeping the point of the picture under at (fractions of the
    // view) where it is.
    void zoomAt(QPointF at, double factor);
    // Multiplies the factor by kStep to the power steps, around at.
    void stepAt(QPointF at, double steps);
    // Moves the picture by delta (fractions of the view): a drag to the right shows more of the
    // picture's left.
    void panBy(QPointF delta);
    void reset();

    // The part of the picture shown, in fractions of the picture.
    QRectF visiblePart() const;
    // The part of a picture of size shown, in its pixels.
    QRectF visiblePart(QSizeF size) const;
    // "×2.5": the factor as the screens show it.
    QString label() const;

private:
    void clampCentre();

    double m_factor = kMinFactor;
    QPointF m_centre{0.5, 0.5};
};
