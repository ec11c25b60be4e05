#include "core/VersionCheck.h"

#include <gtest/gtest.h>

namespace {

TEST(VersionCheck, LocalTextsOfThisRelease) {
    EXPECT_EQ(LocalVersionText(), "V126");
    EXPECT_EQ(VersionLabelText(), "Ver 1.2.6");
}

TEST(VersionCheck, PublishedVersionIsComparedTrimmedAndByNumber) {
    const struct {
        QString published;
        bool newer;
    } cases[] = {
        {"V101", true},
        {"V100", false},
        {"V99", false},      // numbers, not characters: 99 is older than 100
        {"V100\r\n", false}, // a line break after the text offers nothing
        {" V101 \n", true},
        {"V1000", true},
        {"V0101", true},                 // leading zeros do not count
        {"V" + QString(40, u'9'), true}, // longer than any machine number: still a number
        {"V" + QString(40, u'0') + "99", false},
        {"", false}, // nothing fetched: no offer
    };
    for (const auto& c : cases) {
        EXPECT_EQ(IsNewerVersion(c.published, "V100"), c.newer) << c.published.toStdString();
    }
}

TEST(VersionCheck, OnlyAVAndDigitsCanOfferAnUpdate) {
    // Each of these is "greater" than V100 by characters, and none is a version.
    const QString garbage[] = {
        "W1",
        "Vx",
        "V",
        "V101x",
        "V1 01",
        QStringLiteral("V１０１"), // digits of another script
        QString::fromLatin1("V101\0", 5),
        QString::fromLatin1("\xff\xd8\xff\xe0"),
        "~" + QString(200, u'z'),
    };
    for (const QString& text : garbage) {
        EXPECT_FALSE(IsNewerVersion(text, "V100")) << text.toStdString();
    }
}

} // namespace
