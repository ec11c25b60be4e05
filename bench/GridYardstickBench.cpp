// The yardstick for the 16-camera screen: sixteen plain browser views in a 4x4 window showing the
// same 16 live pages of the demo's full layout page (every camera on a loopback address of its
// own), with the engine flags the client uses but the toolkit's default composition, and nothing
// of the client around them. Prints the processes, their memory after the pages filled and after
// each minute of streaming, and the processor time per second of streaming, as the grid
// benchmark prints them for the client. With --one-page, one view instead, whose page holds the
// 16 live pages in a 4x4 grid of frames: what the same pictures cost as one page. Each tile is as
// large as the pages' pictures (240x180), or --tile WxH: at the client's 227x170 the engine
// scales every picture down to fit, as it does in the client.
#include "BenchSupport.h"
#include "ClientProcesses.h"
#include "DemoLogin.h"
#include "account/SessionModel.h"
#include "core/ServiceAddresses.h"
#include "live/CameraAddress.h"
#include "platform/browser/BrowserView.h"

#include <QApplication>
#include <QAuthenticator>
#include <QElapsedTimer>
#include <QGridLayout>
#include <QWebEnginePage>
#include <QWebEngineProfile>
#include <QWebEngineView>
#include <cstdio>

namespace {

constexpr qint16 kFullPage = 2;
constexpr int kTiles = 16;
constexpr int kLiveKind = 16;

QString livePageOf(const SelEntry& camera) {
    return service::livePageUrl(camera.SELCAMID, kLiveKind,
                                SiteSuffix(camera.SELCAMURL, camera.SELCAMGURL));
}

// A view whose page answers each camera's challenge with that camera's account.
QWebEngineView* answeringView(QWebEngineProfile* profile, const QList<SelEntry>& cameras) {
    auto* view = new QWebEngineView;
    auto* page = new QWebEnginePage(profile, view);
    QObject::connect(
        page, &QWebEnginePage::authenticationRequired, page,
        [cameras](const QUrl& url, QAuthenticator* authenticator) {
            for (const SelEntry& camera : cameras) {
                if (camera.SELCAMPORT.toInt() == url.port(80) &&
                    (camera.SELCAMURL == url.host() || camera.SELCAMGURL == url.host())) {
                    authenticator->setUser(camera.SELCAMUID);
                    authenticator->setPassword(camera.SELCAMPWD);
                }
            }
        });
    view->setPage(page);
    return view;
}

// A plain view of the camera's live page; loaded counts the pages that finished loading.
QWebEngineView* plainView(QWebEngineProfile* profile, const SelEntry& camera, int* loaded) {
    QWebEngineView* view = answeringView(profile, {camera});
    QObject::connect(view, &QWebEngineView::loadFinished, view, [loaded](bool) { ++*loaded; });
    view->setUrl(QUrl(livePageOf(camera)));
    return view;
}

// One view of a page (from the service's site) that holds the cameras' live pages in a 4x4 grid
// of frames; loaded counts them all once the page finished loading.
QWebEngineView* onePageView(QWebEngineProfile* profile, const QList<SelEntry>& cameras, QSize tile,
                            int* loaded) {
    QWebEngineView* view = answeringView(profile, cameras);
    QObject::connect(view, &QWebEngineView::loadFinished, view,
                     [loaded, tiles = cameras.size()](bool) { *loaded = static_cast<int>(tiles); });
    QString html = QStringLiteral("<body style='margin:0;background:#000;display:grid;"
                                  "grid-template-columns:repeat(4,%1px);grid-auto-rows:%2px'>")
                       .arg(tile.width())
                       .arg(tile.height());
    for (const SelEntry& camera : cameras) {
        html += QStringLiteral("<iframe src='%1' style='border:0;width:%2px;height:%3px' "
                               "scrolling=no></iframe>")
                    .arg(livePageOf(camera))
                    .arg(tile.width())
                    .arg(tile.height());
    }
    view->setHtml(html, QUrl(livePageOf(cameras.value(0))));
    return view;
}

} // namespace

int main(int argc, char** argv) {
    preferOffscreen();
    // The toolkit's own way of composing the views, not the client's choice.
    if (qEnvironmentVariableIsEmpty("QT_QUICK_BACKEND")) {
        qputenv("QT_QUICK_BACKEND", "rhi");
    }
    BrowserView::prepareEngine();
    QApplication app(argc, argv);
    std::setvbuf(stdout, nullptr, _IOLBF, 0); // each line as it comes, also into a pipe
    const QStringList args = QCoreApplication::arguments();
    const qsizetype at = args.indexOf(QStringLiteral("--stream-minutes"));
    const int minutes = at > 0 ? qMax(1, args.value(at + 1).toInt()) : 1;
    const qsizetype tileAt = args.indexOf(QStringLiteral("--tile"));
    const QStringList tileText =
        tileAt > 0 ? args.value(tileAt + 1).split(u'x') : QStringList{"240", "180"};
    const QSize tile(tileText.value(0).toInt(), tileText.value(1).toInt());
    if (tile.isEmpty()) {
        std::fprintf(stderr, "--tile wants WxH, such as 227x170\n");
        return 1;
    }

    testsupport::DemoService demo(
        {QStringLiteral("--no-ftp"), QStringLiteral("--own-camera-hosts")});
    if (!logInToDemo(demo)) {
        return 1;
    }
    auto* profile = new QWebEngineProfile(&app);
    profile->setHttpCacheType(QWebEngineProfile::NoCache);
    profile->setPersistentCookiesPolicy(QWebEngineProfile::NoPersistentCookies);

    QWidget window;
    auto* grid = new QGridLayout(&window);
    grid->setSpacing(0);
    grid->setContentsMargins(0, 0, 0, 0);
    QList<SelEntry> cameras;
    for (const SelEntry& camera : gSelTable) {
        if (camera.SELPAGE == kFullPage && camera.SELPOS < kTiles) {
            cameras.append(camera);
        }
    }
    int loaded = 0;
    const auto placed = static_cast<int>(cameras.size());
    if (args.contains(QStringLiteral("--one-page"))) {
        QWebEngineView* view = onePageView(profile, cameras, tile, &loaded);
        view->setFixedSize(4 * tile.width(), 4 * tile.height());
        grid->addWidget(view, 0, 0);
    } else {
        for (const SelEntry& camera : cameras) {
            QWebEngineView* view = plainView(profile, camera, &loaded);
            view->setFixedSize(tile);
            grid->addWidget(view, camera.SELPOS / 4, camera.SELPOS % 4);
        }
    }
    window.show();
    QElapsedTimer clock;
    clock.start();
    waitUntil([&] { return loaded >= placed; }, 30000);
    std::printf("%d of %d live pages loaded in %lld ms\n", loaded, placed,
                static_cast<long long>(clock.elapsed()));
    waitUntil([] { return false; }, 3000);
    printProcesses();
    printMemory("16 live pages streaming", clientMemory());
    for (int minute = 1; minute <= minutes; ++minute) {
        const double cpuBefore = clientCpuMs();
        clock.restart();
        waitUntil([] { return false; }, 60 * 1000);
        const double cores = (clientCpuMs() - cpuBefore) / static_cast<double>(clock.elapsed());
        printMemory(qPrintable(QStringLiteral("after %1 min of streaming").arg(minute)),
                    clientMemory());
        std::printf("%-34s %.2f of a core in minute %d\n", "", cores, minute);
    }
    return 0;
}
