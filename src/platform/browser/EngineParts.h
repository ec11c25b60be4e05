#pragma once

#include <QByteArray>
#include <QObject>
#include <QPoint>
#include <QString>
#include <QUrl>
#include <functional>

class QWebEngineNewWindowRequest;
class QWebEnginePage;
class QWebEngineProfile;
class QWebEngineView;
class QWidget;

// What the program's views and stages share of the engine.
namespace engineparts {

// The profiles of the pages, alive as long as the application: off the record (nothing stored
// on disk), no cache, no cookies kept. Every page from the network has the shared one; a page of
// a local file (the program's own pages, such as the local player's, which reach the user's files)
// has the local one. The engine keeps the pages of different profiles in different renderer
// processes, so with one renderer for the network's pages a local page never shares it.
QWebEngineProfile* sharedProfile();
QWebEngineProfile* profileFor(const QUrl& url);

// The Authorization header to send with a request to url that a document of the origin initiator
// makes (empty when the engine itself asks); empty for none.
using HeaderFor = std::function<QByteArray(const QUrl& url, const QUrl& initiator)>;

// Gives every request of page the header headerFor gives it: a camera's account goes with the
// requests to that camera (its host and port, nothing else), so that the camera does not refuse
// the first request of each page before the account comes. A challenge is still answered.
void sendHeaders(QWebEnginePage* page, HeaderFor headerFor);

// Told of a certificate a page refused: the URL asked for and the refusal in words (tls::refusal).
using Refused = std::function<void(const QUrl& url, const QString& refusal)>;

// Lets page show the service's pages over https as the program's own requests do: a certificate
// the engine does not take is taken when the program's trusted authorities (the system's and the
// settings' extra file, tls::trustAuthorityFile) verify it for its host, and refused otherwise,
// with refused told why. A live page on https may frame its camera's viewer, which the cameras
// serve on http.
void acceptServiceTls(QWebEnginePage* page, Refused refused = {});

// Shows a page that asked for a new window, and nobody handled it, as a window of its own, in the
// profile of the page that asked; it answers no challenge.
void openPopup(QWebEngineNewWindowRequest& request, QWebEngineProfile* profile);

// Watches the widgets that take a view's mouse and keys, which the engine makes later, as
// children of the view; onInput (when given) is called with each of them, once.
class InputWatch : public QObject {
    Q_OBJECT

public:
    explicit InputWatch(QWebEngineView* view, std::function<void(QWidget*)> onInput = {});

signals:
    // A mouse button went down at pos (in the view's coordinates).
    void pressed(QPoint pos);
    // A left double click at pos (in the view's coordinates); the page gets it as well.
    void doubleClicked(QPoint pos);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void watchChild(QObject* child);

    QWebEngineView* m_view;
    std::function<void(QWidget*)> m_onInput;
};

} // namespace engineparts
