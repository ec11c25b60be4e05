#include "platform/browser/BrowserStage.h"
#include "ScreenDriver.h"
#include "live/LiveWatch.h"
#include "platform/browser/BrowserView.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QSignalSpy>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <QTest>
#include <QWebEnginePage>
#include <QWebEngineProfile>
#include <QWebEngineView>
#include <csignal>
#include <gtest/gtest.h>

namespace {

using testsupport::waitUntil;

// A site on loopback: "/colour/<name>" is a page of that colour all over, "/moved/<name>" sends
// there on another site (localhost), "/top" sends the top page of its window to "/colour/red";
// any other request has its connection closed unanswered (the engine shows its error page).
class ColourSite : public QObject {
public:
    ColourSite() {
        connect(&m_server, &QTcpServer::newConnection, this, [this] {
            while (QTcpSocket* socket = m_server.nextPendingConnection()) {
                connect(socket, &QTcpSocket::readyRead, socket, [this, socket] { answer(socket); });
                connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
            }
        });
        m_server.listen(QHostAddress::LocalHost);
    }
    QUrl url(const QString& path) const {
        return QUrl(QStringLiteral("http://127.0.0.1:%1%2").arg(m_server.serverPort()).arg(path));
    }

private:
    void answer(QTcpSocket* socket) {
        const QByteArray request = socket->readAll();
        const QString path = QString::fromLatin1(request.split(' ').value(1));
        if (path.startsWith(QLatin1String("/colour/"))) {
            reply(socket, "200 OK",
                  "<body style='margin:0;background:" + path.mid(8).toLatin1() + "'></body>");
        } else if (path == QLatin1String("/top")) {
            reply(socket, "200 OK", "<body><script>top.location = '/colour/red';</script></body>");
        } else if (path.startsWith(QLatin1String("/moved/"))) {
            // To the same page on another site: localhost instead of 127.0.0.1.
            QUrl moved = url(QStringLiteral("/colour/") + path.mid(7));
            moved.setHost(QStringLiteral("localhost"));
            reply(socket, "302 Found", {}, "Location: " + moved.toEncoded() + "\r\n");
        } else {
            socket->abort();
        }
    }

    static void reply(QTcpSocket* socket, const QByteArray& status, const QByteArray& body,
                      const QByteArray& headers = {}) {
        socket->write("HTTP/1.1 " + status +
                      "\r\nContent-Type: text/html\r\nConnection: close\r\n" + headers +
                      "Content-Length: " + QByteArray::number(body.size()) + "\r\n\r\n" + body);
        socket->disconnectFromHost();
    }

    QTcpServer m_server;
};

QRgb middleOf(const BrowserView* view) {
    const QImage picture = view->snapshot();
    return picture.isNull() ? 0 : picture.pixel(picture.rect().center());
}

// Three views side by side on one stage, shown.
struct ThreeViews {
    ThreeViews() {
        form.resize(600, 200);
        for (int i = 0; i < 3; ++i) {
            views[i] = new BrowserView(&form);
            views[i]->setObjectName(QStringLiteral("ie_%1").arg(i));
            views[i]->setGeometry(200 * i, 0, 200, 200);
        }
        stage = BrowserStage::under(views);
        form.show();
    }
    bool loaded() const {
        return std::all_of(views.begin(), views.end(), [](const BrowserView* view) {
            return view->readyState() == QLatin1String("complete") && !view->busy();
        });
    }

