#include "BrowserStage.h"

#include "BrowserView.h"
#include "EngineParts.h"

#include <QAuthenticator>
#include <QDateTime>
#include <QJsonArray>
#include <QJsonDocument>
#include <QRegion>
#include <QTimer>
#include <QVBoxLayout>
#include <QWebEngineNewWindowRequest>
#include <QWebEnginePage>
#include <QWebEngineScript>
#include <QWebEngineScriptCollection>
#include <QWebEngineView>

namespace {

// The stage's page: frames the program places, a new frame for each navigation, so that a load of
// the page before can never be told as the new one's. A frame's load is told on the console as
// "stage-load <frame> <navigation> <1|0>", 0 when the frame shows the engine's error page instead
// of its page. A page that no script of the stage can reach (of another site, or sent there by a
// redirect) tells of itself (kDocumentTeller); the engine's error page does not.
const char kStagePage[] = R"(<!DOCTYPE html>
<html><head><style>
html, body { margin: 0; overflow: hidden; }
iframe { position: absolute; border: 0; display: block; }
</style><script>
addEventListener('message', (e) => {
  if (!e.data || typeof e.data.stageDocument !== 'string') {
    return;
  }
  for (const f of document.getElementsByTagName('iframe')) {
    if (f.contentWindow === e.source) {
      f.dataset.document = e.data.stageDocument;
    }
  }
});
function place(id, load, url, judge, x, y, w, h) {
  const f = document.createElement('iframe');
  f.id = 'f' + id;
  f.scrolling = 'no';
  // Everything a page may do in its frame but take the stage's whole page elsewhere.
  f.sandbox = 'allow-scripts allow-same-origin allow-forms allow-popups ' +
    'allow-popups-to-escape-sandbox allow-modals allow-pointer-lock allow-downloads';
  Object.assign(f.style, { left: x + 'px', top: y + 'px', width: w + 'px', height: h + 'px' });
  const tell = () => {
    let shown = !judge || /^(https?|file):$/.test(f.dataset.document || '');
    try { shown = shown || f.contentDocument !== null; } catch (e) {}
    console.log('stage-load ' + id + ' ' + load + ' ' + (shown ? 1 : 0));
  };
  // A page's word about itself may come just after its load.
  f.onload = () => setTimeout(tell, f.dataset.document ? 0 : 200);
  f.src = url;
  const before = document.getElementById('f' + id);
  if (before) {
    before.replaceWith(f);
  } else {
    document.body.appendChild(f);
  }
}
function stopFrame(id) {
  const f = document.getElementById('f' + id);
  try { f.contentWindow.stop(); } catch (e) {}
}
function quitFrame(id) {
  const f = document.getElementById('f' + id);
  if (f) {
    f.remove();
  }
}
</script></head><body></body></html>)";

// Runs in every document of the stage's frames, apart from the pages' own scripts: the frames'
// own pages tell the stage the scheme of their address (an error page's is not http).
const char kDocumentTeller[] = R"(
if (window.parent !== window && window.parent === window.top) {
  window.top.postMessage({ stageDocument: location.protocol }, '*');
}
)";

// After the renderer process of the stage ended (all its frames with it), the stage is loaded
// again after 2, 4, 8 ... at most 30 seconds while it keeps ending; a stage that ran for
// kSteadyMs starts the pauses again from the first.
constexpr int kFirstRestartMs = 2000;
constexpr int kLongestRestartMs = 30000;
constexpr qint64 kSteadyMs = 60000;
// A window a page asks for within this time of a press on its view is the user's doing.
constexpr qint64 kUserActionMs = 5000;
// The requests given an account that a challenge may still be answered for.
constexpr qsizetype kAccountsRemembered = 64;

const QString kLoadTold = QStringLiteral("stage-load ");

// The stage's page: hears the loads its frames tell, from its own script only, and stays the
// stage: once its own page is loaded, no frame (a link with target=_top, a script setting
// top.location) takes the whole page elsewhere.
class StagePage : public QWebEnginePage {
public:
    using Heard = std::function<void(const QString&)>;
    StagePage(QUrl base, Heard heard, QObject* parent)
        : QWebEnginePage(engineparts::sharedProfile(), parent), m_base(std::move(base)),
          m_heard(std::move(heard)) {
        QWebEngineScript teller;
        teller.setName(QStringLiteral("stage-document-teller"));
        teller.setSourceCode(QString::fromLatin1(kDocumentTeller));
        teller.setInjectionPoint(QWebEngineScript::DocumentCreation);
        teller.setWorldId(QWebEngineScript::ApplicationWorld);
        teller.setRunsOnSubFrames(true);
        scripts().insert(teller);
    }

