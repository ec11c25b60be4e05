/*
 * Checks the Shift_JIS helpers. Byte lengths are tested for ASCII, full-width, half-width kana and
 * code page 932 characters, and each text must survive a round trip through toShiftJis and
 * fromShiftJis. decodeByDeclaration must find the same name whether the document declares
 * Shift_JIS, declares UTF-8, or declares nothing in either encoding.
 */
#include "platform/base/TextCodec.h"

#include <gtest/gtest.h>

namespace {

TEST(TextCodec, ShiftJisByteLengths) {
    const struct {
        QString text;
        qsizetype bytes;
    } cases[] = {
        {QString(), 0},
        {QStringLiteral("abc123"), 6},
        {QStringLiteral("日本語"), 6},
        {QStringLiteral("ｶﾅ"), 2},         // half-width kana take one byte each
        {QStringLiteral("日本語ｶﾅ①"), 10}, // ① exists only in code page 932
        {QStringLiteral("＄＜"), 4},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(textcodec::shiftJisLength(c.text), c.bytes) << c.text.toStdString();
        EXPECT_EQ(textcodec::fromShiftJis(textcodec::toShiftJis(c.text)), c.text);
    }
}

TEST(TextCodec, DocumentsDecodeByTheirDeclaration) {
    const QString name = QStringLiteral("駅前店①");
    const QByteArray sjis =
        "<?xml version=\"1.0\" encoding=\"Shift_JIS\"?><a>" + textcodec::toShiftJis(name) + "</a>";
    const QByteArray utf8 = "<?xml version='1.0' encoding='UTF-8'?><a>" + name.toUtf8() + "</a>";
    // With no declaration, the name arrives once as UTF-8 bytes and once as Shift_JIS bytes.
    // decodeByDeclaration has to read both correctly from the bytes alone.
    const QByteArray bare = "<a>" + name.toUtf8() + "</a>";
    const QByteArray bareSjis = "<a>" + textcodec::toShiftJis(name) + "</a>";
    for (const QByteArray& document : {sjis, utf8, bare, bareSjis}) {
        EXPECT_TRUE(textcodec::decodeByDeclaration(document).contains(name))
            << document.toStdString();
    }
}

} // namespace
