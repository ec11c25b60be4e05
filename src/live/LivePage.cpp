/*
 * Puts a camera's live page into a browser view and waits for it. ShowCameraPage gives the view
 * the camera's account and registers it with the form's LiveWatch. The reload it registers calls
 * ShowCameraPage again with the site the watch picks; then the view navigates to the service page.
 * SendCameraQuery serializes camera requests through gCamCmdBusy. The single view builds its own
 * frameset page from LivePageText, ViewerUrl and LivePagePath. WaitForPage runs events through two
 * timed phases.
 */
#include "LivePage.h"

#include "CameraAddress.h"
#include "LiveLookups.h"
#include "LiveWatch.h"
#include "account/SessionModel.h"
#include "core/Messages.h"
#include "core/RequestChannel.h"
#include "core/ServiceAddresses.h"
#include "core/Settings.h"
#include "platform/base/HttpTransfer.h"
#include "platform/base/TextCodec.h"
#include "platform/base/Waits.h"
#include "platform/browser/BrowserView.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QLabel>
#include <QPointer>
#include <QScopedValueRollback>
#include <QStringList>
#include <QTimer>

// Set by SendCameraQuery for the duration of one request and restored by rollback when it returns.
bool gCamCmdBusy = false;

namespace {

// The longest each of the two phases of a page wait may run.
constexpr int kPhaseMs = 5000;
// How often a wait looks at the view while nothing else happens.
constexpr int kWaitTickMs = 20;

// The view answers the challenge of the camera its page streams from.
void answerFor(BrowserView* browser, const SelEntry& camera, const QString& host) {
    // A port text that is not a number gives port 0, through QString::toInt.
    browser->setCameraAccount(host, camera.SELCAMPORT.toInt(), camera.SELCAMUID, camera.SELCAMPWD);
}

void showSound(QWidget* form, const SelEntry& camera) {
    auto* sound = form->findChild<BrowserView*>(QStringLiteral("sound"));
    auto* inet = form->findChild<HttpTransfer*>(QStringLiteral("objInet"));
    if (!sound || !inet) {
        return;
    }
    // The sound view is hidden first and stays hidden in three cases: SELSOUND is not 1, the audio
    // query fails or the reply lacks "OutputEnable:1".
    sound->hide();
    if (camera.SELSOUND != 1) {
        return;
    }
    QString reply;
    SendCameraQuery(*inet, QStringLiteral("Get?Func=AudioSetup&Kind=1"),
                    static_cast<int>(&camera - gSelTable.constData()), reply);
    if (!reply.contains(QLatin1String("OutputEnable:1"))) {
        return;
    }
    sound->show();
    // The site is decided for this camera alone, unlike the grids' one echo round.
    const QString suffix = SiteSuffix(camera.SELCAMURL, camera.SELCAMGURL);
    answerFor(sound, camera, HostOfSuffix(suffix, camera.SELCAMURL, camera.SELCAMGURL));
    sound->navigate(QUrl(service::soundPageUrl(camera.SELCAMID, suffix)));
}

// Runs events until done() holds, the deadline passes or the view is gone.
template <typename Done>
void waitPhase(const QPointer<BrowserView>& browser, const bool* navError, Done done) {
    const waits::Scope waiting;
    const QDeadlineTimer deadline(kPhaseMs);
    QTimer tick;
    tick.start(kWaitTickMs); // wakes the loop below while nothing else happens
    // Ends when the view is deleted, done() holds, 5 seconds pass or *navError is set. The 20 ms
    // tick makes WaitForMoreEvents return so these tests run even when no other event comes.
    while (browser && !done() && !deadline.hasExpired() && !(navError && *navError)) {
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    }
}

} // namespace

void ShowCameraPage(int index, BrowserView* browser, QWidget* form) {
    if (index < 0 || index >= gSelTable.size()) {
        return;
    }
    const SelEntry& camera = gSelTable[index];
    const int kind = PageKindOf(form->objectName());
    // Only the single view's kind gets lblHOME and the sound page.
    if (kind == 1) {
        if (auto* home = form->findChild<QLabel*>(QStringLiteral("lblHOME"))) {
            home->setText(QStringLiteral("HOME"));
        }
        showSound(form, camera);
    }
    ShowCameraPage(index, browser, form, SiteSuffix(camera.SELCAMURL, camera.SELCAMGURL));
}

