#include "DemoHttp.h"
#include "DemoServiceSuite.h"
#include "PageScript.h"

#include <QAuthenticator>
#include <QDeadlineTimer>
#include <QSignalSpy>
#include <QTest>
#include <QWebEnginePage>
#include <QWebEngineProfile>
#include <QWebEngineView>
#include <gtest/gtest.h>

using namespace demohttp;
using testsupport::evaluate;

namespace {

// The camera's picture filling the view: the dark caption band above the bright sky, and the
// dark state band at the bottom.
bool showsCameraPicture(const QImage& shown, QSize size) {
    const int x = size.width() / 2;
    return shown.size() == size && qGray(shown.pixel(x, 2)) < 100 &&
           qGray(shown.pixel(x, size.height() / 12 + 6)) > 120 &&
           qGray(shown.pixel(x / 4, size.height() - 3)) < 100;
}

struct BrowserCase {
    const char* name;
    QString page;
    QSize size; // of the picture; empty for the sound page
};

void PrintTo(const BrowserCase& c, std::ostream* out) {
    *out << c.name;
}

class LivePageInBrowser : public testsupport::DemoServiceSuite,
                          public testing::WithParamInterface<BrowserCase> {};

} // namespace

TEST_P(LivePageInBrowser, CompletesOnceTheFirstFrameArrivedAndShowsThePicture) {
    const auto& c = GetParam();
    const DemoCamera cam = camera(*demo, "C001");
    const QSize viewSize = c.size.isEmpty() ? QSize(320, 60) : c.size;

    QWebEngineProfile profile; // off the record: no cache, no stored accounts
    QWebEnginePage page(&profile);
    QWebEngineView view;
    view.setPage(&page);
    view.resize(viewSize);
    view.show();
    // The browser answers the camera's challenge with the camera's account, as the client does.
    QObject::connect(&page, &QWebEnginePage::authenticationRequired, &page,
                     [&](const QUrl& url, QAuthenticator* authenticator) {
                         if (url.port() == cam.port) {
                             authenticator->setUser(QString::fromStdString(cam.account.user));
                             authenticator->setPassword(
                                 QString::fromStdString(cam.account.password));
                         } else {
                             *authenticator = QAuthenticator();
                         }
                     });
    // The engine's processes start with a first page; the live page is then timed on its own.
    QSignalSpy loaded(&page, &QWebEnginePage::loadFinished);
    page.setHtml("<html><body></body></html>");
    ASSERT_TRUE(loaded.wait(30000));

    const QString address = demo->baseUrl() + "html/C001/" + c.page + ".html";
    page.load(QUrl(address));
    const QString complete = "complete " + address;
    const QDeadlineTimer deadline(1000);
    QString state;
    while (state != complete && !deadline.hasExpired()) {
        state = evaluate(page, "document.readyState + ' ' + location.href").toString();
    }
    EXPECT_EQ(state, complete);
    if (c.size.isEmpty()) {
        return;
    }

    EXPECT_EQ(
        evaluate(page, "document.getElementById('live').getBoundingClientRect().width").toInt(),
        c.size.width());

    // The camera's viewer and its stream were asked for with the camera's account.
    bool answered = false;
    for (const auto& request : demo->requests()) {
        if (request.camera == "C001" && request.path == "/nphMotionJpeg") {
            answered = answered || request.grant == "camera";
            EXPECT_TRUE(request.grant == "none" || request.grant == "camera")
                << request.grant.toStdString();
        }
    }
    EXPECT_TRUE(answered) << "the browser never sent the camera's account";

    QImage shown;
    const QDeadlineTimer painted(10000);
    while (!showsCameraPicture(shown, c.size) && !painted.hasExpired()) {
        QTest::qWait(50);
        shown = view.grab().toImage();
    }
    EXPECT_TRUE(showsCameraPicture(shown, c.size));
}

INSTANTIATE_TEST_SUITE_P(Cases, LivePageInBrowser,
                         testing::Values(BrowserCase{"SingleLocal", "1L", QSize(640, 480)},
                                         BrowserCase{"SingleGlobal", "1G", QSize(640, 480)},
                                         BrowserCase{"FourGlobal", "4G", QSize(320, 240)},
                                         BrowserCase{"SixteenLocal", "16L", QSize(240, 180)},
                                         BrowserCase{"SoundLocal", "SOUNDL", QSize()},
                                         BrowserCase{"SoundGlobal", "SOUNDG", QSize()}),
                         [](const auto& info) { return std::string(info.param.name); });
