#pragma once

#include <QByteArray>
#include <QList>
#include <optional>

// Takes the pictures out of a multipart/x-mixed-replace body as it arrives, part by part, as
// sent (never decoded). A part with a Content-Length header is taken by its length, one
// without it up to the next delimiter line; a part that is not a JPEG picture is passed over.
class MjpegParser {
public:
    // A part larger than this, or a part's headers longer than kMaxHeaderSize, mean the body is
    // not a picture stream.
    static constexpr qsizetype kMaxPartSize = 8 * 1024 * 1024;
    static constexpr qsizetype kMaxHeaderSize = 16 * 1024;

    // The boundary of a multipart content type ("multipart/x-mixed-replace; boundary=..."),
    // without quotes; nothing for any other content type.
    static std::optional<QByteArray> boundaryOf(const QByteArray& contentType);

    explicit MjpegParser(const QByteArray& boundary);

    // Adds bytes of the body; returns the pictures they complete, oldest first.
    QList<QByteArray> feed(const QByteArray& data);
    // The body broke a limit; nothing more is taken from it.
    bool failed() const { return failed_; }

private:
    enum class State { Delimiter, Headers, Body };

    // Where the next delimiter line at or after from begins (the boundary after nothing but
    // dashes at the start of a line), or -1.
    qsizetype delimiterLine(qsizetype from) const;
    // Handles what the buffer holds in the current state; false when it needs more bytes.
    bool step(QList<QByteArray>& pictures);
    bool seekDelimiter();
    bool readHeaderLine();
    bool readBody(QList<QByteArray>& pictures);

    QByteArray boundary_;
    QByteArray buffer_;
    State state_ = State::Delimiter;
    qsizetype contentLength_ = -1;
    qsizetype headerSize_ = 0;
    qsizetype searchFrom_ = 0;
    bool failed_ = false;
};