void ShowCameraPage(int index, BrowserView* browser, QWidget* form, const QString& suffix) {
    if (index < 0 || index >= gSelTable.size()) {
        return;
    }
    const SelEntry& camera = gSelTable[index];
    answerFor(browser, camera, HostOfSuffix(suffix, camera.SELCAMURL, camera.SELCAMGURL));
    // A picture that stops is marked, and the page loaded again the same way.
    LiveWatch::of(form)->watch(browser,
                               {camera.SELCAMURL, [index, browser, form](const QString& site) {
                                    ShowCameraPage(index, browser, form, site);
                                }});
    browser->navigate(
        QUrl(service::livePageUrl(camera.SELCAMID, PageKindOf(form->objectName()), suffix)));
    browser->show();
}

void SendCameraQuery(HttpTransfer& inet, const QString& command, int index, QString& reply) {
    // A busy flag or a bad index returns at once and leaves reply as it was.
    if (gCamCmdBusy || index < 0 || index >= gSelTable.size()) {
        return;
    }
    const QScopedValueRollback commandBusy(gCamCmdBusy, true);
    const SelEntry& camera = gSelTable[index];
    const QString url =
        CameraUrl(gCamAdminUser, gCamAdminPassword, CameraHost(camera.SELCAMURL, camera.SELCAMGURL),
                  camera.SELCAMPORT, command);
    // A failure shows the one message of the query, not the transfer's error as well.
    if (FetchBytes(inet, url, kReplyLimit)) {
        reply = textcodec::fromShiftJis(inet.body());
    } else {
        reply.clear();
        ShowMessage(QStringLiteral("カメラコントロール失敗"), dialogs::Icon::Critical);
    }
}

QByteArray LivePageText(const QString& viewerUrl, const QString& resolution) {
    // "640x480" gives width "640" (characters 0 to 2) and height "480" (characters 4 to 6).
    const QString width = resolution.mid(0, 3);
    const QString height = resolution.mid(4, 3);
    const QString indent(10, u' ');
    const QStringList lines = {
        QStringLiteral("<HTML> "),
        QStringLiteral("<HEAD><script language=JavaScript>"),
        QStringLiteral("<!--"),
        QStringLiteral("function kinsi() {"),
        QStringLiteral("if (event.button==2||event.button==3) {"),
        QStringLiteral("alert(\"Don't Look ContextMenu!\");"),
        QStringLiteral("}"),
        QStringLiteral("}"),
        QStringLiteral("// -->"),
        QStringLiteral("</script>"),
        QStringLiteral("</HEAD>"),
        indent + QStringLiteral("<frameset border=\"0\" rows=\"0,%1\"  onMousedown=\"kinsi()\">")
                     .arg(height),
        indent + QStringLiteral("<frame src=\"dummy.html\" scrolling=\"no\" NAME=\"Message\" "
                                "width=\"%1\" height=\"0\">")
                     .arg(width),
        indent + QStringLiteral("<frame src=") + viewerUrl +
            QStringLiteral(" width=%1 scrolling=\"no\" width=\"%2\" height=\"%3\">")
                .arg(resolution, width, height),
        indent + QStringLiteral("</frameset>"),
        QStringLiteral("<BODY onContextmenu=\"return false\" SCROLL=\"no\" width=\"%1\" "
                       "height=\"%2\" >")
            .arg(width, height),
        QStringLiteral("</BODY>"),
        QStringLiteral("</HTML>"),
    };
    // The lines are joined with CR LF, a final CR LF is added, and the text is encoded as
    // Shift_JIS.
    return textcodec::toShiftJis(lines.join(QStringLiteral("\r\n")) + QStringLiteral("\r\n"));
}

QString ViewerUrl(int index, const QString& quality) {
    // index must be a valid row; it is not checked here.
    const SelEntry& camera = gSelTable[index];
    return QStringLiteral("http://") + CameraHost(camera.SELCAMURL, camera.SELCAMGURL) + u':' +
           camera.SELCAMPORT +
           QStringLiteral("/ImageViewer?Mode=Motion&Resolution=640x480&Quality=") + quality;
}

QString LivePagePath(const QString& camId) {
    // A camId of X gives htmlDir()/X_LIVE.html.
    return QDir(htmlDir()).filePath(camId + QStringLiteral("_LIVE.html"));
}

void WaitForPage(BrowserView* browser, const bool* navError) {
    const waits::Scope waiting;
    const QPointer<BrowserView> view(browser);
    // Events run before and between the phases so that load signals already queued are delivered
    // first.
    QCoreApplication::processEvents();
    waitPhase(view, navError, [&] { return !view->busy(); });
    QCoreApplication::processEvents();
    waitPhase(view, navError, [&] { return view->readyState() == QLatin1String("complete"); });
    QCoreApplication::processEvents();
}

void WaitPageComplete(BrowserView* browser) {
    // A null navError makes waitPhase skip the error test.
    WaitForPage(browser, nullptr);
}
