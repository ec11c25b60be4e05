// Login click to the first camera frame in the single view, against a bare browser view loading
// the same live page, in the same run. Each round times both, in turn; the medians and their
// ratio end the output.
#include "BenchSupport.h"
#include "DemoService.h"
#include "core/Settings.h"
#include "live/Registration.h"
#include "platform/base/Dialogs.h"
#include "platform/browser/BrowserView.h"
#include "screenkit/Screens.h"
#include "session/Registration.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <algorithm>
#include <cstdio>
#include <vector>

namespace {

constexpr int kRounds = 7;

// From the click on the login button until the single view's page (which completes with the
// first frame of the camera) is complete.
double loginToFirstFrame() {
    QWidget* login = screens::switchTo(screens::name::frmLogin, nullptr);
    login->findChild<QLineEdit*>(QStringLiteral("txtCID"))->setText(QStringLiteral("1000000001"));
    login->findChild<QLineEdit*>(QStringLiteral("txtUID"))->setText(QStringLiteral("100001"));
    login->findChild<QLineEdit*>(QStringLiteral("txtPWD"))->setText(QStringLiteral("1234"));
    QElapsedTimer clock;
    clock.start();
    QTest::mouseClick(login->findChild<QPushButton*>(QStringLiteral("cmdLogin")), Qt::LeftButton);
    QWidget* live = shownScreen(QStringLiteral("frmLive"));
    auto* viewer = live ? live->findChild<BrowserView*>(QStringLiteral("ie")) : nullptr;
    if (!viewer || !waitUntil([&] { return viewer->readyState() == "complete"; }, 20000)) {
        std::fprintf(stderr, "the single view did not show its camera\n");
        std::exit(1);
    }
    const double ms = static_cast<double>(clock.nsecsElapsed()) / 1e6;
    delete live;
    return ms;
}

// A fresh bare view loading the same page, answering the camera's challenge the same way and
// waiting for it as the client does.
double barePage(const QUrl& page, const QString& cameraPort) {
    BrowserView view;
    view.resize(640, 480);
    view.show();
    view.setCameraAccount(QStringLiteral("127.0.0.1"), cameraPort.toInt(), QStringLiteral("view"),
                          QStringLiteral("cam1pw"));
    QElapsedTimer clock;
    clock.start();
    view.navigate(page);
    if (!waitUntil([&] { return view.readyState() == "complete"; }, 20000)) {
        std::fprintf(stderr, "the bare view did not complete\n");
        std::exit(1);
    }
    return static_cast<double>(clock.nsecsElapsed()) / 1e6;
}

// The port of a camera, from the service's list of cameras: "ID<TAB>name<TAB>URL<TAB>user".
QString cameraPortOf(const QString& dataDir, const QString& camId) {
    QFile list(dataDir + QStringLiteral("/cameras.txt"));
    if (!list.open(QIODevice::ReadOnly)) {
        return {};
    }
    for (const QByteArray& line : list.readAll().split('\n')) {
        const QList<QByteArray> fields = line.split('\t');
        if (fields.size() >= 3 && fields[0] == camId.toLatin1()) {
            return QString::number(QUrl(QString::fromLatin1(fields[2])).port());
        }
    }
    return {};
}

} // namespace

int main(int argc, char** argv) {
    preferOffscreen();
    BrowserView::prepareEngine();
    QApplication app(argc, argv);
    const dialogs::Script script; // nothing is shown; a box would spoil the timing and is reported
    testsupport::DemoService demo({QStringLiteral("--no-ftp")});
    QTemporaryDir program;
    qputenv("KANSHIRO_PROGRAM_DIR", program.path().toLocal8Bit());
    QFile::copy(demo.settingsFile(), program.filePath(QStringLiteral("Inet.iniorg")));
    QFile::copy(QStringLiteral(":/session/logo.jpg"), program.filePath(QStringLiteral("logo.jpg")));
    registerSessionScreens();
    registerLiveScreens();
    const QString port = cameraPortOf(demo.dataDir(), QStringLiteral("C001"));
    const QUrl page(demo.baseUrl() + QStringLiteral("html/C001/1L.html"));

    std::vector<double> logins;
    std::vector<double> bares;
    barePage(page, port); // the engine's first start is not part of either figure
    for (int round = 0; round < kRounds; ++round) {
        bares.push_back(barePage(page, port));
        logins.push_back(loginToFirstFrame());
        std::printf("round %d: bare view %.0f ms, login to first frame %.0f ms\n", round + 1,
                    bares.back(), logins.back());
    }
    const double login = median(logins);
    const double bare = median(bares);
    std::printf("median: bare view %.0f ms, login to first frame %.0f ms, ratio %.2f\n", bare,
                login, login / bare);
    if (!script.boxes.isEmpty()) {
        std::fprintf(stderr, "unexpected message: %s\n", qPrintable(script.boxes.first().text));
        return 1;
    }
    return 0;
}
