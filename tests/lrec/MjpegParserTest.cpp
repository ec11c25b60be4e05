/*
 * Tests the MJPEG multipart parser. The stream cases build a body of three parts: two JPEG
 * pictures with a text part between them. They check that feed returns exactly the two pictures,
 * both when the body arrives whole and when it comes one byte at a time. boundaryOf is checked
 * against several content types. The limit cases check that an oversized declared length, body or
 * header block sets failed, and that a well-formed part fed afterwards still yields nothing.
 */
#include "lrec/MjpegParser.h"

#include <gtest/gtest.h>

namespace {

// N counts the literal's terminating NUL, so N - 1 keeps every byte of the text and drops only the
// terminator; for "ab", N is 3 and the array holds 2 bytes.
template <size_t N> QByteArray bytes(const char (&text)[N]) {
    return QByteArray(text, N - 1);
}

// Two pictures whose bytes hold line ends, dashes and the boundary inside a line, as JPEG data
// may.
const QByteArray kFirst = bytes("\xFF\xD8\xFF\xE0 one\r\n--x myboundary\r\n\xFF\xD9");
const QByteArray kSecond = bytes("\xFF\xD8 two\n\n--\xFF\xD9");

// Builds one part: the delimiter line, a Content-Type header, with withLength a Content-Length
// equal to body.size(), a blank line, the body and a line end; without a length the parser can
// only find the body's end at the next delimiter.
QByteArray part(const QByteArray& delimiter, const QByteArray& body, bool withLength,
                const QByteArray& lineEnd = "\r\n") {
    QByteArray text = delimiter + lineEnd + "Content-Type: image/jpeg" + lineEnd;
    if (withLength) {
        text += "Content-Length: " + QByteArray::number(body.size()) + lineEnd;
    }
    return text + lineEnd + body + lineEnd;
}

// The boundary is what the parser is built with and may differ from the delimiter written into the
// body; name labels the case in output and test names.
struct StreamCase {
    const char* name;
    QByteArray boundary;
    QByteArray body;
};

void PrintTo(const StreamCase& c, std::ostream* out) {
    *out << c.name;
}

// Gives kFirst, a text part and kSecond, then a final delimiter line that closes the third part.
QByteArray threeParts(const QByteArray& delimiter, bool withLength,
                      const QByteArray& lineEnd = "\r\n") {
    return part(delimiter, kFirst, withLength, lineEnd) +
           part(delimiter, "not a picture", withLength, lineEnd) +
           part(delimiter, kSecond, withLength, lineEnd) + delimiter + lineEnd;
}

class MjpegStream : public ::testing::TestWithParam<StreamCase> {};

// The pictures come out as sent, whether the body arrives whole or a byte at a time; the part
// that is not a picture is passed over.
TEST_P(MjpegStream, GivesThePicturesAsSent) {
    const StreamCase& c = GetParam();
    MjpegParser whole(c.boundary);
    EXPECT_EQ(whole.feed(c.body), QList<QByteArray>({kFirst, kSecond}));
    EXPECT_FALSE(whole.failed());

    // Feeding single bytes checks that the parser keeps its state between calls; the pictures of
    // all calls are joined before comparing.
    MjpegParser bytewise(c.boundary);
    QList<QByteArray> pictures;
    for (const char byte : c.body) {
        pictures += bytewise.feed(QByteArray(1, byte));
    }
    EXPECT_EQ(pictures, QList<QByteArray>({kFirst, kSecond}));
}

INSTANTIATE_TEST_SUITE_P(
    Cases, MjpegStream,
    ::testing::Values(
        StreamCase{"WithLengths", "myboundary", threeParts("--myboundary", true)},
        StreamCase{"WithoutLengths", "myboundary", threeParts("--myboundary", false)},
        StreamCase{"LineFeedsOnly", "myboundary", threeParts("--myboundary", false, "\n")},
        StreamCase{"AfterAPreamble", "myboundary",
                   "preamble text\r\n" + threeParts("--myboundary", true)},
        // Some cameras name the boundary with its dashes and send it so.
        StreamCase{"BoundaryNamedWithDashes", "--myboundary", threeParts("--myboundary", false)}),
    [](const auto& info) { return std::string(info.param.name); });

// The cases show that the type and parameter names match in any case, quotes around the value are
// removed, leading dashes are kept, and no boundary parameter, a non-multipart type or an empty
// string gives nullopt.
TEST(MjpegParser, FindsTheBoundaryOfAMultipartType) {
    const struct {
        QByteArray contentType;
        std::optional<QByteArray> boundary;
    } cases[] = {
        {"multipart/x-mixed-replace; boundary=myboundary", "myboundary"},
        {"Multipart/X-Mixed-Replace;Boundary=\"a b\"", "a b"},
        {"multipart/x-mixed-replace; charset=x; boundary=--b", "--b"},
        {"multipart/x-mixed-replace", std::nullopt},
        {"image/jpeg", std::nullopt},
        {"", std::nullopt},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(MjpegParser::boundaryOf(c.contentType), c.boundary) << c.contentType.constData();
    }
}

// A body that cannot be a picture stream is given up before it fills the memory.
TEST(MjpegParser, GivesUpABodyBeyondItsLimits) {
    // head ends without a blank line, so each case below is still reading headers or a body when
    // the limit is passed.
    const QByteArray head = "--b\r\nContent-Type: image/jpeg\r\n";
    const struct {
        const char* name;
        QByteArray body;
    } cases[] = {
        {"length above the cap",
         head + "Content-Length: " + QByteArray::number(MjpegParser::kMaxPartSize + 1) + "\r\n"},
        {"part without length above the cap",
         head + "\r\n\xFF\xD8" + QByteArray(MjpegParser::kMaxPartSize, 'x')},
        {"headers without end", head + QByteArray(MjpegParser::kMaxHeaderSize, 'h')},
    };
    for (const auto& c : cases) {
        // A fresh parser per case keeps one case's failure from leaking into the next.
        MjpegParser parser("b");
        EXPECT_TRUE(parser.feed(c.body).isEmpty()) << c.name;
        EXPECT_TRUE(parser.failed()) << c.name;
        // A complete part with its own length still yields nothing, so failure stays set once
        // reached.
        EXPECT_TRUE(parser.feed(part("--b", kFirst, true)).isEmpty()) << c.name;
    }
}

} // namespace
