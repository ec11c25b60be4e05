/*
 * Splits a multipart picture stream into JPEG parts with three states. Delimiter skips to the next
 * boundary line, Headers reads a part's header lines and notes any Content-Length, and Body takes
 * the part by that length or up to the next delimiter line before returning to Delimiter. feed
 * appends the arrived bytes to buffer_ and steps until more are needed, so one call can yield
 * several pictures or none. Once a limit is broken, failed_ stays set and later feeds return
 * nothing.
 */
#include "MjpegParser.h"

#include <algorithm>

namespace {

bool isJpeg(const QByteArray& part) {
    // These are the two bytes every JPEG file begins with.
    return part.startsWith("\xFF\xD8");
}

} // namespace

std::optional<QByteArray> MjpegParser::boundaryOf(const QByteArray& contentType) {
    const QList<QByteArray> items = contentType.split(';');
    // Example: "multipart/x-mixed-replace; boundary=\"frame\"" gives frame. The media type is
    // compared case-insensitively, and an empty boundary gives nothing.
    if (!items.first().trimmed().toLower().startsWith("multipart/")) {
        return std::nullopt;
    }
    for (const QByteArray& item : items.mid(1)) {
        const QByteArray parameter = item.trimmed();
        if (parameter.toLower().startsWith("boundary=")) {
            QByteArray value = parameter.mid(9).trimmed();
            if (value.size() >= 2 && value.startsWith('"') && value.endsWith('"')) {
                value = value.mid(1, value.size() - 2);
            }
            if (!value.isEmpty()) {
                return value;
            }
        }
    }
    return std::nullopt;
}

MjpegParser::MjpegParser(const QByteArray& boundary) : boundary_(boundary) {}

QList<QByteArray> MjpegParser::feed(const QByteArray& data) {
    QList<QByteArray> pictures;
    if (failed_) {
        return pictures;
    }
    buffer_.append(data);
    while (!failed_ && step(pictures)) {
    }
    return pictures;
}

bool MjpegParser::step(QList<QByteArray>& pictures) {
    switch (state_) {
    case State::Delimiter:
        return seekDelimiter();
    case State::Headers:
        return readHeaderLine();
    case State::Body:
        return readBody(pictures);
    }
    return false;
}

qsizetype MjpegParser::delimiterLine(qsizetype from) const {
    for (qsizetype at = buffer_.indexOf(boundary_, from); at >= 0;
         at = buffer_.indexOf(boundary_, at + 1)) {
        qsizetype lineStart = at;
        // Dashes before the boundary count as part of the delimiter line, so "--frame" is found
        // whether the boundary was given with its dashes or without them. A boundary in the middle
        // of a line, such as picture bytes may hold, is passed over.
        while (lineStart > 0 && buffer_[lineStart - 1] == '-') {
            --lineStart;
        }
        if (lineStart == 0 || buffer_[lineStart - 1] == '\n') {
            return lineStart;
        }
    }
    return -1;
}

// Between parts (and before the first) everything up to the delimiter line is passed over.
bool MjpegParser::seekDelimiter() {
    // Any occurrence of the boundary ends the skipping here, not only one at a line start; the
    // whole line, up to its '\n', is then dropped.
    const qsizetype at = buffer_.indexOf(boundary_);
    if (at < 0) {
        // Keep only what may be the start of a delimiter cut by the arrival.
        buffer_.remove(0, std::max<qsizetype>(0, buffer_.size() - boundary_.size()));
        return false;
    }
    const qsizetype lineEnd = buffer_.indexOf('\n', at);
    if (lineEnd < 0) {
        failed_ = buffer_.size() - at > kMaxHeaderSize;
        return false;
    }
    buffer_.remove(0, lineEnd + 1);
    state_ = State::Headers;
    contentLength_ = -1;
    headerSize_ = 0;
    return true;
}

bool MjpegParser::readHeaderLine() {
    const qsizetype lineEnd = buffer_.indexOf('\n');
    if (lineEnd < 0) {
        failed_ = headerSize_ + buffer_.size() > kMaxHeaderSize;
        return false;
    }
    headerSize_ += lineEnd + 1;
    if (headerSize_ > kMaxHeaderSize) {
        failed_ = true;
        return false;
    }
    const QByteArray line = buffer_.left(lineEnd).trimmed();
    buffer_.remove(0, lineEnd + 1);
    if (line.isEmpty()) {
        // The blank line ends the headers; contentLength_ stays -1 when no Content-Length came.
        state_ = State::Body;
        searchFrom_ = 0;
        return true;
    }
    const qsizetype colon = line.indexOf(':');
    if (colon > 0 && line.left(colon).trimmed().toLower() == "content-length") {
        bool ok = false;
        const qlonglong length = line.mid(colon + 1).trimmed().toLongLong(&ok);
        if (!ok || length < 0 || length > kMaxPartSize) {
            failed_ = true;
            return false;
        }
        contentLength_ = length;
    }
    return true;
}

bool MjpegParser::readBody(QList<QByteArray>& pictures) {
    QByteArray part;
    if (contentLength_ >= 0) {
        if (buffer_.size() < contentLength_) {
            return false;
        }
        part = buffer_.left(contentLength_);
        buffer_.remove(0, contentLength_);
    } else {
        const qsizetype end = delimiterLine(searchFrom_);
        if (end < 0) {
            failed_ = buffer_.size() > kMaxPartSize;
            // The next search starts near the end of what was already searched, so old bytes are
            // not scanned again, yet a boundary cut by the arrival is still found.
            searchFrom_ = std::max<qsizetype>(0, buffer_.size() - boundary_.size());
            return false;
        }
        // The line break before the delimiter line belongs to the delimiter.
        qsizetype size = end;
        if (size > 0 && buffer_[size - 1] == '\n') {
            --size;
        }
        if (size > 0 && buffer_[size - 1] == '\r') {
            --size;
        }
        part = buffer_.left(size);
        // Only the bytes before the delimiter line are removed, so seekDelimiter finds that line
        // next. After a body taken by its length, the line break and delimiter that follow are
        // skipped there as well.
        buffer_.remove(0, end);
    }
    if (isJpeg(part)) {
        pictures.append(part);
    }
    state_ = State::Delimiter;
    return true;
}
