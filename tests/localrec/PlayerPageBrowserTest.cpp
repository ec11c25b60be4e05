/*
 * Drives the recording list and player screens through a real QWebEngine page, checking both what
 * the player's script reports and what the view paints. SetUp builds one recording of 24
 * single-colour JPEG pictures and a log line that describes it, and copies the player template
 * into the program folder. The player's script is read through lrecPlayer.state(), polled as JSON
 * until a condition holds, while screen grabs compare the painted colour with the expected
 * picture. Other tests check that a hidden warm-up view holds the web render process for the
 * player while the list is open for playing, and what happens when the template is missing.
 */
#include "LocalLibraryFixture.h"
#include "PageScript.h"
#include "ScreenDriver.h"
#include "localrec/LoadLocalRecordings.h"
#include "platform/base/Dialogs.h"
#include "platform/browser/BrowserView.h"
#include "platform/gui/Grid.h"

#include <QApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QPushButton>
#include <QWebEnginePage>
#include <QWebEngineView>
#include <gtest/gtest.h>

namespace {

using localrectest::LocalLibrary;
using localrectest::logLine;
using testsupport::click;
using testsupport::control;
using testsupport::evaluate;

constexpr int kPictures = 24;

// A picture of its own colour for each number, so that the one shown can be told apart.
QColor colourOf(int n) {
    // Hue steps 47 degrees per number: picture 1 is hue 47, picture 2 is 94 and picture 8 wraps
    // round to 16, so adjacent pictures differ clearly.
    return QColor::fromHsv((n * 47) % 360, 255, 230);
}

class PlayerPage : public LocalLibrary {
protected:
    void SetUp() override {
        LocalLibrary::SetUp();
        // The player page is built from this template; the last test removes it to produce the
        // error.
        ASSERT_TRUE(QFile::copy(LREC_PLAYER_TEMPLATE, program.filePath("LRectmp.html")));
        folder = recording("C002_20251213100005", {});
        for (int n = 1; n <= kPictures; ++n) {
            QImage picture(320, 240, QImage::Format_RGB32);
            picture.fill(colourOf(n));
            // Names are seven zero-padded digits, so picture 1 is 0000001.jpg and picture 24 is
            // 0000024.jpg.
            ASSERT_TRUE(picture.save(
                QDir(folder).filePath(QStringLiteral("%1.jpg").arg(n, 7, 10, QChar(u'0'))), "JPEG",
                90));
        }
        // The fourth field, 3, is the rate of pictures a second that the clock check below relies
        // on, and 24 matches kPictures.
        writeLog({"C002,202512131000,8,3," + folder + ",24,time,20251213100013"});
    }

    static QJsonObject state(QWebEnginePage* page) {
        // Returns an empty object until the page has defined lrecPlayer, so polling can begin
        // before the page has loaded.
        return QJsonDocument::fromJson(
                   evaluate(*page, "window.lrecPlayer ? JSON.stringify(lrecPlayer.state()) : '{}'")
                       .toString()
                       .toUtf8())
            .object();
    }
    // Waits until the player's state satisfies done.
    static QJsonObject waitFor(QWebEnginePage* page,
                               const std::function<bool(const QJsonObject&)>& done) {
        // Polls every 20 ms for up to 20 seconds; the expectation does not stop the test, so the
        // last state is returned even on timeout.
        const QDeadlineTimer deadline(20000);
        QJsonObject now = state(page);
        while (!done(now) && !deadline.hasExpired()) {
            QTest::qWait(20);
            now = state(page);
        }
        EXPECT_TRUE(done(now)) << QJsonDocument(now).toJson().toStdString();
        return now;
    }
    // The colour at the centre of the picture area as the view shows it.
    static QColor shownColour(QWebEngineView* view) {
        const QImage shown = view->grab().toImage();
        // Grabbing the view checks the painted pixels, not just the state the script reports.
        return shown.pixelColor(shown.width() / 2, (shown.height() - 92) / 2);
    }
    static bool near(const QColor& a, const QColor& b) {
        // A tolerance under 40 on each channel allows for the colour shift that JPEG compression
        // introduces.
        return std::abs(a.red() - b.red()) < 40 && std::abs(a.green() - b.green()) < 40 &&
               std::abs(a.blue() - b.blue()) < 40;
    }

