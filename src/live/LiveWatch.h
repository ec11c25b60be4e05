#pragma once

#include <QImage>
#include <QLabel>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QTimer>
#include <functional>
#include <vector>

class BrowserView;

// The mark laid over a view whose picture stopped: the last picture dimmed, and what happened.
// Mouse clicks pass through to the view beneath.
class StoppedMark : public QLabel {
    Q_OBJECT

public:
    StoppedMark(BrowserView* view, QImage lastPicture);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QImage m_lastPicture;
};

// Watches the live pictures of one screen's views. A camera's picture gives no sign when it
// stops (the view keeps its last picture), so the watch looks at what each view shows, once a
// second, and sees a new picture when that differs from the last picture it saw (a blank page or
// the black of a page still waiting counts as none). A page that was just loaded shows live
// pictures only once its picture has changed twice after the first one seen: a page settling
// changes once (its frame laid out, then the engine's error page in it), a camera's picture keeps
// changing. While a view's page loads (a live page loads until its camera's first picture has
// come, which takes seconds over a store's line) it is not judged; a load that runs for
// kLongestLoadMs counts as failed. From the end of its load a view has kFirstPictureMs to show a
// picture, and from its first picture kStalledMs to show live pictures; a view whose live picture
// has not changed for kStalledMs is marked too. A marked view is loaded again as the screen loaded
// it, after 2, 4, 8 ... at most 30 seconds, one load at a time per view; never while its load
// runs, a wait runs or a screen change or request is under way. A marked view is looked at four
// times a second, and the mark goes as soon as it shows live pictures again. Nothing is judged
// while the user cannot see the screen (a minimised or hidden window draws no pictures): no look,
// no mark, no reload; when the window is seen again, every view waits for pictures as a freshly
// loaded page does. A view that is stopped or quit is no longer watched; the watch goes with its
// screen.
class LiveWatch : public QObject {
    Q_OBJECT

public:
    static constexpr int kStalledMs = 5000;
    static constexpr int kFirstPictureMs = 10000;
    static constexpr int kLongestLoadMs = 20000;
    static constexpr int kLookMs = 1000;
    static constexpr int kFirstPauseMs = 2000;
    static constexpr int kLongestPauseMs = 30000;

    // How a view loads its camera again: the store address whose answer chooses the site
    // ("L" or "G"), and the load for the site chosen.
    struct Reload {
        QString localAddr;
        std::function<void(const QString& suffix)> load;
    };

    // The watch of the screen form, made on first use.
    static LiveWatch* of(QWidget* form);

    // Starts watching view, which is loading its camera's page now. While the watch itself loads
    // the view again, the view keeps its mark and its pauses.
    void watch(BrowserView* view, Reload reload);
    // Stops watching view (it shows no camera any more) and takes its mark away.
    void forget(BrowserView* view);
    bool marked(const BrowserView* view) const;
    // When the view's picture last changed (milliseconds since the epoch); 0: not since its page
    // was loaded, or the view is not watched.
    qint64 lastPicture(const BrowserView* view) const;
    // When a marked view is loaded again next (milliseconds since the epoch); 0 when unmarked.
    qint64 nextReload(const BrowserView* view) const;
    // The number of views watched.
    int watched() const;
    // Its timer runs (only while it watches a view).
    bool ticking() const { return m_tick.isActive(); }

private:
    struct Watched {
        QPointer<BrowserView> view;
        Reload reload;
        qint64 loadSince = 0;    // when its page's load began
        qint64 waitingSince = 0; // since when it waits for live pictures (see the class)
        qint64 lastPicture = 0;  // the last change of its live picture; 0: none since its load
        QImage seen;             // the last picture seen
        int picturesOnPage = 0;  // the different pictures seen since the page was loaded last
        qint64 nextLook = 0;
        QPointer<StoppedMark> mark;
        int reloads = 0;       // reloads since the mark came
        qint64 nextReload = 0; // while marked
    };

    explicit LiveWatch(QWidget* form);
    Watched* find(const BrowserView* view);
    const Watched* find(const BrowserView* view) const;
    // Looks at what the view shows at time; true when it is a new live picture.
    static bool newPicture(Watched& watched, qint64 time);
    void tick();
    // Not judged while the user cannot see it: no mark, and a fresh wait for pictures.
    void rest(Watched& watched, qint64 time);
    // True while the view's page loads; marks a load that has run too long.
    bool loading(Watched& watched, qint64 time);
    static bool reloadable(const Watched& watched, qint64 time);
    void markStopped(Watched& watched, qint64 now);
    void unmark(Watched& watched);
    void reloadDue(qint64 now);
    static QString markText(const Watched& watched);

    std::vector<Watched> m_views;
    QTimer m_tick;
    bool m_reloading = false;
};