    // Loads the stage's own page: the one main-frame navigation the page takes.
    void loadStage(const QString& html) {
        m_ownLoad = true;
        setHtml(html, m_base);
    }

protected:
    bool acceptNavigationRequest(const QUrl& url, NavigationType, bool isMainFrame) override {
        if (!isMainFrame) {
            return true;
        }
        const bool own = m_ownLoad && url.scheme() == QLatin1String("data");
        m_ownLoad = false;
        return own;
    }

    void javaScriptConsoleMessage(JavaScriptConsoleMessageLevel, const QString& message, int,
                                  const QString& source) override {
        if (QUrl(source) == m_base && message.startsWith(kLoadTold)) {
            m_heard(message.mid(kLoadTold.size()));
        }
    }

private:
    QUrl m_base;
    Heard m_heard;
    bool m_ownLoad = false;
};

QString origin(const QUrl& url) {
    return url
        .adjusted(QUrl::RemovePath | QUrl::RemoveQuery | QUrl::RemoveFragment |
                  QUrl::RemoveUserInfo)
        .toString();
}

} // namespace

BrowserStage::BrowserStage(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("stage"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
}

BrowserStage* BrowserStage::under(std::span<BrowserView* const> views) {
    auto* stage = new BrowserStage(views.front()->parentWidget());
    QRegion places;
    for (BrowserView* view : views) {
        places += view->geometry();
        stage->m_views.append(view);
        stage->m_loads.append(0);
    }
    stage->setGeometry(places.boundingRect());
    stage->setMask(places.translated(-stage->pos()));
    stage->stackUnder(views.front());
    for (BrowserView* view : views) {
        view->showIn(stage);
    }
    stage->show();
    return stage;
}

int BrowserStage::idOf(const BrowserView* view) const {
    for (qsizetype id = 0; id < m_views.size(); ++id) {
        if (m_views[id] == view) {
            return static_cast<int>(id);
        }
    }
    return -1;
}

QRect BrowserStage::place(const BrowserView* view) const {
    return view->geometry().translated(-pos());
}

void BrowserStage::createPage(const QUrl& base) {
    m_view = new QWebEngineView(this);
    m_view->setContextMenuPolicy(Qt::NoContextMenu);
    auto* page = new StagePage(
        base, [this](const QString& message) { frameLoaded(message); }, m_view);
    engineparts::sendHeaders(
        page, [stage = QPointer<BrowserStage>(this)](const QUrl& url, const QUrl& initiator) {
            return stage ? stage->accountFor(url, initiator) : QByteArray();
        });
    engineparts::acceptServiceTls(page, [this](const QUrl& url, const QString& refusal) {
        for (const QPointer<BrowserView>& view : std::as_const(m_views)) {
            if (view) {
                view->certificateRefused(url, refusal);
            }
        }
    });
    m_view->setPage(page);
    layout()->addWidget(m_view);
    connect(page, &QWebEnginePage::loadFinished, this, [this](bool ok) {
        if (!ok) {
            return; // a stage page that ended with its renderer: a fresh one comes
        }
        m_ready = true;
        for (const QString& script : std::exchange(m_pending, {})) {
            m_view->page()->runJavaScript(script);
        }
    });
    connect(page, &QWebEnginePage::authenticationRequired, this,
            [this](const QUrl& requestUrl, QAuthenticator* authenticator) {
                // Only a request that was given its camera's account is answered again.
                BrowserView* view =
                    m_accountSent.contains(requestUrl) ? viewFor(requestUrl) : nullptr;
                if (!view || !view->answerChallenge(requestUrl, authenticator)) {
                    *authenticator = QAuthenticator(); // cancelled explicitly
                }
            });
    connect(page, &QWebEnginePage::newWindowRequested, this,
            [this](QWebEngineNewWindowRequest& request) {
                bool handled = false;
                if (BrowserView* view = pressedView()) {
                    emit view->newWindowRequested(request.requestedUrl(), handled);
                }
                if (!handled) {
                    engineparts::openPopup(request, m_view->page()->profile());
                }
            });
    auto* input = new engineparts::InputWatch(m_view);
    connect(input, &engineparts::InputWatch::pressed, this, [this](QPoint at) {
        m_pressed = viewAt(at);
        m_pressedAt = QDateTime::currentMSecsSinceEpoch();
    });
    connect(input, &engineparts::InputWatch::doubleClicked, this, [this](QPoint at) {
        if (BrowserView* view = viewAt(at)) {
            emit view->doubleClicked();
        }
    });
    connect(page, &QWebEnginePage::renderProcessTerminated, this, &BrowserStage::rendererEnded);
    m_origin = origin(base);
    loadStagePage();
}

void BrowserStage::rendererEnded() {
    // Every frame went with the renderer process: the views say so (their watch marks them), and
    // a fresh stage page shows every view's page again, after a pause that grows while the
    // renderer keeps ending.
    m_ready = false;
    const qint64 time = QDateTime::currentMSecsSinceEpoch();
    if (time - m_lastEnd >= kSteadyMs) {
        m_restarts = 0;
    }
    m_lastEnd = time;
    const int pause = static_cast<int>(
        std::min<qint64>(qint64{kFirstRestartMs} << std::min(m_restarts, 8), kLongestRestartMs));
    ++m_restarts;
    for (const QPointer<BrowserView>& view : m_views) {
        if (view && !view->url().isEmpty()) {
            view->frameLoaded(false);
        }
    }
    QTimer::singleShot(pause, this, [this] {
        loadStagePage();
        for (const QPointer<BrowserView>& view : m_views) {
            if (view && !view->url().isEmpty()) {
                view->navigate(view->url());
            }
        }
    });
}

void BrowserStage::loadStagePage() {
    static_cast<StagePage*>(m_view->page())->loadStage(QString::fromUtf8(kStagePage));
}

QByteArray BrowserStage::accountFor(const QUrl& url, const QUrl& initiator) {
    // A camera's account goes only with what the camera's own pages ask of it, and with the
    // service's live pages placing its viewer; never with a request that another camera's page
    // makes (an <img> or a frame of camera A in camera B's viewer).
    BrowserView* view = viewFor(url);
    const QString from = origin(initiator);
    if (!view || (from != origin(url) && from != m_origin)) {
        return {};
    }
    m_accountSent.insert(url);
    if (m_accountSent.size() > kAccountsRemembered) {
        m_accountSent.erase(m_accountSent.cbegin());
    }
    return view->cameraAuthorization(url);
}

BrowserView* BrowserStage::viewAt(QPoint at) const {
    for (const QPointer<BrowserView>& view : m_views) {
        if (view && place(view).contains(at)) {
            return view;
        }
    }
    return nullptr;
}

BrowserView* BrowserStage::pressedView() const {
    const bool recent = QDateTime::currentMSecsSinceEpoch() - m_pressedAt < kUserActionMs;
    return recent && m_pressed && !m_pressed->url().isEmpty() ? m_pressed.data() : nullptr;
}

BrowserView* BrowserStage::viewFor(const QUrl& url) const {
    for (const QPointer<BrowserView>& view : m_views) {
        if (view && view->isCamera(url)) {
            return view;
        }
    }
    return nullptr;
}

void BrowserStage::run(const QString& script) {
    if (m_ready) {
        m_view->page()->runJavaScript(script);
    } else {
        m_pending.append(script);
    }
}

void BrowserStage::navigate(BrowserView* view, const QUrl& url) {
    const int id = idOf(view);
    if (id < 0) {
        return;
    }
    if (!m_view) {
        createPage(QUrl(origin(url) + u'/'));
    }
    const QRect at = place(view);
    const QJsonArray arguments = {id,
                                  ++m_loads[id],
                                  url.toString(QUrl::FullyEncoded),
                                  origin(url) == m_origin,
                                  at.x(),
                                  at.y(),
                                  at.width(),
                                  at.height()};
    run(QStringLiteral("place(...%1)")
            .arg(QString::fromUtf8(QJsonDocument(arguments).toJson(QJsonDocument::Compact))));
}

void BrowserStage::frameLoaded(const QString& message) {
    const QStringList parts = message.split(u' ');
    const int id = parts.value(0).toInt();
    if (parts.size() != 3 || id < 0 || id >= m_views.size() || parts[1].toInt() != m_loads[id] ||
        !m_views[id]) {
        return; // an earlier navigation ending after a newer one began
    }
    m_views[id]->frameLoaded(parts[2] == QLatin1String("1"));
}

void BrowserStage::stop(BrowserView* view) {
    if (const int id = idOf(view); id >= 0 && m_view) {
        run(QStringLiteral("stopFrame(%1)").arg(id));
    }
}

void BrowserStage::quit(BrowserView* view) {
    if (const int id = idOf(view); id >= 0 && m_view) {
        ++m_loads[id]; // a load still under way is not told any more
        run(QStringLiteral("quitFrame(%1)").arg(id));
    }
}

QImage BrowserStage::picture(const BrowserView* view) const {
    return m_view ? m_view->grab(place(view)).toImage() : QImage();
}

QWidget* BrowserStage::inputWidget() const {
    return m_view ? m_view->focusProxy() : nullptr;
}
