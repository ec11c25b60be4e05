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
// the black of a page still waiting counts as none). The first picture of a page that was just
// loaded only counts once a second one differs from it: an error page does not change. A view whose
// picture has not changed for kStalledMs (or that never showed one since its camera's page was
// loaded) is marked, and loaded again as the screen loaded it, after 2, 4, 8 ... at most 30
// seconds, one load at a time per view; never while a wait runs or a screen change or request is
// under way. A marked view is looked at four times a second, and the mark goes with the first new
// picture. A view that is stopped or quit is no longer watched; the watch goes with its screen.
class LiveWatch : public QObject {
    Q_OBJECT

public:
    static constexpr int kStalledMs = 5000;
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
        qint64 loadedAt = 0;     // when the camera's page was loaded (not reloaded)
        qint64 lastPicture = 0;  // the last change of its picture since; 0: none
        QImage seen;             // the last picture seen
        bool seenOnPage = false; // seen is one of the page loaded last
        qint64 nextLook = 0;
        QPointer<StoppedMark> mark;
        int reloads = 0;       // reloads since the mark came
        qint64 nextReload = 0; // while marked
    };

    explicit LiveWatch(QWidget* form);
    Watched* find(const BrowserView* view);
    const Watched* find(const BrowserView* view) const;
    // Looks at what the view shows; true when it is a new picture.
    static bool newPicture(Watched& watched);
    void tick();
    void markStopped(Watched& watched, qint64 now);
    void unmark(Watched& watched);
    void reloadDue(qint64 now);
    static QString markText(const Watched& watched);

    std::vector<Watched> m_views;
    QTimer m_tick;
    bool m_reloading = false;
};
