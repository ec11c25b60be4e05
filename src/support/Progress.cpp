/*
 * Makes a progress bar coloured by a style sheet. Colours start from the palette's Highlight and
 * Base. Every colour change rebuilds the whole sheet from the stored style and colours. The free
 * Progress* functions forward to the bar with no null check, so each caller must pass a live bar
 * from ProgressCreate.
 */
#include "Progress.h"

ProgressBar::ProgressBar(ProgressStyle style, QWidget* parent)
    : QProgressBar(parent), style_(style), barColor_(palette().color(QPalette::Highlight)),
      backColor_(palette().color(QPalette::Base)) {
    setTextVisible(false);
    applyLook();
}

void ProgressBar::setBarColor(const QColor& color) {
    barColor_ = color;
    applyLook();
}

void ProgressBar::setBackColor(const QColor& color) {
    backColor_ = color;
    applyLook();
}

void ProgressBar::applyLook() {
    // Blocks gives each chunk a width of 8 px and a 2 px gap; Smooth leaves the chunk width unset,
    // so the fill is continuous.
    const QString blocks = style_ == ProgressStyle::Blocks
                               ? QStringLiteral("width: 8px; margin-right: 2px;")
                               : QString();
    // Colour names are #rrggbb, so any alpha in a given colour is dropped.
    setStyleSheet(QStringLiteral("QProgressBar { border: none; background-color: %1; }"
                                 " QProgressBar::chunk { background-color: %2; %3 }")
                      .arg(backColor_.name(), barColor_.name(), blocks));
}

ProgressBar* ProgressCreate(ProgressStyle style, int x, int y, int width, int height,
                            QWidget* parent) {
    auto* bar = new ProgressBar(style, parent);
    // Geometry is in pixels relative to parent.
    bar->setGeometry(x, y, width, height);
    // A new bar stands at the start of its range, not in QProgressBar's "reset" state.
    bar->setValue(bar->minimum());
    bar->show();
    return bar;
}

void ProgressSetRange(ProgressBar* bar, qint32 minimum, qint32 maximum) {
    // QProgressBar makes the minimum the only legal value when maximum is below minimum.
    bar->setRange(minimum, maximum);
}

void ProgressSetBarColor(ProgressBar* bar, const QColor& color) {
    bar->setBarColor(color);
}

void ProgressSetBackColor(ProgressBar* bar, const QColor& color) {
    bar->setBackColor(color);
}

void ProgressSetPos(ProgressBar* bar, qint32 position) {
    // QProgressBar ignores a position outside the current range, leaving the bar where it was.
    bar->setValue(position);
}

qint32 ProgressGetPos(const ProgressBar* bar) {
    return bar->value();
}
