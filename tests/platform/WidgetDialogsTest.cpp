/*
 * Checks the message boxes that buildMessageBox makes. Whatever the length of the text, a shown
 * box and both its buttons stay inside the primary screen's available area. A text that had to be
 * cut ends in an ellipsis, while a short one is shown whole with CRLF turned into LF. A second
 * test switches the toolkit texts to Japanese and compares the button captions for each button
 * set.
 */
#include "platform/gui/WidgetDialogs.h"

#include <QAbstractButton>
#include <QGuiApplication>
#include <QScreen>
#include <QTest>
#include <gtest/gtest.h>

namespace {

// Whatever the text, the box fits the screen with its buttons on it; a text cut short ends in
// an ellipsis. The boxes are built and shown as msgBox shows them, without the modal loop.
TEST(WidgetDialogs, BoxesNeverGrowPastTheScreen) {
    QString manyLines;
    // Twenty thousand short lines make a text far taller than any screen. The two cases below are
    // single lines with no break to wrap at.
    for (int i = 0; i < 20000; ++i) {
        manyLines += QStringLiteral("NO理由 %1\r\n").arg(i); // about 200 KB
    }
    const struct {
        const char* name;
        QString text;
        bool cut;
    } cases[] = {
        {"short", QStringLiteral("パスワードが違います。\r\n再度入力してください。"), false},
        {"many lines", manyLines, true},
        {"one line of 5 MB", "NO" + QString(5 * 1024 * 1024, u'x'), true},
        {"a long Japanese line", QString(3000, u'監'), true},
    };
    const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const auto box = dialogs::buildMessageBox(
            {c.text, "Kanshiro", dialogs::Icon::Critical, dialogs::Buttons::OkCancel});
        box->show();
        // Frame geometry is only settled once the window system has exposed the window, so the
        // checks wait for that first.
        ASSERT_TRUE(QTest::qWaitForWindowExposed(box.get()));
        EXPECT_TRUE(screen.contains(box->frameGeometry()))
            << box->frameGeometry().width() << "x" << box->frameGeometry().height() << " at "
            << box->frameGeometry().x() << "," << box->frameGeometry().y();
        ASSERT_EQ(box->buttons().size(), 2);
        for (const QAbstractButton* button : box->buttons()) {
            EXPECT_TRUE(button->isVisible());
            EXPECT_TRUE(screen.contains(QRect(button->mapToGlobal(QPoint(0, 0)), button->size())));
        }
        // U+2026 is the ellipsis; it must appear exactly when the case is marked as cut.
        EXPECT_EQ(box->text().endsWith(u'\u2026'), c.cut);
        if (!c.cut) {
            EXPECT_EQ(box->text(), QString(c.text).replace("\r\n", "\n"));
        }
        // Even a cut text keeps its beginning, so its first two characters must still be there.
        EXPECT_TRUE(box->text().startsWith(c.text.left(2)));
        box->close();
    }
}

// The buttons speak Japanese like the rest of the program.
TEST(WidgetDialogs, ButtonsAreInJapanese) {
    // The Japanese toolkit texts must be in place before any box below is built.
    ASSERT_TRUE(dialogs::useJapaneseToolkitTexts(*QCoreApplication::instance()));
    const struct {
        dialogs::Buttons buttons;
        QStringList texts;
    } cases[] = {
        {dialogs::Buttons::YesNo, {"はい(&Y)", "いいえ(&N)"}},
        {dialogs::Buttons::OkCancel, {"OK", "キャンセル"}},
    };
    for (const auto& c : cases) {
        const auto box = dialogs::buildMessageBox(
            {QStringLiteral("削除しますか？"), "Kanshiro", dialogs::Icon::Question, c.buttons});
        QStringList texts;
        for (const QAbstractButton* button : box->buttons()) {
            texts.append(button->text());
        }
        // Both lists are sorted, so the order in which the style lays out the buttons does not
        // matter.
        texts.sort();
        QStringList expected = c.texts;
        expected.sort();
        EXPECT_EQ(texts, expected);
    }
}

} // namespace
