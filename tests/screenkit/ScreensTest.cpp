/*
 * Tests the screen registry, where each screen is registered by name with a factory and opened
 * either by switching from the current window or as a modal dialog. The fixture registers frmLive
 * as a plain widget whose factory records gScreenSwitching, and frmSnap as a dialog that accepts
 * itself. Failures are checked through dialogs::Script, and screens::requested() gives the names
 * asked for in order. TearDown unregisters every screen, so each test starts from an empty
 * registry.
 */
#include "screenkit/Screens.h"
#include "core/Settings.h"
#include "core/ViewState.h"
#include "platform/base/Dialogs.h"

#include <QDialog>
#include <QPointer>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>
#include <memory>

namespace {

// A dialog that closes itself as soon as it runs.
class ClosingDialog : public QDialog {
public:
    // The zero-delay single shot fires only once the dialog's own event loop runs, so exec ends
    // accepted and showModal can report true without any input.
    ClosingDialog() {
        QTimer::singleShot(0, this, [this] { accept(); });
    }
};

class ScreensTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The error boxes checked in the second test carry this name as their title.
        gAppName = QStringLiteral("Kanshiro");
        // The factory runs during the switch, so copying the flag here shows whether it was raised
        // while the screen was built.
        screens::registerScreen(screens::name::frmLive, [this] {
            switchingWhileCreated = gScreenSwitching;
            return new QWidget;
        });
        screens::registerScreen(screens::name::frmSnap, [] { return new ClosingDialog; });
    }
    void TearDown() override { screens::unregisterAll(); }

    bool switchingWhileCreated = false;
    // The tests read script.boxes for the message boxes raised while this member exists.
    dialogs::Script script;
};

TEST_F(ScreensTest, ScreensOpenByNameWithTheSwitchFlagSetMeanwhile) {
    // QPointer is used because the switch may delete the old window, so a later check accepts
    // either a null pointer or a hidden window.
    const QPointer<QWidget> current = new QWidget; // the change deletes it
    current->show();
    // Nothing parents the new screen, so the unique_ptr owns it and deletes it at the end of the
    // test.
    std::unique_ptr<QWidget> next(screens::switchTo(screens::name::frmLive, current));
    ASSERT_NE(next, nullptr);
    EXPECT_TRUE(next->isVisible());
    EXPECT_TRUE(!current || !current->isVisible());
    EXPECT_TRUE(switchingWhileCreated);
    EXPECT_FALSE(gScreenSwitching);
    // The ClosingDialog accepts itself, which makes showModal true with no box raised.
    EXPECT_TRUE(screens::showModal(screens::name::frmSnap, next.get()));
    EXPECT_TRUE(script.boxes.isEmpty());
    EXPECT_EQ(screens::requested(), QStringList({"frmLive", "frmSnap"}));
}

TEST_F(ScreensTest, AnUnknownNameOrTheWrongKindOfScreenIsReportedLoudly) {
    QWidget parent;
    // In each case, modal picks showModal or switchTo, and reason is the line expected after the
    // fixed header of the error text.
    const struct {
        const char* label;
        bool modal;
        screens::Name name;
        const char* reason;
    } cases[] = {
        {"unknown screen", false, screens::name::frmLive4, "登録されていない画面です。"},
        {"unknown dialog", true, screens::name::ChangePASS, "登録されていない画面です。"},
        {"a dialog switched to", false, screens::name::frmSnap,
         "ダイアログは切り替え先になりません。"},
        {"a window run modally", true, screens::name::frmLive, "ダイアログではない画面です。"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        // Cleared per case so that each case must raise exactly one box of its own.
        script.boxes.clear();
        // The switchTo result is compared with null so both paths give the same kind of flag.
        const bool opened = c.modal ? screens::showModal(c.name, &parent)
                                    : screens::switchTo(c.name, &parent) != nullptr;
        EXPECT_FALSE(opened);
        ASSERT_EQ(script.boxes.size(), 1);
        EXPECT_EQ(script.boxes[0].text,
                  QStringLiteral("画面「%1」を開けません。\r\n").arg(c.name.toString()) +
                      QString::fromUtf8(c.reason));
        EXPECT_EQ(script.boxes[0].icon, dialogs::Icon::Critical);
        EXPECT_EQ(script.boxes[0].title, "Kanshiro");
        // The flag must be lowered again even when the open fails.
        EXPECT_FALSE(gScreenSwitching);
    }
}

// A live screen takes the place of the live screen before it, also past a screen of another kind,
// and its maximised state, so that a window manager never moves the live window about.
TEST_F(ScreensTest, ALiveScreenTakesThePlaceOfTheLiveScreenBefore) {
    // Every factory names the widget after its screen and gives it the same size, so only the
    // position can differ between screens.
    for (const screens::Name name :
         {screens::name::frmLive, screens::name::frmLive16, screens::name::frmRECLook}) {
        screens::registerScreen(name, [name] {
            auto* screen = new QWidget;
            screen->setObjectName(name.toString());
            screen->resize(400, 300);
            return screen;
        });
    }
    QWidget* single = screens::switchTo(screens::name::frmLive, nullptr);
    ASSERT_NE(single, nullptr);
    const QPoint at(150, 120);
    single->move(at);
    // The window manager may apply a move later, so this waits up to 5 s for the position to
    // settle.
    ASSERT_TRUE(QTest::qWaitFor([&] { return single->pos() == at; }, 5000));
    const auto placedAt = [](const QWidget* screen, QPoint where) {
        return QTest::qWaitFor([&] { return screen->pos() == where; }, 5000);
    };

    QWidget* sixteen = screens::switchTo(screens::name::frmLive16, single);
    ASSERT_NE(sixteen, nullptr);
    EXPECT_TRUE(placedAt(sixteen, at)) << sixteen->pos().x() << "," << sixteen->pos().y();
    // frmRECLook is a different kind of screen in between, yet the next frmLive must still return
    // to the saved spot.
    QWidget* menu = screens::switchTo(screens::name::frmRECLook, sixteen);
    ASSERT_NE(menu, nullptr);
    QWidget* back = screens::switchTo(screens::name::frmLive, menu);
    ASSERT_NE(back, nullptr);
    EXPECT_TRUE(placedAt(back, at)) << back->pos().x() << "," << back->pos().y();

    back->showMaximized();
    ASSERT_TRUE(QTest::qWaitFor([&] { return back->isMaximized(); }, 5000));
    // Only this last screen is owned here; each earlier one was handed to switchTo as the window
    // being left.
    std::unique_ptr<QWidget> maximised(screens::switchTo(screens::name::frmLive16, back));
    ASSERT_NE(maximised, nullptr);
    EXPECT_TRUE(maximised->isMaximized());
}

} // namespace
