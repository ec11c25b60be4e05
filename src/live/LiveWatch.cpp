#include "LiveWatch.h"

#include "CameraAddress.h"
#include "core/RequestChannel.h"
#include "core/ViewState.h"
#include "platform/base/Waits.h"
#include "platform/browser/BrowserView.h"
#include "platform/gui/Widgets.h"

#include <QDateTime>
#include <QPainter>
#include <algorithm>

namespace {

// How often the watch looks at its views: a stopped picture is marked well within a second.
constexpr int kTickMs = 250;
// The different pictures a freshly loaded page shows before its picture counts as live.
constexpr int kLiveAfterPictures = 3;

qint64 now() {
    return QDateTime::currentMSecsSinceEpoch();
}

// The pause before reload number n (from 0) of a marked view: 2, 4, 8 ... at most 30 seconds.
qint64 pauseBefore(int n) {
    return std::min<qint64>(qint64{LiveWatch::kFirstPauseMs} << std::min(n, 8),
                            LiveWatch::kLongestPauseMs);
}

// The mark's name after its view's: "ie" gives "lblStopped", "ie_3" gives "lblStopped_3".
QString markName(const QString& viewName) {
    return QStringLiteral("lblStopped") + viewName.mid(2);
}

} // namespace

StoppedMark::StoppedMark(BrowserView* view, QImage lastPicture)
    : QLabel(view->parentWidget()), m_lastPicture(std::move(lastPicture)) {
    setObjectName(markName(view->objectName()));
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setGeometry(view->geometry());
    setAlignment(Qt::AlignCenter);
    setWordWrap(true);
    QFont big = font();
    big.setBold(true);
    if (width() < 400) {
        big.setPointSize(9);
    }
    setFont(big);
    raise();
    show();
}

void StoppedMark::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.fillRect(rect(), Qt::black);
    if (!m_lastPicture.isNull()) {
        painter.drawImage(rect(), m_lastPicture);
    }
    painter.fillRect(rect(), QColor(0, 0, 0, 150)); // the frozen picture dimmed
    painter.setPen(QColor(255, 235, 120));
    painter.setFont(font());
    painter.drawText(rect().adjusted(4, 4, -4, -4), Qt::AlignCenter | Qt::TextWordWrap, text());
}

LiveWatch::LiveWatch(QWidget* form) : QObject(form) {
    setObjectName(QStringLiteral("liveWatch"));
    m_tick.setInterval(kTickMs);
    connect(&m_tick, &QTimer::timeout, this, &LiveWatch::tick);
}

LiveWatch* LiveWatch::of(QWidget* form) {
    if (auto* watch = form->findChild<LiveWatch*>(QString(), Qt::FindDirectChildrenOnly)) {
        return watch;
    }
    return new LiveWatch(form);
}

const LiveWatch::Watched* LiveWatch::find(const BrowserView* view) const {
    const auto found = std::find_if(m_views.begin(), m_views.end(),
                                    [view](const Watched& w) { return w.view == view; });
    return found == m_views.end() ? nullptr : &*found;
}

LiveWatch::Watched* LiveWatch::find(const BrowserView* view) {
    return const_cast<Watched*>(std::as_const(*this).find(view));
}

void LiveWatch::watch(BrowserView* view, Reload reload) {
    if (Watched* known = find(view)) {
        known->reload = std::move(reload);
        known->picturesOnPage = 0;
        known->loadSince = now();
        if (m_reloading) {
            return; // the watch's own reload: the view stays marked until a picture comes
        }
        unmark(*known);
        known->waitingSince = now();
        known->lastPicture = 0;
        known->seen = QImage();
        return;
    }
    connect(view, &BrowserView::pageEnded, this, [this, view] { forget(view); });
    connect(view, &BrowserView::navigationError, this, [this, view] {
        if (Watched* failed = find(view); failed && !failed->mark) {
            markStopped(*failed, now());
        }
    });
    Watched watched;
    watched.view = view;
    watched.reload = std::move(reload);
    watched.waitingSince = now();
    watched.loadSince = watched.waitingSince;
    // The views of a screen are looked at in turn, a few at each tick.
    watched.nextLook =
        watched.waitingSince + static_cast<qint64>(m_views.size()) * kTickMs % kLookMs;
    m_views.push_back(std::move(watched));
    m_tick.start();
}

void LiveWatch::forget(BrowserView* view) {
    const auto found = std::find_if(m_views.begin(), m_views.end(),
                                    [view](const Watched& w) { return w.view == view; });
    if (found == m_views.end()) {
        return;
    }
    unmark(*found);
    if (view) {
        view->disconnect(this);
    }
    m_views.erase(found);
    if (m_views.empty()) {
        m_tick.stop();
    }
}

bool LiveWatch::marked(const BrowserView* view) const {
    const Watched* watched = find(view);
    return watched && watched->mark;
}

qint64 LiveWatch::lastPicture(const BrowserView* view) const {
    const Watched* watched = find(view);
    return watched ? watched->lastPicture : 0;
}

qint64 LiveWatch::nextReload(const BrowserView* view) const {
    const Watched* watched = find(view);
    return watched && watched->mark ? watched->nextReload : 0;
}

int LiveWatch::watched() const {
    return static_cast<int>(m_views.size());
}

