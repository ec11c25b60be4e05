#include "BrowserStage.h"

#include "BrowserView.h"
#include "EngineParts.h"

#include <QAuthenticator>
#include <QJsonArray>
#include <QJsonDocument>
#include <QRegion>
#include <QTimer>
#include <QVBoxLayout>
#include <QWebEngineNewWindowRequest>
#include <QWebEnginePage>
#include <QWebEngineView>

namespace {

// The stage's page: frames the program places. A frame's load is told on the console as
// "stage-load <frame> <navigation> <1|0>", 0 when the frame shows the engine's error page
// instead of its page (a page of the stage's own site that no script can reach); a page of
// another site counts as shown.
const char kStagePage[] = R"(<!DOCTYPE html>
<html><head><style>
html, body { margin: 0; overflow: hidden; }
iframe { position: absolute; border: 0; display: block; }
</style><script>
function place(id, load, url, judge, x, y, w, h) {
  let f = document.getElementById('f' + id);
  const fresh = !f;
  if (fresh) {
    f = document.createElement('iframe');
    f.id = 'f' + id;
    f.scrolling = 'no';
  }
  Object.assign(f.style, { left: x + 'px', top: y + 'px', width: w + 'px', height: h + 'px' });
  f.onload = () => {
    let shown = !judge;
    try { shown = shown || f.contentDocument !== null; } catch (e) {}
    console.log('stage-load ' + id + ' ' + load + ' ' + (shown ? 1 : 0));
  };
  f.src = url;
  if (fresh) {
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

const QString kLoadTold = QStringLiteral("stage-load ");

// The stage's page: hears the loads its frames tell, from its own script only.
class StagePage : public QWebEnginePage {
public:
    using Heard = std::function<void(const QString&)>;
    StagePage(QUrl base, Heard heard, QObject* parent)
        : QWebEnginePage(engineparts::sharedProfile(), parent), m_base(std::move(base)),
          m_heard(std::move(heard)) {}

protected:
    void javaScriptConsoleMessage(JavaScriptConsoleMessageLevel, const QString& message, int,
                                  const QString& source) override {
        if (QUrl(source) == m_base && message.startsWith(kLoadTold)) {
            m_heard(message.mid(kLoadTold.size()));
        }
    }

private:
    QUrl m_base;
    Heard m_heard;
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
    engineparts::sendHeaders(page, [stage = QPointer<BrowserStage>(this)](const QUrl& url) {
        BrowserView* view = stage ? stage->viewFor(url) : nullptr;
        return view ? view->cameraAuthorization(url) : QByteArray();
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
                BrowserView* view = viewFor(requestUrl);
                if (!view || !view->answerChallenge(requestUrl, authenticator)) {
                    *authenticator = QAuthenticator(); // cancelled explicitly
                }
            });
    connect(page, &QWebEnginePage::newWindowRequested, this,
            [this](QWebEngineNewWindowRequest& request) {
                // The camera the window is for; else the first view that shows a page.
                BrowserView* view = viewFor(request.requestedUrl());
                for (qsizetype id = 0; !view && id < m_views.size(); ++id) {
                    if (m_views[id] && !m_views[id]->url().isEmpty()) {
                        view = m_views[id];
                    }
                }
                bool handled = false;
                if (view) {
                    emit view->newWindowRequested(request.requestedUrl(), handled);
                }
                if (!handled) {
                    engineparts::openPopup(request, m_view->page()->profile());
                }
            });
    auto* input = new engineparts::InputWatch(m_view);
    connect(input, &engineparts::InputWatch::doubleClicked, this, [this](QPoint at) {
        for (const QPointer<BrowserView>& view : m_views) {
            if (view && place(view).contains(at)) {
                emit view->doubleClicked();
                return;
            }
        }
    });
    // Every frame goes with the renderer process: a fresh stage page, every view's page in it
    // again.
    connect(page, &QWebEnginePage::renderProcessTerminated, this, [this, base] {
        m_ready = false;
        QTimer::singleShot(0, this, [this, base] {
            loadStagePage(base);
            for (const QPointer<BrowserView>& view : m_views) {
                if (view && !view->url().isEmpty()) {
                    view->navigate(view->url());
                }
            }
        });
    });
    m_origin = origin(base);
    loadStagePage(base);
}

void BrowserStage::loadStagePage(const QUrl& base) {
    m_view->setHtml(QString::fromUtf8(kStagePage), base);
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
