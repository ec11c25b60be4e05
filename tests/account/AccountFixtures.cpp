/*
 * Test helpers: fixture reads a test document from ACCOUNT_TEST_DATA, and expectReadErrors checks
 * the recorded message boxes against a list of element names, one box per name, in order.
 */
#include "AccountFixtures.h"

#include <QFile>
#include <gtest/gtest.h>

namespace accounttest {

QByteArray fixture(const QString& name) {
    QFile file(QStringLiteral(ACCOUNT_TEST_DATA "/") + name);
    // The failure is non-fatal: readAll on the unopened file yields no bytes, and the test
    // continues with them.
    EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << name.toStdString();
    return file.readAll();
}

void expectReadErrors(const dialogs::Script& script, const QStringList& elements) {
    // A fatal check, so a count mismatch stops before indexing; every box text is printed.
    ASSERT_EQ(script.boxes.size(), elements.size()) << script.texts().join('\n').toStdString();
    for (qsizetype i = 0; i < elements.size(); ++i) {
        const dialogs::Box& box = script.boxes[i];
        EXPECT_TRUE(box.text.startsWith(QStringLiteral("エラー発生\r\n")))
            << box.text.toStdString();
        EXPECT_TRUE(box.text.contains(elements[i])) << box.text.toStdString();
        EXPECT_EQ(box.icon, dialogs::Icon::Critical);
        EXPECT_EQ(box.title, kAppName);
    }
}

} // namespace accounttest
