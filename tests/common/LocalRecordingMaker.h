#pragma once

#include "lrec/RecordingFolder.h"

#include <QBuffer>
#include <QDateTime>
#include <QImage>
#include <QList>
#include <gtest/gtest.h>
#include <utility>

namespace testsupport {

// A small JPEG picture of one colour.
inline QByteArray jpegPicture(int shade, QSize size = {64, 48}) {
    QImage image(size, QImage::Format_RGB32);
    image.fill(QColor(shade % 256, 80, 160));
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "JPG");
    return bytes;
}

// A gap of a made recording: after picture `after`, `seconds` without pictures.
struct MadeGap {
    int after;
    int seconds;
};

// A finished local recording below base, written by the recorder's own folder code: pictures
// numbered JPEG files of one picture at rate a second from start, with the gaps given. Returns
// its folder.
inline QString makeLocalRecording(const QString& base, const QDateTime& start, int rate,
                                  int pictures, const QList<MadeGap>& gaps = {},
                                  QSize pictureSize = {64, 48}) {
    ErrorInfo error;
    auto folder = RecordingFolder::make(base, QStringLiteral("C001"), start, error);
    EXPECT_TRUE(folder) << error.description.toStdString();
    if (!folder) {
        return {};
    }
    const QByteArray jpeg = jpegPicture(7, pictureSize);
    for (int n = 1; n <= pictures; ++n) {
        EXPECT_FALSE(folder->addPicture(jpeg));
    }
    RecordingIndex index;
    index.cameraId = QStringLiteral("C001");
    index.picturesPerSecond = rate;
    index.start = start;
    index.ending = QStringLiteral("time");
    // Each gap moves the pictures after it on by its seconds.
    qint64 shiftMs = 0;
    for (const MadeGap& gap : gaps) {
        const QDateTime last = start.addMSecs(shiftMs + qint64(gap.after - 1) * 1000 / rate);
        shiftMs += qint64(gap.seconds) * 1000;
        index.gaps << RecordingGap{gap.after, last,
                                   start.addMSecs(shiftMs + qint64(gap.after) * 1000 / rate)};
    }
    index.end = start.addMSecs(shiftMs + qint64(pictures) * 1000 / rate);
    EXPECT_FALSE(folder->writeIndex(index));
    return folder->path();
}

} // namespace testsupport
