#include "core/VersionCheck.h"

#include <gtest/gtest.h>

namespace {

TEST(VersionCheck, LocalTextsOfThisRelease) {
    EXPECT_EQ(LocalVersionText(), "V126");
    EXPECT_EQ(VersionLabelText(), "Ver 1.2.6");
}

TEST(VersionCheck, PublishedVersionIsComparedTrimmedAndByNumber) {
    const struct {
        const char* published;
        bool newer;
    } cases[] = {
        {"V101", true},      {"V100", false},
        {"V99", false},      // numbers, not characters: 99 is older than 100
        {"V100\r\n", false}, // a line break after the text offers nothing
        {" V101 \n", true},  {"V1000", true},
        {"", false},  // nothing fetched: no offer
        {"W1", true}, // not a version number: compared by characters
        {"Vx", true},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(IsNewerVersion(c.published, "V100"), c.newer) << c.published;
    }
}

} // namespace