bool LiveWatch::newPicture(Watched& watched, qint64 time) {
    // Looked at as grabbed: a conversion of each look (four a second a view) would run on the
    // thread pool, whose threads cost more to wake than the conversion itself.
    QImage shown = watched.view->snapshot();
    if (shown.depth() != 32) {
        shown = shown.convertToFormat(QImage::Format_RGB32);
    }
    if (shown.isNull() || shown == watched.seen) {
        return false;
    }
    // One colour all over: a blank page, or a live page whose picture has not come yet.
    const QRgb first = *reinterpret_cast<const QRgb*>(shown.constScanLine(0));
    bool uniform = true;
    for (int y = 0; y < shown.height() && uniform; ++y) {
        const auto* line = reinterpret_cast<const QRgb*>(shown.constScanLine(y));
        uniform = std::all_of(line, line + shown.width(), [first](QRgb p) { return p == first; });
    }
    if (uniform) {
        return false;
    }
    watched.seen = shown;
    if (watched.picturesOnPage >= kLiveAfterPictures) {
        return true;
    }
    if (++watched.picturesOnPage == 1) {
        watched.waitingSince = time; // the page shows something: it has kStalledMs to go live
    }
    return watched.picturesOnPage == kLiveAfterPictures;
}

void LiveWatch::tick() {
    std::erase_if(m_views, [](const Watched& w) { return !w.view; });
    const qint64 time = now();
    const bool seen = widgets::onScreen(static_cast<QWidget*>(parent()));
    for (Watched& watched : m_views) {
        if (!seen || !watched.view->isVisible()) {
            rest(watched, time);
            continue;
        }
        if (loading(watched, time)) {
            continue;
        }
        if (time >= watched.nextLook || watched.mark) {
            watched.nextLook = time + kLookMs;
            if (newPicture(watched, time)) {
                watched.lastPicture = time;
                unmark(watched);
            }
        }
        const qint64 allowed = watched.picturesOnPage == 0 ? kFirstPictureMs : kStalledMs;
        if (!watched.mark &&
            time - std::max(watched.waitingSince, watched.lastPicture) >= allowed) {
            markStopped(watched, time);
        }
    }
    if (seen) {
        reloadDue(time);
    }
    if (m_views.empty()) {
        m_tick.stop();
    }
}

void LiveWatch::rest(Watched& watched, qint64 time) {
    unmark(watched);
    watched.seen = QImage();
    watched.picturesOnPage = 0;
    watched.waitingSince = time;
    watched.loadSince = time;
}

bool LiveWatch::loading(Watched& watched, qint64 time) {
    if (!watched.view->busy()) {
        return false;
    }
    watched.waitingSince = time; // the wait for a picture starts when the load ends
    if (!watched.mark && time - watched.loadSince >= kLongestLoadMs) {
        markStopped(watched, time);
    }
    return true;
}

bool LiveWatch::reloadable(const Watched& watched, qint64 time) {
    // A load still under way is left to finish (restarting it would start the wait for the
    // camera's first picture again), unless it has run too long.
    return watched.mark && time >= watched.nextReload &&
           (!watched.view->busy() || time - watched.loadSince >= kLongestLoadMs);
}

void LiveWatch::markStopped(Watched& watched, qint64 time) {
    watched.mark = new StoppedMark(watched.view, watched.view->snapshot());
    watched.mark->setText(markText(watched));
    watched.reloads = 0;
    watched.nextReload = time + pauseBefore(0);
}

void LiveWatch::unmark(Watched& watched) {
    delete watched.mark.data();
    watched.reloads = 0;
}

QString LiveWatch::markText(const Watched& watched) {
    if (watched.lastPicture == 0) {
        const QString refusal = watched.view->certificateRefusal();
        return QStringLiteral("映像を受信できません\n") +
               (refusal.isEmpty() ? QString() : refusal + u'\n') + QStringLiteral("再接続中…");
    }
    return QStringLiteral("映像が停止しています\n最終映像 ") +
           QDateTime::fromMSecsSinceEpoch(watched.lastPicture)
               .toString(QStringLiteral("HH:mm:ss")) +
           QStringLiteral("\n再接続中…");
}

void LiveWatch::reloadDue(qint64 time) {
    // A load from here must not run inside a wait, a request or a screen change: the screen may be
    // on its way out, and the wait's handler expects the views as it left them.
    if (waits::running() || gBusy || gScreenSwitching) {
        return;
    }
    QList<QPointer<BrowserView>> due;
    QStringList localAddrs;
    for (const Watched& watched : m_views) {
        if (reloadable(watched, time)) {
            due.append(watched.view);
            localAddrs.append(watched.reload.localAddr);
        }
    }
    if (due.isEmpty()) {
        return;
    }
    // The site is chosen anew, as the screen chose it: a store whose line is down falls over to
    // the global address. One round of echoes for every view due.
    const QSet<QString> answering = AnsweringAddresses(localAddrs);
    for (const QPointer<BrowserView>& view : due) {
        Watched* watched = view ? find(view) : nullptr;
        if (!watched || !watched->mark) {
            continue;
        }
        ++watched->reloads;
        watched->nextReload = now() + pauseBefore(watched->reloads);
        const Reload reload = watched->reload;
        m_reloading = true;
        reload.load(SuffixAmong(answering, reload.localAddr));
        m_reloading = false;
    }
}
