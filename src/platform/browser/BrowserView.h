#pragma once

#include <QImage>
#include <QString>
#include <QTimer>
#include <QUrl>
#include <QWidget>

class BrowserStage;
class QAuthenticator;
class QWebEngineNewWindowRequest;
class QWebEngineProfile;
class QWebEngineView;
class ZoomOverlay;

// With the stage of many views (BrowserStage), the one place that knows the browser engine: a
// view that shows web pages with what the live screens ask of a browser (navigate, stop, quit,
// busy, the document's ready state, a signal on a navigation error and one on a page's request for
// a new window). The views' pages keep nothing (no disk cache, no stored cookies); pages from the
// network share one profile, pages of local files have another (engineparts). A view answers a
// Basic challenge only from the camera it shows, with that camera's account, and cancels any other.
// A view has a page of its own, or shows its pages as a frame of a stage beneath it (BrowserStage),
// which costs less for many views on one screen.
class BrowserView : public QWidget {
    Q_OBJECT

public:
    explicit BrowserView(QWidget* parent = nullptr);
    ~BrowserView() override;

    // Prepares the engine before the application object exists: the shared graphics context it
    // needs, its sandbox off when running as root (it refuses to start otherwise), one renderer
    // process for the pages of a profile, which keeps many views lean and switches quick, a
    // bounded memory for decoded pictures, a page's pictures shown as soon as they are drawn, and
    // pages composed in software. Flags the user gave in QTWEBENGINE_CHROMIUM_FLAGS and a
    // QT_QUICK_BACKEND the user chose are kept.
    static void prepareEngine();

    void navigate(const QUrl& url);
    void stop();
    // Releases the page: it is silent and its streams end at once, the view shows nothing; a later
    // navigate starts a fresh page. The released page goes once the handler that quit it has
    // returned.
    void quit();
    // A load is running.
    bool busy() const;
    // "uninitialized" before the first page, "loading" while one loads, "complete" once the
    // last navigation finished (with its page or the engine's error page).
    QString readyState() const;
    QUrl url() const;
    // Why the last navigation's server was refused (its certificate did not verify), in words;
    // empty when it was not.
    QString certificateRefusal() const { return m_certificateRefusal; }

    // The account this view answers the camera at host:port with.
    void setCameraAccount(const QString& host, int port, const QString& user,
                          const QString& password);
    void clearCameraAccount();
    // url with the camera's account in it when it points at the camera this view answers for;
    // otherwise url as it is.
    QUrl withCameraAccount(const QUrl& url) const;

    // What the view's page shows now (without the picture zoom); null while it has no page.
    QImage snapshot() const;

    // The widget of the page that takes the mouse and the keys; null while there is none.
    QWidget* inputWidget() const;
    // The part of inputWidget() that shows this view's page.
    QRect inputArea() const;

    // Gives a view with a page of its own a digital zoom of its picture (ZoomOverlay; a double
    // click returns to 1x). While zoomed, the overlay shows the page's picture enlarged, taken from
    // the page about 30 times a second; the page itself is not changed and nothing is sent, and
    // snapshot() keeps showing the whole page.
    void enablePictureZoom();
    // The zoom; null unless enabled.
    ZoomOverlay* pictureZoom() const { return m_zoom; }

signals:
    // The last navigation failed (no answer, refused, an HTTP error status; on a stage, whose
    // frames tell no status, an HTTP error page counts as loaded and the live watch judges it).
    void navigationError();
    // A page asks for a new window on url; a receiver that handles it sets handled, otherwise
    // the window opens.
    void newWindowRequested(const QUrl& url, bool& handled);
    // The page was stopped or quit: what it shows no longer changes.
    void pageEnded();
    // The user double clicked the page's picture (the page gets the clicks as well).
    void doubleClicked();

private:
    friend class BrowserStage;
    // From now on the view's pages are frames of stage.
    void showIn(BrowserStage* stage);
    // The frame's navigation ended, with its page shown or the engine's error page.
    void frameLoaded(bool shown);
    // A certificate of the page's server was refused: the page cannot load.
    void certificateRefused(const QUrl& url, const QString& refusal);

    void feedZoom();

    void createPage(QWebEngineProfile* profile);
    // Lets the page go: hidden and silent at once, deleted once nothing of it runs.
    void retirePage();
    void onNewWindow(QWebEngineNewWindowRequest& request);
    bool isCamera(const QUrl& url) const;
    // The Authorization header with the camera's account for a request to url when url is the
    // camera's; empty otherwise.
    QByteArray cameraAuthorization(const QUrl& url) const;
    // Gives authenticator the camera's account when url is the camera's; false otherwise.
    bool answerChallenge(const QUrl& url, QAuthenticator* authenticator) const;

    QWebEngineView* m_view = nullptr;
    BrowserStage* m_stage = nullptr;
    QUrl m_target;
    QString m_readyState = QStringLiteral("uninitialized");
    QString m_certificateRefusal;
    QString m_cameraHost;
    int m_cameraPort = 0;
    QString m_cameraUser;
    QString m_cameraPassword;
    ZoomOverlay* m_zoom = nullptr;
    QTimer m_zoomFeed;
};
