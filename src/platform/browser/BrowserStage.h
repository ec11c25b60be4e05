#pragma once

#include <QImage>
#include <QList>
#include <QPointer>
#include <QSet>
#include <QStringList>
#include <QUrl>
#include <QWidget>
#include <span>

class BrowserView;
class QWebEngineView;

// One engine page that shows the pages of several views, each in a frame at its view's place.
// Every page of its own is a compositor of its own, so a screen of 16 views sends each camera
// picture through the engine's whole way to the window; one page gathers the pictures of its
// frames, for about 0.6 times the processor time. The stage lies under its views (which stay,
// transparent, for their titles, marks and place), shows only their places, and takes their
// clicks: a double click goes to the view under it, and a window a page asks for goes to the view
// the user has just pressed. A camera's account goes only with the requests of that camera's own
// pages and of the service's pages, never with one that another camera's page makes.
class BrowserStage : public QWidget {
    Q_OBJECT

public:
    // A stage under views (children of one widget, made in their stacking order): every view
    // shows its pages in the stage from then on.
    static BrowserStage* under(std::span<BrowserView* const> views);

    // Called by the views.
    void navigate(BrowserView* view, const QUrl& url);
    void stop(BrowserView* view);
    void quit(BrowserView* view);
    QImage picture(const BrowserView* view) const;
    QWidget* inputWidget() const;
    // The view's place in the stage.
    QRect place(const BrowserView* view) const;

private:
    explicit BrowserStage(QWidget* parent);
    // Runs script in the stage's page, once the page is there.
    void run(const QString& script);
    int idOf(const BrowserView* view) const;
    void createPage(const QUrl& base);
    void loadStagePage();
    void rendererEnded();
    void frameLoaded(const QString& message);
    BrowserView* viewFor(const QUrl& url) const;
    // The Authorization header for a request to url that a document of initiator makes.
    QByteArray accountFor(const QUrl& url, const QUrl& initiator);
    BrowserView* viewAt(QPoint at) const;
    // The view the user pressed a moment ago, when it shows a page.
    BrowserView* pressedView() const;

    QList<QPointer<BrowserView>> m_views;
    QList<int> m_loads; // per view: the number of its last navigation, which its load reports
    QWebEngineView* m_view = nullptr;
    QString m_origin;
    bool m_ready = false;
    QStringList m_pending;
    QSet<QUrl> m_accountSent;
    QPointer<BrowserView> m_pressed;
    qint64 m_pressedAt = 0;
    int m_restarts = 0;   // renderer ends in a row
    qint64 m_lastEnd = 0; // when the renderer last ended
};
