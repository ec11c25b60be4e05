#pragma once

#include <QColor>
#include <QProgressBar>

// Progress bar procedures: a bar drawn in two plain colours, filled continuously or in blocks,
// placed as a visible child of a host widget. The bar itself is the handle.

enum class ProgressStyle { Blocks, Smooth };

class ProgressBar : public QProgressBar {
public:
    ProgressBar(ProgressStyle style, QWidget* parent);

    void setBarColor(const QColor& color);
    void setBackColor(const QColor& color);

private:
    // A style sheet, because the native styles ignore palette colours for progress bars.
    void applyLook();

    ProgressStyle style_;
    QColor barColor_;
    QColor backColor_;
};

// A bar at x, y with the given size in pixels, inside parent, showing the range 0 to 100 at 0.
ProgressBar* ProgressCreate(ProgressStyle style, int x, int y, int width, int height,
                            QWidget* parent);
void ProgressSetRange(ProgressBar* bar, qint32 minimum, qint32 maximum);
void ProgressSetBarColor(ProgressBar* bar, const QColor& color);
void ProgressSetBackColor(ProgressBar* bar, const QColor& color);
void ProgressSetPos(ProgressBar* bar, qint32 position);
qint32 ProgressGetPos(const ProgressBar* bar);
