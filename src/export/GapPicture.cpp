/*
 * Draws the picture for a stretch without video: a grey frame with a bold heading above the middle
 * and the stretch's times below it, saved as a JPEG so that the muxer can copy it like a recorded
 * picture.
 */
#include "GapPicture.h"

#include <QBuffer>
#include <QFont>
#include <QImage>
#include <QPainter>

namespace videoexport {

namespace {

constexpr int kJpegQuality = 85;

// "2026/11/30 09:47 - 09:49", with the end's date as well when it is another day.
QString stretchText(const QDateTime& from, const QDateTime& to) {
    const QString day = QStringLiteral("yyyy/MM/dd ");
    const QString time = QStringLiteral("hh:mm");
    return from.toString(day + time) + QStringLiteral(" - ") +
           to.toString(from.date() == to.date() ? time : day + time);
}

} // namespace

QByteArray gapPicture(QSize size, const QDateTime& from, const QDateTime& to) {
    QImage picture(size, QImage::Format_RGB32);
    picture.fill(QColor(64, 64, 64));
    {
        QPainter painter(&picture);
        painter.setPen(Qt::white);
        QFont font = painter.font();
        // Text scales with height: at 240 pixels high, the heading is 40 px and the times 17 px,
        // with floors of 12 and 10 for small pictures.
        font.setPixelSize(std::max(12, size.height() / 6));
        font.setBold(true);
        painter.setFont(font);
        const QRect upper(0, 0, size.width(), size.height() / 2);
        painter.drawText(upper, Qt::AlignHCenter | Qt::AlignBottom, QStringLiteral("録画なし"));
        font.setPixelSize(std::max(10, size.height() / 14));
        font.setBold(false);
        painter.setFont(font);
        // The lower box starts a twentieth of the height below the middle, 12 px at 240, which
        // keeps the two lines apart.
        const QRect lower(0, size.height() / 2 + size.height() / 20, size.width(),
                          size.height() / 2);
        painter.drawText(lower, Qt::AlignHCenter | Qt::AlignTop, stretchText(from, to));
    }
    QByteArray jpeg;
    QBuffer buffer(&jpeg);
    buffer.open(QIODevice::WriteOnly);
    picture.save(&buffer, "JPG", kJpegQuality);
    return jpeg;
}

} // namespace videoexport