    ColourSite site;
    QWidget form;
    std::array<BrowserView*, 3> views{};
    BrowserStage* stage = nullptr;
};

// Each view shows its own page at its own place, a page that cannot be loaded is told as a
// navigation error (and the watch marks that view at once), a double click reaches the view under
// it, and a view quit shows nothing.
TEST(BrowserStageTest, EveryViewShowsItsOwnPageAndHearsItsOwnLoad) {
    ThreeViews three;
    ColourSite& site = three.site;
    QWidget& form = three.form;
    std::array<BrowserView*, 3>& views = three.views;
    QSignalSpy failed0(views[0], &BrowserView::navigationError);
    QSignalSpy failed1(views[1], &BrowserView::navigationError);
    LiveWatch* watch = LiveWatch::of(&form);
    watch->watch(views[1], {QString(), [](const QString&) {}});

    views[0]->navigate(site.url("/colour/red"));
    views[1]->navigate(site.url("/nothing"));
    views[2]->navigate(site.url("/colour/blue"));
    ASSERT_TRUE(waitUntil([&] { return three.loaded(); }, 10000));
    EXPECT_EQ(failed0.size(), 0);
    EXPECT_EQ(failed1.size(), 1);
    EXPECT_TRUE(waitUntil([&] { return middleOf(views[0]) == qRgb(255, 0, 0); }, 5000))
        << std::hex << middleOf(views[0]);
    EXPECT_TRUE(waitUntil([&] { return middleOf(views[2]) == qRgb(0, 0, 255); }, 5000))
        << std::hex << middleOf(views[2]);
    EXPECT_TRUE(watch->marked(views[1])); // at once, not after the stall limit
    EXPECT_EQ(form.findChild<QLabel*>("lblStopped_1")->text(), "映像を受信できません\n再接続中…");

    QSignalSpy doubleClicked2(views[2], &BrowserView::doubleClicked);
    QSignalSpy doubleClicked0(views[0], &BrowserView::doubleClicked);
    QWidget* input = views[2]->inputWidget();
    ASSERT_NE(input, nullptr);
    QTest::mouseDClick(input, Qt::LeftButton, {}, views[2]->inputArea().center());
    EXPECT_EQ(doubleClicked2.size(), 1);
    EXPECT_EQ(doubleClicked0.size(), 0);

    // A navigation that a newer one replaces tells nothing; the newer one's load is heard.
    views[0]->navigate(site.url("/never"));
    views[0]->navigate(site.url("/colour/lime"));
    EXPECT_TRUE(waitUntil([&] { return middleOf(views[0]) == qRgb(0, 255, 0); }, 5000));
    EXPECT_EQ(views[0]->readyState(), "complete");
    EXPECT_EQ(failed0.size(), 0);

    views[2]->quit();
    EXPECT_EQ(views[2]->readyState(), "uninitialized");
    EXPECT_TRUE(views[2]->snapshot().isNull());
}

// The renderer process of the stage ends (killed), twice: every view says so and shows its page
// again by itself, after a pause that grows while the renderer keeps ending.
TEST(BrowserStageTest, EveryPageComesBackAfterTheRendererEndsWithGrowingPauses) {
    ThreeViews three;
    const char* colours[] = {"red", "lime", "blue"};
    const QRgb shown[] = {qRgb(255, 0, 0), qRgb(0, 255, 0), qRgb(0, 0, 255)};
    for (int i = 0; i < 3; ++i) {
        three.views[i]->navigate(three.site.url(QStringLiteral("/colour/") + colours[i]));
    }
    const auto allShown = [&] {
        for (int i = 0; i < 3; ++i) {
            if (middleOf(three.views[i]) != shown[i]) {
                return false;
            }
        }
        return three.loaded();
    };
    ASSERT_TRUE(waitUntil(allShown, 10000));
    QSignalSpy told(three.views[1], &BrowserView::navigationError);
    QWebEnginePage* page = three.stage->findChild<QWebEngineView*>()->page();
    QList<qint64> restartedAfter;
    for (int end = 0; end < 2; ++end) {
        const qint64 renderer = page->renderProcessPid();
        ASSERT_GT(renderer, 0);
        QElapsedTimer clock;
        clock.start();
        ::kill(static_cast<pid_t>(renderer), SIGKILL);
        ASSERT_TRUE(waitUntil(
            [&] { return page->renderProcessPid() > 0 && page->renderProcessPid() != renderer; },
            15000));
        restartedAfter.append(clock.elapsed());
        EXPECT_EQ(told.size(), end + 1);
        EXPECT_TRUE(waitUntil(allShown, 10000)) << "after end " << end;
    }
    EXPECT_GE(restartedAfter[0], 1500);
    EXPECT_GE(restartedAfter[1], 3500);
}

// A page in a frame cannot take the stage elsewhere (it sets top.location): the other views keep
// their pages and take new ones.
TEST(BrowserStageTest, NoFrameTakesTheStageElsewhere) {
    ThreeViews three;
    three.views[0]->navigate(three.site.url("/top"));
    three.views[1]->navigate(three.site.url("/colour/blue"));
    ASSERT_TRUE(waitUntil(
        [&] {
            return three.views[0]->readyState() == "complete" &&
                   middleOf(three.views[1]) == qRgb(0, 0, 255);
        },
        10000))
        << three.views[0]->readyState().toStdString();
    QWebEnginePage* page = three.stage->findChild<QWebEngineView*>()->page();
    const QUrl stageUrl = page->url();
    EXPECT_FALSE(waitUntil(
        [&] { return page->url() != stageUrl || middleOf(three.views[1]) != qRgb(0, 0, 255); },
        2000));
    three.views[2]->navigate(three.site.url("/colour/lime"));
    EXPECT_TRUE(waitUntil(
        [&] {
            return middleOf(three.views[2]) == qRgb(0, 255, 0) &&
                   three.views[2]->readyState() == "complete";
        },
        5000));
}

// A page that a redirect sends to another site is shown, not told as an error; a page that
// cannot be loaded still is.
TEST(BrowserStageTest, ARedirectToAnotherSiteIsNoError) {
    ThreeViews three;
    QSignalSpy failed0(three.views[0], &BrowserView::navigationError);
    QSignalSpy failed1(three.views[1], &BrowserView::navigationError);
    three.views[0]->navigate(three.site.url("/moved/red"));
    three.views[1]->navigate(three.site.url("/nothing"));
    three.views[2]->navigate(three.site.url("/colour/blue"));
    ASSERT_TRUE(waitUntil([&] { return three.loaded() && failed1.size() == 1; }, 10000));
    EXPECT_TRUE(waitUntil([&] { return middleOf(three.views[0]) == qRgb(255, 0, 0); }, 5000));
    EXPECT_EQ(failed0.size(), 0);
}

// The renderer process of the page a view (or a stage) shows now.
qint64 rendererOf(const QWidget* holder) {
    for (const QWebEngineView* view : holder->findChildren<QWebEngineView*>()) {
        if (!view->isHidden()) { // not a page let go
            return view->page()->renderProcessPid();
        }
    }
    return 0;
}

// Every page from the network is in one renderer process, the stage's and a view's own, whatever
// their sites; a page of a local file never is: the program's own pages reach the user's files.
TEST(BrowserStageTest, NetworkPagesShareOneRendererAndLocalFilesKeepApart) {
    ThreeViews three;
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    QFile local(folder.filePath(QStringLiteral("local.html")));
    ASSERT_TRUE(local.open(QIODevice::WriteOnly));
    local.write("<body style='margin:0;background:yellow'></body>");
    local.close();
    QWidget others;
    others.resize(400, 200);
    auto* ownPage = new BrowserView(&others); // a page of its own, from another site
    ownPage->setGeometry(0, 0, 200, 200);
    auto* turning = new BrowserView(&others); // from the network to a local file
    turning->setGeometry(200, 0, 200, 200);
    others.show();

    three.views[0]->navigate(three.site.url("/colour/red"));
    QUrl elsewhere = three.site.url("/colour/blue");
    elsewhere.setHost(QStringLiteral("localhost"));
    ownPage->navigate(elsewhere);
    turning->navigate(three.site.url("/colour/lime"));
    ASSERT_TRUE(waitUntil(
        [&] {
            return middleOf(three.views[0]) == qRgb(255, 0, 0) &&
                   middleOf(ownPage) == qRgb(0, 0, 255) && middleOf(turning) == qRgb(0, 255, 0);
        },
        10000));
    const qint64 network = rendererOf(three.stage);
    ASSERT_GT(network, 0);
    EXPECT_EQ(rendererOf(ownPage), network);
    EXPECT_EQ(rendererOf(turning), network);

    turning->navigate(QUrl::fromLocalFile(local.fileName()));
    ASSERT_TRUE(waitUntil([&] { return middleOf(turning) == qRgb(255, 255, 0); }, 10000));
    EXPECT_GT(rendererOf(turning), 0);
    EXPECT_NE(rendererOf(turning), network);
    EXPECT_EQ(rendererOf(three.stage), network);
}

// A window that a page of a local file asks for, and nobody takes, opens in that page's profile and
// shows its page.
TEST(BrowserStageTest, AWindowALocalPageAsksForOpensInItsProfile) {
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    const auto write = [&](const QString& name, const QByteArray& text) {
        QFile file(folder.filePath(name));
        return file.open(QIODevice::WriteOnly) && file.write(text) == text.size();
    };
    ASSERT_TRUE(
        write(QStringLiteral("asked.html"), "<body style='margin:0;background:yellow'></body>"));
    ASSERT_TRUE(write(QStringLiteral("asking.html"),
                      "<body><script>window.open('asked.html', '_blank', 'width=200,height=200');"
                      "</script></body>"));
    BrowserView view;
    view.resize(200, 200);
    view.show();
    view.navigate(QUrl::fromLocalFile(folder.filePath(QStringLiteral("asking.html"))));
    QWebEngineView* popup = nullptr;
    ASSERT_TRUE(waitUntil(
        [&] {
            for (QWidget* window : QApplication::topLevelWidgets()) {
                if (auto* shown = qobject_cast<QWebEngineView*>(window);
                    shown && shown->isVisible()) {
                    popup = shown;
                }
            }
            return popup != nullptr;
        },
        10000));
    EXPECT_EQ(popup->page()->profile(), view.findChild<QWebEngineView*>()->page()->profile());
    EXPECT_TRUE(waitUntil(
        [&] {
            const QImage picture = popup->grab().toImage();
            return picture.pixel(picture.rect().center()) == qRgb(255, 255, 0);
        },
        10000));
    delete popup;
}

} // namespace