    QString folder;
};

TEST_F(PlayerPage, ShowsTheFirstPicturePlaysStepsAndItsTimeLineReachesTheEnd) {
    QWidget* list = openList("L");
    auto* grid = control<Grid>(list, "vsfgRec");
    // Selecting the recording's cell first is needed; cmdLook opens the player for the selected
    // row.
    const QRect cell = grid->visualItemRect(grid->item(1, 1));
    QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, cell.center());
    click(list, "cmdLook");
    QWidget* player = shown("frmLRecPlayer");
    EXPECT_EQ(control<QLabel>(player, "lblTitle")->text(),
              "レジ\r\n2025/12/13 10:00～2025/12/13 10:00の録画");
    const QByteArray page = program.read("LRec.html");
    EXPECT_TRUE(page.contains(("data-folder=\"" + folder + "\"").toUtf8()));
    // The written page must end with the closing tag followed by two CRLF pairs.
    EXPECT_TRUE(page.endsWith("</html>\r\n\r\n"));
    // BrowserView is a wrapper, so the web view is found among its children.
    auto* view = control<BrowserView>(player, "ie")->findChild<QWebEngineView*>();
    ASSERT_NE(view, nullptr);
    QWebEnginePage* web = view->page();

    // It starts playing at once from the first picture, at the start's time to the second.
    QJsonObject now =
        waitFor(web, [](const QJsonObject& s) { return !s["shown"].toArray().isEmpty(); });
    EXPECT_EQ(now["shown"].toArray().first().toInt(), 1);
    EXPECT_EQ(now["total"].toInt(), kPictures);
    EXPECT_TRUE(now["playing"].toBool());

    // 16 times as fast, to the end of the time line, with every picture shown once, in order.
    evaluate(*web, "lrecPlayer.setSpeed(16)");
    // Playback counts as ended when playing turns false at the end of the time line.
    now = waitFor(web, [](const QJsonObject& s) { return !s["playing"].toBool(); });
    QList<int> shownPictures;
    for (const auto& n : now["shown"].toArray()) {
        shownPictures.append(n.toInt());
    }
    QList<int> every;
    for (int n = 1; n <= kPictures; ++n) {
        every.append(n);
    }
    // Equal to 1 through 24 in order, so at 16 times speed no picture was skipped or shown twice.
    EXPECT_EQ(shownPictures, every);
    EXPECT_EQ(now["current"].toInt(), kPictures);
    EXPECT_EQ(evaluate(*web, "document.getElementById('timeline').value").toString(), "24");
    EXPECT_EQ(now["clock"].toString(), "2025/12/13 10:00:12"); // 05 + 23 pictures / 3 a second
    QTRY_VERIFY(near(shownColour(view), colourOf(kPictures)));

    // The keys: Home to the first picture, then one forward and one back.
    view->setFocus();
    // Keys reach the page through the view's focus proxy once the render widget exists; the view
    // itself is used otherwise.
    QWidget* keys = view->focusProxy() ? view->focusProxy() : view;
    QTest::keyClick(keys, Qt::Key_Home);
    waitFor(web, [](const QJsonObject& s) { return s["current"].toInt() == 1; });
    QTest::keyClick(keys, Qt::Key_Right);
    now = waitFor(web, [](const QJsonObject& s) { return s["current"].toInt() == 2; });
    // Stepping with an arrow key pauses playback.
    EXPECT_FALSE(now["playing"].toBool());
    QTest::keyClick(keys, Qt::Key_Left);
    now = waitFor(web, [](const QJsonObject& s) { return s["current"].toInt() == 1; });
    // Back on picture 1, the clock returns to the recording's start second, 05.
    EXPECT_EQ(now["clock"].toString(), "2025/12/13 10:00:05");
    QTRY_VERIFY(near(shownColour(view), colourOf(1)));
    // Space resumes playback from the current picture.
    QTest::keyClick(keys, Qt::Key_Space);
    waitFor(web, [](const QJsonObject& s) { return s["playing"].toBool(); });

