/*
 * Draws a camera's picture in three stages. First a landscape is laid out in scene degrees
 * (azimuth right, elevation up) and mapped to pixels by the view's pan, tilt and zoom. Then focus
 * blur and brightness are applied to the whole image, and last the caption and state bands are
 * drawn on top. Placement comes from a small number sequence seeded by the camera ID, so each
 * camera's landscape is the same in every run. drawScene makes everything but the clock; frameJpeg
 * copies such a scene, writes the time into its top band and encodes it.
 */
#include "CameraPicture.h"

#include "JpegEncoder.h"

#include <QColor>
#include <QFont>
#include <QFontMetrics>
#include <QLinearGradient>
#include <QPainter>
#include <QString>
#include <QTransform>
#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <ctime>

namespace demo {
namespace {

// The horizontal field of view at zoom 1, in degrees.
constexpr double wideAngle = 60.0;
constexpr QColor bandColour(0, 0, 0, 160);
constexpr QColor captionText(255, 255, 255);

// A stable number from the camera ID, so each camera has its own scene in every run.
uint32_t sceneSeed(const std::string& id) {
    // A byte-by-byte xor-and-multiply over the ID, so the same ID always gives the same seed.
    uint32_t hash = 2166136261u;
    for (const unsigned char c : id) {
        hash = (hash ^ c) * 16777619u;
    }
    return hash;
}

// A small deterministic sequence of numbers for placing the scene's things.
class Dice {
public:
    // The seed is made odd so the state is never zero; a zero state would stay zero under the
    // shifts and xors, and every roll would return low.
    explicit Dice(uint32_t seed) : state_(seed | 1u) {}
    int roll(int low, int high) {
        state_ ^= state_ << 13;
        state_ ^= state_ >> 17;
        state_ ^= state_ << 5;
        // Both ends are included, so roll(8, 22) yields one of 15 values. The scene depends on the
        // order of rolls, so adding or moving a roll changes every camera's landscape.
        return low + static_cast<int>(state_ % static_cast<uint32_t>(high - low + 1));
    }

private:
    uint32_t state_;
};

QFont captionFont(int pixelSize) {
    QFont font(QStringLiteral("Noto Sans CJK JP"));
    font.setPixelSize(std::max(pixelSize, 8));
    return font;
}

int bandHeight(const QImage& picture) {
    // One twelfth of the height, at least 12 pixels: a 480-pixel picture gets 40-pixel bands.
    // drawBands and drawClock share this, so the clock lands in the caption band.
    return std::max(picture.height() / 12, 12);
}

// Maps scene degrees (azimuth right, elevation up) to pixels of the view.
QTransform viewTransform(const CameraView& view, QSize size) {
    // Degrees visible across the width: 60 at zoom 1 and 6 at zoom 10. At width 640 and zoom 2, 30
    // degrees span the picture, so one degree is about 21.3 pixels.
    const double across = wideAngle / view.zoom;
    const double scale = size.width() / across;
    QTransform transform;
    transform.translate(size.width() / 2.0, size.height() / 2.0);
    // The negative vertical scale turns upward elevation into downward pixel rows. The last
    // translate puts the view's pan and tilt at the picture's centre.
    transform.scale(scale, -scale);
    transform.translate(-view.pan, -view.tilt);
    return transform;
}

// Text centred on a scene point, its height given in degrees; drawn upright in pixels.
void sceneText(QPainter& painter, const QTransform& toView, QPointF at, double degrees,
               const QString& text, const QColor& colour) {
    // The translations leave m11 as the pixels per degree, so 3 degrees at 10.67 pixels per degree
    // gives a 32-pixel font. Text below 4 or above 2000 pixels is not drawn.
    const int pixels = static_cast<int>(degrees * toView.m11());
    if (pixels < 4 || pixels > 2000) {
        return;
    }
    painter.save();
    // The text itself is drawn without the view transform, so the negative scale does not flip it;
    // only its anchor point is mapped.
    painter.resetTransform();
    painter.setFont(captionFont(pixels));
    painter.setPen(colour);
    const QPointF centre = toView.map(at);
    const QRectF box(centre.x() - 20 * pixels, centre.y() - pixels, 40 * pixels, 2 * pixels);
    painter.drawText(box, Qt::AlignCenter, text);
    painter.restore();
}

void drawLand(QPainter& painter, Dice& dice) {
    QLinearGradient sky(0, 80, 0, 0);
    sky.setColorAt(0, QColor(60, 110, 190));
    sky.setColorAt(1, QColor(190, 220, 245));
    painter.fillRect(QRectF(-240, 0, 480, 90), sky);
    QLinearGradient ground(0, 0, 0, -90);
    ground.setColorAt(0, QColor(150, 160, 130));
    ground.setColorAt(1, QColor(70, 85, 60));
    painter.fillRect(QRectF(-240, -90, 480, 90), ground);

    // The sun takes the first roll, before any building's, and sits at elevation 42 within 150
    // degrees of bearing 0.
    const int sunAzimuth = dice.roll(-150, 150);
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor(255, 235, 150));
    painter.drawEllipse(QPointF(sunAzimuth, 42), 6, 6);

