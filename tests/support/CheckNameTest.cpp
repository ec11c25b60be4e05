/*
 * Runs CheckName over a table of names and byte limits, checking both its result and the message
 * box it shows when it refuses. Each case sets the application name and opens a dialogs::Script
 * before the call, so the box's title can be compared with that name; a passing name must leave no
 * box at all. The cases fix the rules: a forbidden character is reported before length, the
 * character named is the first in the checker's own order rather than the text's, and the limit in
 * characters is half of maxBytes after trimming.
 */
#include "support/CheckName.h"
#include "core/Settings.h"
#include "platform/base/Dialogs.h"

#include <gtest/gtest.h>

namespace {

struct NameCase {
    const char* label;
    QString text;
    // Limit passed to CheckName; the refusal quotes half of it as the character count, e.g. 50
    // gives 25 and 20 gives 10.
    int maxBytes;
    QString refusal; // empty when the name passes
};

void PrintTo(const NameCase& c, std::ostream* out) {
    *out << c.label;
}

class CheckNameTest : public ::testing::TestWithParam<NameCase> {};

TEST_P(CheckNameTest, PassesOrShowsTheReason) {
    const NameCase& c = GetParam();
    gAppName = QStringLiteral("Kanshiro");
    dialogs::Script script;

    // CheckName returns true exactly when the case expects no refusal.
    EXPECT_EQ(CheckName(c.text, c.maxBytes), c.refusal.isEmpty());

    if (c.refusal.isEmpty()) {
        EXPECT_TRUE(script.boxes.isEmpty());
        return;
    }
    // Exactly one box whose text is the expected refusal; ASSERT ends the case on failure, so
    // first() below is never read from an empty list.
    ASSERT_EQ(script.texts(), QStringList{c.refusal});
    EXPECT_EQ(script.boxes.first().icon, dialogs::Icon::Critical);
    EXPECT_EQ(script.boxes.first().buttons, dialogs::Buttons::Ok);
    EXPECT_EQ(script.boxes.first().title, QStringLiteral("Kanshiro"));
}

// For maxBytes 50 the limit is 25 characters, so k25 is the longest passing name and k26 one over.
const QString k25 = QString(25, u'a');
const QString k26 = QString(26, u'a');

// "＄a<" is refused for '<' although ＄ comes first, and "\"a\\" names the backslash, so the scan
// follows the checker's table; spaces are trimmed from both ends only, so 13 + 1 + 12 = 26
// characters fails.
INSTANTIATE_TEST_SUITE_P(
    Names, CheckNameTest,
    ::testing::Values(NameCase{"half-width <", QStringLiteral("店<舗"), 50,
                               QStringLiteral("名称に<が含まれています。")},
                      NameCase{"first group before second", QStringLiteral("＄a<"), 50,
                               QStringLiteral("名称に<が含まれています。")},
                      NameCase{"table order, not text order", QStringLiteral("\"a\\"), 50,
                               QStringLiteral("名称に\\が含まれています。")},
                      NameCase{"second group", QStringLiteral("カメラ：１"), 50,
                               QStringLiteral("名称に：が含まれています。")},
                      NameCase{"typographic quotes", QStringLiteral("“前”"), 50,
                               QStringLiteral("名称に“が含まれています。")},
                      NameCase{"forbidden before length", QString(30, u'a') + u'$', 50,
                               QStringLiteral("名称に$が含まれています。")},
                      NameCase{"25 characters pass", k25, 50, {}},
                      NameCase{"26 characters fail", k26, 50,
                               QStringLiteral("名称は25文字以内にしてください。")},
                      NameCase{"surrounding spaces do not count",
                               QStringLiteral("  ") + k25 + QStringLiteral("   "),
                               50,
                               {}},
                      NameCase{"inner spaces count", QString(13, u'a') + u' ' + QString(12, u'a'),
                               50, QStringLiteral("名称は25文字以内にしてください。")},
                      NameCase{"full-width counts like half-width", QString(25, u'監'), 50, {}},
                      NameCase{"26 full-width fail", QString(26, u'監'), 50,
                               QStringLiteral("名称は25文字以内にしてください。")},
                      NameCase{"preset limit", QString(11, u'a'), 20,
                               QStringLiteral("名称は10文字以内にしてください。")},
                      NameCase{"empty passes", QString(), 50, {}}));

} // namespace