    // Back to the list, in the same mode.
    click(player, "cmdClose");
    list = shown("frmLRECdata");
    EXPECT_TRUE(control<QPushButton>(list, "cmdLook")->isVisible());
}

// While the list is open for playing, a hidden view holds the template open so that the player's
// page starts in a running process: the player's page runs in the same process, which stays
// when the player closes and goes with the list. A list opened for deleting holds none.
TEST_F(PlayerPage, TheListOpenForPlayingKeepsTheProcessOfLocalPagesRunning) {
    const auto warmView = []() -> QWebEngineView* {
        // Flushing deferred deletes first keeps a window already scheduled for deletion from being
        // found as the warm view.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        for (QWidget* window : QApplication::topLevelWidgets()) {
            if (window->objectName() == "playerWarmUp") {
                EXPECT_FALSE(window->isVisible());
                return window->findChild<QWebEngineView*>();
            }
        }
        return nullptr;
    };
    const auto processOf = [](QWebEngineView* view) {
        const QDeadlineTimer deadline(20000);
        // The pid is 0 until the render process has started, so it is polled every 10 ms for up to
        // 20 seconds.
        while (view->page()->renderProcessPid() == 0 && !deadline.hasExpired()) {
            QTest::qWait(10);
        }
        return view->page()->renderProcessPid();
    };
    QWidget* list = openList("L");
    QWebEngineView* warm = warmView();
    ASSERT_NE(warm, nullptr);
    // The warm view loads the same template file that the player's page is built from.
    EXPECT_EQ(warm->url(), QUrl::fromLocalFile(program.filePath("LRectmp.html")));
    const qint64 process = processOf(warm);
    EXPECT_NE(process, 0);

    auto* grid = control<Grid>(list, "vsfgRec");
    QTest::mouseClick(grid->viewport(), Qt::LeftButton, {},
                      grid->visualItemRect(grid->item(1, 1)).center());
    click(list, "cmdLook");
    QWidget* player = shown("frmLRecPlayer");
    EXPECT_EQ(warmView(), warm);
    // The same pid shows that the player's page runs in the render process the warm view started.
    EXPECT_EQ(processOf(control<BrowserView>(player, "ie")->findChild<QWebEngineView*>()), process);
    click(player, "cmdClose");
    list = shown("frmLRECdata");
    EXPECT_EQ(warmView(), warm);
    EXPECT_EQ(warm->page()->renderProcessPid(), process);

    click(list, "cmdClose");
    shown("frmLive");
    // Closing the list removes the warm view, and opening the list in D mode does not create one.
    EXPECT_EQ(warmView(), nullptr);
    openList("D");
    EXPECT_EQ(warmView(), nullptr);
}

TEST_F(PlayerPage, AMissingTemplateIsReportedAndNoPageWritten) {
    // The template is removed before the list opens, so the player finds nothing to build its page
    // from.
    QFile::remove(program.filePath("LRectmp.html"));
    QWidget* list = openList("L");
    auto* grid = control<Grid>(list, "vsfgRec");
    QTest::mouseClick(grid->viewport(), Qt::LeftButton, {},
                      grid->visualItemRect(grid->item(1, 1)).center());
    dialogs::Script script;
    click(list, "cmdLook");
    QWidget* player = shown("frmLRecPlayer");
    ASSERT_EQ(script.boxes.size(), 1);
    EXPECT_TRUE(script.boxes[0].text.startsWith("Kanshiroクライアント録画再生:エラー発生"))
        << script.boxes[0].text.toStdString();
    // No page is written and the browser never loads, so readyState stays at "uninitialized".
    EXPECT_FALSE(QFile::exists(program.filePath("LRec.html")));
    EXPECT_EQ(control<BrowserView>(player, "ie")->readyState(), "uninitialized");
}

} // namespace
