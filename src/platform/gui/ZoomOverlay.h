#pragma once

#include "PictureZoom.h"

#include <QImage>
#include <QPointF>
#include <QWidget>

class QLabel;
class QToolButton;

// The digital zoom of a picture widget: laid over its host (and as large), shown only while the
// picture is zoomed, it paints the zoomed part of the host's picture, which its owner hands it
// (setPicture). The wheel zooms around the pointer, a drag moves the zoomed picture, "+"/"-" zoom
// around the centre and "0" returns to 1x, as does its button "等倍" (and a double click when
// asked). A small label shows the factor. Widgets watched with watchInput zoom it too: the
// host's own picture takes the wheel and the keys while the picture is at 1x. Nothing of it
// reaches the source of the picture.
class ZoomOverlay : public QWidget {
    Q_OBJECT

public:
    explicit ZoomOverlay(QWidget* host);

    const PictureZoom& zoom() const { return m_zoom; }
    // What the host shows now, of which the overlay paints the zoomed part.
    void setPicture(const QImage& picture);
    const QImage& picture() const { return m_picture; }
    // Wheel and keys on widget zoom the picture.
    void watchInput(QWidget* widget);
    // A double click returns the picture to 1x (otherwise it passes to the host).
    void setDoubleClickResets(bool resets) { m_doubleClickResets = resets; }

    // The zoom by steps of PictureZoom::kStep around at (fractions of the picture's place).
    void stepAt(QPointF at, double steps);
    void reset();

    // Where the picture lies in the overlay: as large as fits, its shape kept.
    QRectF picturePlace() const;

signals:
    // The factor changed (1.0: back to the host's own picture).
    void zoomChanged(double factor);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    // Handles a zooming event that came to widget; true when it is used.
    bool handleInput(QWidget* widget, QEvent* event);
    QPointF fractionAt(QWidget* widget, QPointF pos) const;
    void changed(double before);

    PictureZoom m_zoom;
    QImage m_picture;
    QLabel* m_factorLabel;
    QToolButton* m_resetButton;
    bool m_doubleClickResets = false;
    bool m_dragging = false;
    QPointF m_dragFrom;
};
