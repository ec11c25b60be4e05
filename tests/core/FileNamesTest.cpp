/*
 * Checks IsPlainFileName against a table. Empty text, dot entries, either kind of folder separator
 * and line-break characters are rejected, while dots inside a name and non-ASCII names are
 * accepted.
 */
#include "core/FileNames.h"

#include <gtest/gtest.h>

namespace {

TEST(FileNames, OnlyAPlainNameStaysInsideTheFolder) {
    const std::pair<QString, bool> cases[] = {
        {QStringLiteral("snap20261213010203123_1.jpg"), true},
        {QStringLiteral("静止画 1.jpg"), true},
        {QStringLiteral("a..b.jpg"), true},
        {QStringLiteral(""), false},
        {QStringLiteral("."), false},
        {QStringLiteral(".."), false},
        {QStringLiteral("../x.jpg"), false},
        {QStringLiteral("snap/x.jpg"), false},
        {QStringLiteral("/etc/passwd"), false},
        {QStringLiteral("..\\x.jpg"), false},
        {QStringLiteral("x.jpg\r\n"), false},
    };
    for (const auto& [name, plain] : cases) {
        EXPECT_EQ(IsPlainFileName(name), plain) << name.toStdString();
    }
}

} // namespace
