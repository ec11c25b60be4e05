#include "account/SessionModel.h"
#include "core/Settings.h"
#include "live/CameraGrid.h"
#include "platform/browser/BrowserView.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QLabel>
#include <cstdio>

// Fills a 16-tile screen whose cameras all have a store address of their own (127.0.0.1 to
// 127.0.0.16) and prints how long the fill took in milliseconds and the page each tile was sent
// to, one line each. The fast-fill test runs it in a network namespace of its own, where no
// echo is answered and nothing listens.
int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    BrowserView::prepareEngine();
    QApplication app(argc, argv);
    gServerHome = QStringLiteral("http://127.0.0.1:9/");
    QWidget form;
    form.setObjectName(QStringLiteral("frmLive16"));
    for (int t = 0; t < 16; ++t) {
        SelEntry camera;
        camera.SELPAGE = 0;
        camera.SELPOS = static_cast<qint16>(t);
        camera.SELCAMID = QStringLiteral("C%1").arg(t + 1, 3, 10, QLatin1Char('0'));
        camera.SELCAMUID = QStringLiteral("view");
        camera.SELCAMPWD = QStringLiteral("pw");
        camera.SELCAMURL = QStringLiteral("127.0.0.%1").arg(t + 1);
        camera.SELCAMGURL = QStringLiteral("127.0.0.1");
        camera.SELCAMPORT = QStringLiteral("9");
        gSelTable.append(camera);
        (new BrowserView(&form))->setObjectName(QStringLiteral("ie_%1").arg(t));
        (new QLabel(&form))->setObjectName(QStringLiteral("lblTitle_%1").arg(t));
        (new QLabel(&form))->setObjectName(QStringLiteral("lblNoCamera_%1").arg(t));
    }
    QElapsedTimer clock;
    clock.start();
    FillCameraGrid(16, &form);
    std::printf("%lld\n", static_cast<long long>(clock.elapsed()));
    for (int t = 0; t < 16; ++t) {
        const auto* view = form.findChild<BrowserView*>(QStringLiteral("ie_%1").arg(t));
        std::printf("%s\n", qPrintable(view->url().path()));
    }
    return 0;
}
