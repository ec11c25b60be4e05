#include "BrowserView.h"

#include "BrowserStage.h"
#include "EngineParts.h"
#include "platform/base/Waits.h"
#include "platform/gui/Widgets.h"
#include "platform/gui/ZoomOverlay.h"

#include <QAuthenticator>
#include <QCoreApplication>
#include <QPointer>
#include <QVBoxLayout>
#include <QWebEngineLoadingInfo>
#include <QWebEngineNewWindowRequest>
#include <QWebEnginePage>
#include <QWebEngineProfile>
#include <QWebEngineSettings>
#include <QWebEngineView>
#include <unistd.h>

namespace {

// How often a zoomed view takes its page's picture: about 30 pictures a second.
constexpr int kZoomFeedMs = 33;

// The flags with feature added to their one --disable-features switch (the engine keeps only one
// such switch, so a list the user gave is extended, not replaced).
QByteArray withFeatureDisabled(QByteArray flags, const QByteArray& feature) {
    const QByteArray option = "--disable-features=";
    const qsizetype at = flags.indexOf(option);
    if (at < 0) {
        return (flags + ' ' + option + feature).trimmed();
    }
    const qsizetype valueAt = at + option.size();
    const qsizetype end = flags.indexOf(' ', valueAt);
    const QByteArray value = flags.mid(valueAt, end < 0 ? -1 : end - valueAt);
    if (!value.split(',').contains(feature)) {
        flags.insert(end < 0 ? flags.size() : end, value.isEmpty() ? feature : ',' + feature);
    }
    return flags;
}

} // namespace

BrowserView::BrowserView(QWidget* parent) : QWidget(parent) {
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    m_zoomFeed.setInterval(kZoomFeedMs);
    connect(&m_zoomFeed, &QTimer::timeout, this, &BrowserView::feedZoom);
    // The engine page comes with the first navigation, whose address chooses its profile.
}

BrowserView::~BrowserView() = default;

void BrowserView::prepareEngine() {
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    if (::geteuid() == 0) {
        qputenv("QTWEBENGINE_DISABLE_SANDBOX", "1");
    }
    QByteArray flags = qgetenv("QTWEBENGINE_CHROMIUM_FLAGS");
    // One renderer process for all pages of a profile: without it every screen's first page (a
    // grid's stage, the single view after a grid) waited for a renderer process to start, and the
    // one it replaced ended a moment later.
    if (!flags.contains("--renderer-process-limit") && !flags.contains("--single-process")) {
        flags = (flags + " --renderer-process-limit=1").trimmed();
    }
    // Every camera picture is a new image, decoded into the engine's discardable memory, which it
    // only gives back at its limit: 512 MB on a desktop, an eighth of that on a device it takes
    // for a small one. Sixteen streaming tiles reached that limit within two minutes.
    if (!flags.contains("--enable-low-end-device-mode")) {
        flags = (flags + " --enable-low-end-device-mode").trimmed();
    }
    // The engine holds a new page's first pictures back until the page itself has painted text or
    // a picture, or for half a second. A live page's picture is painted by the camera's viewer in
    // a frame, which does not count, so every live page would show its picture half a second
    // after it has arrived.
    qputenv("QTWEBENGINE_CHROMIUM_FLAGS", withFeatureDisabled(flags, "PaintHolding"));
    // Each view is a scene of its own that the toolkit composes into the window. With OpenGL
    // (a software one where no graphics card serves the display) every new camera picture
    // composes the whole window again: 16 tiles took 1.6 cores on a virtual display, in software
    // 0.8, for the same pictures.
    if (qEnvironmentVariableIsEmpty("QT_QUICK_BACKEND")) {
        qputenv("QT_QUICK_BACKEND", "software");
    }
}