    // Lines on the ground that run to the horizon and across it, like floor tiles.
    QPen line(QColor(230, 230, 210, 120));
    // A cosmetic pen stays one pixel wide; otherwise its width would be scaled by the pixels per
    // degree.
    line.setCosmetic(true);
    painter.setPen(line);
    for (int azimuth = -240; azimuth <= 240; azimuth += 10) {
        // Each line starts on the horizon and ends 1.6 times as far from bearing 0 at elevation
        // -90, so the lines fan out towards the bottom.
        painter.drawLine(QPointF(azimuth, 0), QPointF(azimuth * 1.6, -90));
    }
    for (const double elevation : {-2.0, -5.0, -10.0, -18.0, -30.0, -50.0}) {
        painter.drawLine(QPointF(-240, elevation), QPointF(240, elevation));
    }
}

void drawBuildings(QPainter& painter, const QTransform& toView, Dice& dice) {
    static constexpr std::array palette = {
        QColor(200, 90, 70),   QColor(230, 180, 80),  QColor(90, 150, 200), QColor(120, 180, 110),
        QColor(170, 120, 190), QColor(220, 220, 210), QColor(80, 100, 120), QColor(210, 130, 160),
    };
    // Buildings start at -235 and keep coming while the next one starts below 225. Each is 8 to 22
    // degrees wide and 6 to 30 high, with a gap of 2 to 12 after it.
    int azimuth = -235;
    char letter = 'A';
    while (azimuth < 225) {
        const int width = dice.roll(8, 22);
        const int height = dice.roll(6, 30);
        const QColor colour = palette[static_cast<size_t>(dice.roll(0, palette.size() - 1))];
        const QRectF front(azimuth, 0, width, height);
        painter.setPen(Qt::NoPen);
        painter.setBrush(colour);
        painter.drawRect(front);
        painter.setBrush(colour.darker(160));
        for (double y = 2; y + 2 < height; y += 4) {
            for (double x = azimuth + 1.5; x + 2.5 < azimuth + width; x += 4) {
                painter.drawRect(QRectF(x, y, 2, 2));
            }
        }
        sceneText(painter, toView, QPointF(azimuth + width / 2.0, height + 2.5), 3.0,
                  QString(QChar(letter)), Qt::white);
        letter = letter == 'Z' ? 'A' : static_cast<char>(letter + 1);
        azimuth += width + dice.roll(2, 12);
    }
}

// Bearings every 30 degrees on the horizon and the camera's name on the ground at bearing 0.
void drawMarks(QPainter& painter, const QTransform& toView, const CameraLabel& label) {
    for (int azimuth = -210; azimuth <= 210; azimuth += 30) {
        sceneText(painter, toView, QPointF(azimuth, -3), 2.2,
                  QString::number(azimuth) + QChar(0x00B0), QColor(255, 255, 200));
    }
    sceneText(painter, toView, QPointF(0, -14), 7.0, QString::fromStdString(label.name),
              QColor(255, 255, 255, 220));
}

QImage drawLandscape(const CameraLabel& label, const CameraView& view, QSize size) {
    QImage scene(size, QImage::Format_RGB32);
    QPainter painter(&scene);
    painter.setRenderHint(QPainter::Antialiasing);
    const QTransform toView = viewTransform(view, size);
    painter.setTransform(toView);
    // A new Dice for each picture replays the same rolls, so the buildings stay in place while the
    // view moves.
    Dice dice(sceneSeed(label.id));
    drawLand(painter, dice);
    drawBuildings(painter, toView, dice);
    drawMarks(painter, toView, label);
    return scene;
}

// An out-of-focus picture: shrunk and blown up again, more the further the focus is off.
void blur(QImage& picture, int focus) {
    // Focus ±2 gives factor 5, so a 640×480 picture is shrunk to 128×96 and scaled back up. The
    // floor of 1 pixel covers pictures smaller than the factor.
    const int factor = 1 + 2 * std::abs(focus);
    const QImage small = picture.scaled(std::max(picture.width() / factor, 1),
                                        std::max(picture.height() / factor, 1),
                                        Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    // The conversion keeps the RGB32 format, because applyBrightness reads and writes each pixel
    // as a 32-bit QRgb.
    picture = small.scaled(picture.size(), Qt::IgnoreAspectRatio, Qt::SmoothTransformation)
                  .convertToFormat(QImage::Format_RGB32);
}

// Brighter steps lift every colour towards white, darker ones scale it towards black.
void applyBrightness(QImage& picture, int brightness) {
    if (brightness == 0) {
        return;
    }
    std::array<uint8_t, 256> table{};
    for (int value = 0; value < 256; ++value) {
        // At +5, black becomes 153 and white stays 255; at -5, every value is scaled by 0.25, so
        // white becomes 63. The clamp keeps any step count inside a byte.
        const double out = brightness > 0 ? value + (255 - value) * 0.12 * brightness
                                          : value * (1 + 0.15 * brightness);
        table[static_cast<size_t>(value)] = static_cast<uint8_t>(std::clamp(out, 0.0, 255.0));
    }
    for (int y = 0; y < picture.height(); ++y) {
        auto* pixel = reinterpret_cast<QRgb*>(picture.scanLine(y));
        for (int x = 0; x < picture.width(); ++x) {
            const QRgb c = pixel[x];
            pixel[x] = qRgb(table[qRed(c)], table[qGreen(c)], table[qBlue(c)]);
        }
    }
}

// Corner marks around the centre: green while the picture is sharp, orange while it is not.
void drawFocusMark(QPainter& painter, QSize size, bool sharp) {
    // For 640×480, the marks sit 60 pixels from the centre each way, with 30-pixel arms pointing
    // back inward, drawn 3 pixels wide.
    const double half = std::min(size.width(), size.height()) / 8.0;
    const QPointF c(size.width() / 2.0, size.height() / 2.0);
    const double arm = half / 2;
    painter.setPen(QPen(sharp ? QColor(80, 230, 80) : QColor(255, 150, 40),
                        std::max(1.0, size.height() / 160.0)));
    for (const int sx : {-1, 1}) {
        for (const int sy : {-1, 1}) {
            const QPointF corner(c.x() + sx * half, c.y() + sy * half);
            painter.drawLine(corner, corner - QPointF(sx * arm, 0));
            painter.drawLine(corner, corner - QPointF(0, sy * arm));
        }
    }
}

QString signedNumber(int value) {
    // A plus sign goes on positive values only; QString::number already writes the minus, and zero
    // stays bare.
    return (value > 0 ? QStringLiteral("+") : QString()) + QString::number(value);
}

QString stateLine(const CameraState& state, bool compact) {
    const QString focus =
        state.autoFocus ? QStringLiteral("AF") : QStringLiteral("MF") + signedNumber(state.focus);
    const QString preset =
        state.lastPreset > 0 ? QString::number(state.lastPreset) : QStringLiteral("-");
    if (compact) {
        // Each arg call fills the lowest-numbered markers still left, so the three calls must keep
        // this order for the zoom to land in %3.
        return QStringLiteral("P%1 T%2 ×%3 %4 明%5 PR%6")
            .arg(signedNumber(state.view.pan), signedNumber(state.view.tilt))
            .arg(state.view.zoom)
            .arg(focus, signedNumber(state.brightness), preset);
    }
    return QStringLiteral("パン%1° チルト%2° ズーム×%3 %4 明るさ%5 プリセット%6")
        .arg(signedNumber(state.view.pan), signedNumber(state.view.tilt))
        .arg(state.view.zoom)
        .arg(focus, signedNumber(state.brightness), preset);
}

void drawBands(QImage& picture, const CameraLabel& label, const CameraState& state) {
    QPainter painter(&picture);
    painter.setRenderHint(QPainter::TextAntialiasing);
    const int band = bandHeight(picture);
    const int width = picture.width();
    const QRect top(0, 0, width, band);
    const QRect bottom(0, picture.height() - band, width, band);
    painter.fillRect(top, bandColour);
    painter.fillRect(bottom, bandColour);
    // The text is three fifths of the band: 24 pixels in a 40-pixel band, with a 13-pixel margin.
    const QFont font = captionFont(band * 3 / 5);
    painter.setFont(font);
    painter.setPen(captionText);
    const int margin = band / 3;
    painter.drawText(top.adjusted(margin, 0, -margin, 0), Qt::AlignLeft | Qt::AlignVCenter,
                     QString::fromStdString(label.name + "  " + label.id));
    QString line = stateLine(state, false);
    // The full line is measured in the band's font and swapped for the compact one when it would
    // run past the margins.
    if (QFontMetrics(font).horizontalAdvance(line) > width - 2 * margin) {
        line = stateLine(state, true);
    }
    painter.drawText(bottom.adjusted(margin, 0, -margin, 0), Qt::AlignLeft | Qt::AlignVCenter,
                     line);
    // The mark shows sharp under the same condition in which drawScene skips the blur.
    drawFocusMark(painter, picture.size(), state.autoFocus || state.focus == 0);
}

} // namespace

QImage CameraPicture::drawScene(const CameraLabel& label, const CameraState& state, QSize size) {
    QImage picture = drawLandscape(label, state.view, size);
    // Blur and brightness come before the bands, so the captions are neither blurred nor
    // recoloured.
    if (!state.autoFocus && state.focus != 0) {
        blur(picture, state.focus);
    }
    applyBrightness(picture, state.brightness);
    drawBands(picture, label, state);
    return picture;
}

void CameraPicture::drawClock(QImage& picture, std::chrono::system_clock::time_point time) {
    const std::time_t seconds = std::chrono::system_clock::to_time_t(time);
    std::tm local{};
    localtime_r(&seconds, &local);
    char text[32];
    std::strftime(text, sizeof text, "%Y/%m/%d %H:%M:%S", &local);

    QPainter painter(&picture);
    painter.setRenderHint(QPainter::TextAntialiasing);
    const int band = bandHeight(picture);
    painter.setFont(captionFont(band * 3 / 5));
    painter.setPen(captionText);
    // Right-aligned with the same band/3 margin drawBands uses, so the clock sits opposite the
    // name and ID.
    painter.drawText(QRect(0, 0, picture.width() - band / 3, band),
                     Qt::AlignRight | Qt::AlignVCenter, QString::fromLatin1(text));
}

std::string CameraPicture::frameJpeg(const QImage& scene,
                                     std::chrono::system_clock::time_point time, int quality) {
    // The clock goes onto a copy, so the scene keeps no clock and can serve the next frame.
    QImage frame = scene.copy();
    drawClock(frame, time);
    return encodeJpeg(frame, quality);
}

} // namespace demo
