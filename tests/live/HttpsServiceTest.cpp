// The service on https with a certificate that does not verify: the login screen's requests and a
// live page in the engine are refused with the host and the reason, and nothing reaches the
// service. (The paths that work over https run as the ".OverHttps" runs of the other suites.)
#include "DemoService.h"
#include "ProgramFolder.h"
#include "ScreenDriver.h"
#include "core/Settings.h"
#include "core/ViewState.h"
#include "live/LiveWatch.h"
#include "live/Registration.h"
#include "live/frmLive.h"
#include "platform/base/Dialogs.h"
#include "platform/base/HttpTransfer.h"
#include "platform/base/Tls.h"
#include "platform/browser/BrowserView.h"
#include "screenkit/Screens.h"
#include "session/LoginFlow.h"
#include "session/frmLogin.h"
#include "tls/TestAuthority.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <memory>

namespace {

using testsupport::control;
using testsupport::DemoService;
using testsupport::waitUntil;

const QString kUntrusted = QStringLiteral("証明書の発行元が信頼されていません");
const QString kOtherName = QStringLiteral("証明書がこのサーバーの名前のものではありません");

QString refusalOf(const QString& reason) {
    return QStringLiteral("サーバー「127.0.0.1」の証明書を確認できないため、接続しませんでした。") +
           reason + u'。';
}

class HttpsService : public ::testing::Test {
protected:
    void TearDown() override {
        testsupport::deleteWindows([](const QWidget*) { return true; });
        screens::clearRequested();
        tls::trustAuthorityFile({});
    }

    // The service's master settings as the program's master copy, naming authorityFile instead of
    // the service's own authority when given.
    void giveSettings(const DemoService& demo, const QString& authorityFile = {}) {
        QFile file(demo.settingsFile());
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        QString settings = QString::fromLatin1(file.readAll());
        if (!authorityFile.isEmpty()) {
            settings.replace(QRegularExpression("CAFILE=[^\r]*"), "CAFILE=" + authorityFile);
        }
        folder.write("Inet.iniorg", settings);
    }

    testsupport::ProgramFolder folder;
    dialogs::Script script;
};

// The version check at start-up and the login: each fails as a failed request does, with the
// refusal as its text; the service receives neither.
TEST_F(HttpsService, TheLoginScreenRefusesACertificateThatDoesNotVerify) {
    const QTemporaryDir otherDir;
    const auto other = demo::testCertificate(otherDir.path().toStdString(), {"127.0.0.1"});
    const struct {
        const char* name;
        QStringList serviceArgs;
        QString authorityFile; // empty: the service's own
        QString reason;
    } cases[] = {
        {"signed by an authority not trusted",
         {},
         QString::fromStdString(other.authorityFile),
         kUntrusted},
        {"for another name", {"--tls-names", "localhost"}, {}, kOtherName},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        DemoService demo(QStringList{"--no-ftp", "--tls"} + c.serviceArgs);
        ASSERT_TRUE(demo.isReady());
        giveSettings(demo, c.authorityFile);
        script.boxes.clear();
        frmLogin form;
        form.show();
        testsupport::typeInto(&form, "txtCID", "1000000001");
        testsupport::typeInto(&form, "txtUID", "100001");
        testsupport::typeInto(&form, "txtPWD", "1234");
        testsupport::click(&form, "cmdLogin");
        const QString failed = errorText({6, refusalOf(c.reason)});
        // The version check, then the login.
        EXPECT_EQ(script.texts().count(failed), 2) << script.texts().join('|').toStdString();
        EXPECT_TRUE(demo.requests().isEmpty());
        EXPECT_TRUE(screens::requested().isEmpty());
    }
}

// The engine trusts the system's authorities only: the program's extra one is what lets a live
// page on https load. Without it the tile is marked with the refusal, and no live page is served.
TEST_F(HttpsService, ALivePageWhoseCertificateIsRefusedIsMarkedWithTheReason) {
    DemoService demo({"--no-ftp", "--tls"});
    ASSERT_TRUE(demo.isReady());
    ASSERT_TRUE(QFile::copy(demo.settingsFile(), folder.filePath("Inet.ini")));
    ReadSettings();
    ASSERT_FALSE(tls::trustAuthorityFile(demo.authorityFile()));
    QDir().mkpath(folder.filePath("html"));
    HttpTransfer inet;
    ASSERT_TRUE(LogIn(inet, QStringLiteral("1000000001"), QStringLiteral("100001"),
                      QStringLiteral("1234")));
    registerLiveScreens();
    tls::trustAuthorityFile({});
    demo.clearRequests();

    gCurPage = 0;
    gSinglePos = 0;
    auto live = std::make_unique<frmLive>();
    live->show();
    auto* viewer = control<BrowserView>(live.get(), "ie");
    LiveWatch* watch = LiveWatch::of(live.get());
    ASSERT_TRUE(waitUntil([&] { return watch->marked(viewer); }, LiveWatch::kFirstPictureMs));
    EXPECT_EQ(viewer->certificateRefusal(), refusalOf(kUntrusted));
    auto* mark = live->findChild<QLabel*>("lblStopped");
    ASSERT_NE(mark, nullptr);
    EXPECT_EQ(mark->text(), QStringLiteral("映像を受信できません\n") + refusalOf(kUntrusted) +
                                QStringLiteral("\n再接続中…"));
    for (const testsupport::DemoRequest& request : demo.requests()) {
        EXPECT_FALSE(request.path.startsWith("/html/")) << request.path.toStdString();
    }
}

} // namespace