void BrowserView::createPage(QWebEngineProfile* profile) {
    m_view = new QWebEngineView(this);
    m_view->setContextMenuPolicy(Qt::NoContextMenu);
    auto* page = new QWebEnginePage(profile, m_view);
    // A page the program writes itself (a local file) frames a camera's viewer.
    page->settings()->setAttribute(QWebEngineSettings::LocalContentCanAccessRemoteUrls, true);
    // The page of its own shows one camera's pages: the account goes with every request to it.
    engineparts::sendHeaders(page,
                             [view = QPointer<BrowserView>(this)](const QUrl& url, const QUrl&) {
                                 return view ? view->cameraAuthorization(url) : QByteArray();
                             });
    engineparts::acceptServiceTls(page, [this](const QUrl& url, const QString& refusal) {
        certificateRefused(url, refusal);
    });
    m_view->setPage(page);
    layout()->addWidget(m_view);
    setFocusProxy(m_view);
    auto* input = new engineparts::InputWatch(m_view, [this](QWidget* widget) {
        if (m_zoom) {
            m_zoom->watchInput(widget);
        }
    });
    connect(input, &engineparts::InputWatch::doubleClicked, this, &BrowserView::doubleClicked);
    if (m_zoom) {
        m_zoom->raise();
    }

    connect(page, &QWebEnginePage::loadingChanged, this, [this](const QWebEngineLoadingInfo& info) {
        if (info.url() != m_target) {
            return; // an earlier navigation ending after a newer one began
        }
        switch (info.status()) {
        case QWebEngineLoadingInfo::LoadStartedStatus:
            m_readyState = QStringLiteral("loading");
            break;
        case QWebEngineLoadingInfo::LoadSucceededStatus:
        case QWebEngineLoadingInfo::LoadStoppedStatus:
            m_readyState = QStringLiteral("complete");
            break;
        case QWebEngineLoadingInfo::LoadFailedStatus:
            m_readyState = QStringLiteral("complete");
            emit navigationError();
            break;
        }
    });
    connect(page, &QWebEnginePage::authenticationRequired, this,
            [this](const QUrl& requestUrl, QAuthenticator* authenticator) {
                if (!answerChallenge(requestUrl, authenticator)) {
                    // Cancelled explicitly, or the engine asks again and again.
                    *authenticator = QAuthenticator();
                }
            });
    connect(page, &QWebEnginePage::newWindowRequested, this,
            [this](QWebEngineNewWindowRequest& request) { onNewWindow(request); });
}

void BrowserView::onNewWindow(QWebEngineNewWindowRequest& request) {
    bool handled = false;
    emit newWindowRequested(request.requestedUrl(), handled);
    if (!handled) {
        engineparts::openPopup(request, m_view->page()->profile());
    }
}

void BrowserView::showIn(BrowserStage* stage) {
    m_stage = stage;
    // Its picture is the stage's beneath it, and so are its clicks.
    setAttribute(Qt::WA_TransparentForMouseEvents);
}

void BrowserView::navigate(const QUrl& url) {
    m_target = url;
    m_certificateRefusal.clear();
    m_readyState = QStringLiteral("loading");
    if (m_stage) {
        m_stage->navigate(this, url);
        return;
    }
    QWebEngineProfile* profile = engineparts::profileFor(url);
    if (m_view && m_view->page()->profile() != profile) {
        retirePage(); // the page of the other profile
    }
    if (!m_view) {
        createPage(profile);
    }
    m_view->setUrl(url);
}

void BrowserView::frameLoaded(bool shown) {
    m_readyState = QStringLiteral("complete");
    if (!shown) {
        emit navigationError();
    }
}

// Only the server of the page the view shows: another server a page asks (a picture, a frame)
// does not make the page itself unreachable.
void BrowserView::certificateRefused(const QUrl& url, const QString& refusal) {
    if (url.host() == m_target.host() && url.port() == m_target.port()) {
        m_certificateRefusal = refusal;
    }
}

void BrowserView::stop() {
    if (m_stage) {
        m_stage->stop(this);
    } else if (m_view) {
        m_view->stop();
    }
    emit pageEnded();
}

