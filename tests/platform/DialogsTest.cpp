/*
 * While a dialogs::Script is alive, message boxes, folder pickers and browser requests are
 * recorded in it, not shown. Answers queued with answerNext are returned in order, and boxes
 * beyond the queue get a default answer.
 */
#include "platform/base/Dialogs.h"

#include <gtest/gtest.h>

namespace {

TEST(Dialogs, ScriptRecordsEveryBoxAndAnswersInOrder) {
    dialogs::Script script;
    script.answerNext(dialogs::Answer::Yes);
    script.answerNext(dialogs::Answer::Cancel);

    // The first two boxes use up the two queued answers in order.
    EXPECT_EQ(dialogs::msgBox("q", dialogs::Buttons::YesNo, dialogs::Icon::Question, "T"),
              dialogs::Answer::Yes);
    EXPECT_EQ(dialogs::msgBox("e", dialogs::Buttons::OkCancel, dialogs::Icon::Critical, "T"),
              dialogs::Answer::Cancel);
    // Unscripted: Ok for OK boxes, No for questions, nothing chosen in pickers.
    EXPECT_EQ(dialogs::msgBox("i", dialogs::Buttons::Ok, dialogs::Icon::Information, "U"),
              dialogs::Answer::Ok);
    EXPECT_EQ(dialogs::msgBox("x", dialogs::Buttons::YesNo, dialogs::Icon::Exclamation, "U"),
              dialogs::Answer::No);
    EXPECT_TRUE(dialogs::pickFolder("フォルダ").isEmpty());

    // All four boxes are recorded, scripted or not; the folder picker's prompt goes to
    // pickerPrompts, not boxes.
    ASSERT_EQ(script.boxes.size(), 4);
    EXPECT_EQ(script.texts(), QStringList({"q", "e", "i", "x"}));
    EXPECT_EQ(script.boxes[1].icon, dialogs::Icon::Critical);
    EXPECT_EQ(script.boxes[1].buttons, dialogs::Buttons::OkCancel);
    EXPECT_EQ(script.boxes[2].title, "U");
    EXPECT_EQ(script.pickerPrompts, QStringList({"フォルダ"}));
}

TEST(Dialogs, BrowserRequestsAreRecordedNotOpened) {
    dialogs::Script script;
    // Only the recorded URL's path is checked.
    dialogs::openInNewBrowserWindow(QUrl("http://127.0.0.1:9/rules.pdf"));
    ASSERT_EQ(script.opened.size(), 1);
    EXPECT_EQ(script.opened[0].path(), "/rules.pdf");
}

} // namespace
