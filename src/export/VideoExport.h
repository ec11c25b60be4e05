#pragma once

#include <QByteArray>
#include <QDateTime>
#include <QList>
#include <QSize>
#include <QString>
#include <memory>
#include <optional>

struct AVFormatContext;

// Copies JPEG pictures into one MP4 or MKV file without decoding them: the pictures of one-minute
// MJPEG AVI files or single JPEG files become the packets of one MJPEG video stream, each at the
// time it was taken, counted from the start of the export. A stretch without pictures stays a
// stretch of time without pictures.
namespace videoexport {

enum class Container { Mp4, Mkv };

// ".mp4" or ".mkv"
QString suffixOf(Container container);

// One piece of an export, in time order.
struct Piece {
    enum class Kind {
        Avi,     // a one-minute MJPEG AVI file: a local path, or bytes fetched from url
        Jpeg,    // one JPEG picture file
        Missing, // a minute the recording has no video for
    };
    Kind kind = Kind::Missing;
    QString path;    // a local file
    QString url;     // an AVI file on the recording server, fetched before it is copied
    qint64 atMs = 0; // where the piece begins, from the start of the export
};

// What to write: the pieces and the file's own description.
struct Plan {
    QString cameraName;
    QDateTime start; // the time of the export's first moment
    QList<Piece> pieces;
    qint64 pictureMs = 1000;   // how long one JPEG picture shows
    qint64 estimatedBytes = 0; // what the file will take, about
    int missingMinutes = 0;    // the minutes without video in the stretch
};

// The stream copy itself: open, add pieces in time order, finish. Not thread-bound, but one
// thread at a time.
class Muxer {
public:
    ~Muxer();
    Muxer(const Muxer&) = delete;
    Muxer& operator=(const Muxer&) = delete;

    // Starts the file at path (replaced when it exists) with the camera's name as its title and
    // start as its creation time. The stream's shape comes from the first piece added.
    static std::unique_ptr<Muxer> open(const QString& path, Container container,
                                       const QString& title, const QDateTime& start,
                                       QString& error);

    // Copies every picture of an AVI file given as its bytes, shifted by atMs.
    bool addAvi(const QByteArray& bytes, qint64 atMs, QString& error);
    // The same for a local AVI file.
    bool addAviFile(const QString& path, qint64 atMs, QString& error);
    // Copies one JPEG picture shown at atMs for durationMs.
    bool addJpeg(const QByteArray& jpeg, qint64 atMs, qint64 durationMs, QString& error);
    // Writes the file's end and closes it. A file without a single picture is an error.
    bool finish(QString& error);

    int frames() const { return frames_; }
    // The pictures' width and height, taken from the first piece added; empty before it.
    QSize pictureSize() const;
    // The bytes written into the file so far.
    qint64 bytesWritten() const;

private:
    struct State;
    explicit Muxer(std::unique_ptr<State> state);
    bool addAviFrom(AVFormatContext* input, qint64 atMs, QString& error);

    std::unique_ptr<State> state_;
    int frames_ = 0;
};

// What a file written by the muxer holds, read back: for checks and tests.
struct FileFacts {
    QString format; // the container's short names, as libavformat gives them
    QString codec;  // the video stream's codec name
    QString tag;    // its four-character code, empty when it has none
    int frames = 0; // packets of the video stream
    qint64 durationMs = 0;
    QList<qint64> packetMs; // each packet's time, in order
    QString title;
    QString creationTime;
};
// Reads a file, or one an http address gives, back; nothing, with the reason, when it cannot.
std::optional<FileFacts> readFacts(const QString& path, QString& error);

} // namespace videoexport