void BrowserView::quit() {
    if (m_stage) {
        m_stage->quit(this);
    } else if (m_view) {
        retirePage();
    }
    m_target = QUrl();
    m_readyState = QStringLiteral("uninitialized");
    clearCameraAccount(); // nothing of a later page acts with this camera's account
    emit pageEnded();
}

void BrowserView::retirePage() {
    m_view->page()->disconnect(this); // nothing of the released page reaches this view
    m_view->page()->setUrlRequestInterceptor(nullptr);
    m_view->page()->setAudioMuted(true); // silent now, not when the page goes
    m_view->stop();                      // ends its streams now, too
    m_view->hide();
    // Deleted once no wait runs and the handler that quit it has returned: a handler of the page
    // may still be on the stack, and a switch has by then made the next screen's pages, so the
    // engine keeps the renderer process they share instead of starting another.
    waits::retire(m_view);
    m_view = nullptr;
}

bool BrowserView::busy() const {
    if (m_stage) {
        return m_readyState == QLatin1String("loading");
    }
    return m_view && m_view->page()->isLoading();
}

QString BrowserView::readyState() const {
    return m_readyState;
}

QUrl BrowserView::url() const {
    return m_target;
}

void BrowserView::setCameraAccount(const QString& host, int port, const QString& user,
                                   const QString& password) {
    m_cameraHost = host;
    m_cameraPort = port;
    m_cameraUser = user;
    m_cameraPassword = password;
}

void BrowserView::clearCameraAccount() {
    setCameraAccount({}, 0, {}, {});
}

bool BrowserView::isCamera(const QUrl& url) const {
    return !m_cameraUser.isEmpty() && url.host() == m_cameraHost && url.port(80) == m_cameraPort;
}

QByteArray BrowserView::cameraAuthorization(const QUrl& url) const {
    if (!isCamera(url)) {
        return {};
    }
    return "Basic " + (m_cameraUser + u':' + m_cameraPassword).toUtf8().toBase64();
}

bool BrowserView::answerChallenge(const QUrl& url, QAuthenticator* authenticator) const {
    if (!isCamera(url)) {
        return false;
    }
    authenticator->setUser(m_cameraUser);
    authenticator->setPassword(m_cameraPassword);
    return true;
}

QUrl BrowserView::withCameraAccount(const QUrl& url) const {
    if (!isCamera(url)) {
        return url;
    }
    QUrl result = url;
    result.setUserName(m_cameraUser);
    result.setPassword(m_cameraPassword);
    return result;
}

QImage BrowserView::snapshot() const {
    if (m_stage) {
        return m_target.isEmpty() ? QImage() : m_stage->picture(this);
    }
    return m_view ? m_view->grab().toImage() : QImage();
}

QWidget* BrowserView::inputWidget() const {
    if (m_stage) {
        return m_stage->inputWidget();
    }
    return m_view ? m_view->focusProxy() : nullptr;
}

QRect BrowserView::inputArea() const {
    if (m_stage) {
        return m_stage->place(this);
    }
    const QWidget* input = inputWidget();
    return input ? input->rect() : QRect();
}

void BrowserView::enablePictureZoom() {
    if (m_zoom) {
        return;
    }
    m_zoom = new ZoomOverlay(this);
    m_zoom->setDoubleClickResets(true);
    if (m_view) {
        for (QWidget* input : m_view->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
            m_zoom->watchInput(input);
        }
    }
    connect(m_zoom, &ZoomOverlay::zoomChanged, this, [this](double factor) {
        if (factor > 1.0) {
            if (!m_zoomFeed.isActive()) {
                feedZoom();
                m_zoomFeed.start();
            }
        } else {
            m_zoomFeed.stop();
            m_zoom->setPicture(QImage());
        }
    });
}

void BrowserView::feedZoom() {
    // A page that cannot be seen draws nothing: its grab would be grey.
    if (m_zoom && m_view && m_zoom->isVisible() && widgets::onScreen(this)) {
        m_zoom->setPicture(m_view->grab().toImage());
    }
}
