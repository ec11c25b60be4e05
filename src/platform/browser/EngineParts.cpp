/*
 * Gives engine pages their shared parts: two profiles that keep no disk cache and no stored
 * cookies (one for local files, one for the network), an interceptor that adds an Authorization
 * header chosen by a callback, an answer to certificate errors, popup windows with no camera
 * account, and a watch over a view's child widgets. The watch reports mouse presses and left
 * double clicks in the view's coordinates. It also hands each input widget to a callback.
 */
#include "EngineParts.h"

#include "platform/base/Tls.h"

#include <QAuthenticator>
#include <QChildEvent>
#include <QCoreApplication>
#include <QMouseEvent>
#include <QSslCertificate>
#include <QWebEngineCertificateError>
#include <QWebEngineNewWindowRequest>
#include <QWebEnginePage>
#include <QWebEngineProfile>
#include <QWebEngineSettings>
#include <QWebEngineUrlRequestInterceptor>
#include <QWebEngineView>

namespace engineparts {

namespace {

// Called for each request the page makes, with its address and the document that made it. An empty
// header leaves the request as it is.
class AccountSender : public QWebEngineUrlRequestInterceptor {
public:
    AccountSender(HeaderFor headerFor, QObject* parent)
        : QWebEngineUrlRequestInterceptor(parent), m_headerFor(std::move(headerFor)) {}

    void interceptRequest(QWebEngineUrlRequestInfo& info) override {
        const QByteArray header = m_headerFor(info.requestUrl(), info.initiator());
        if (!header.isEmpty()) {
            info.setHttpHeader(QByteArrayLiteral("Authorization"), header);
        }
    }

private:
    HeaderFor m_headerFor;
};

QWebEngineProfile* newProfile() {
    // Parented to the application object, so a profile lives until the application goes. The
    // static locals below make each profile once, on first use.
    auto* created = new QWebEngineProfile(QCoreApplication::instance());
    created->setHttpCacheType(QWebEngineProfile::NoCache);
    created->setPersistentCookiesPolicy(QWebEngineProfile::NoPersistentCookies);
    return created;
}

QWebEngineProfile* localProfile() {
    static QWebEngineProfile* profile = newProfile();
    return profile;
}

} // namespace

QWebEngineProfile* sharedProfile() {
    static QWebEngineProfile* profile = newProfile();
    return profile;
}

QWebEngineProfile* profileFor(const QUrl& url) {
    // Local files get a profile of their own, so they keep cookies and storage apart from network
    // pages.
    return url.isLocalFile() ? localProfile() : sharedProfile();
}

void sendHeaders(QWebEnginePage* page, HeaderFor headerFor) {
    // The interceptor is a child of the page and is deleted with it.
    page->setUrlRequestInterceptor(new AccountSender(std::move(headerFor), page));
}

void acceptServiceTls(QWebEnginePage* page, Refused refused) {
    page->settings()->setAttribute(QWebEngineSettings::AllowRunningInsecureContent, true);
    QObject::connect(
        page, &QWebEnginePage::certificateError, page,
        [refused = std::move(refused)](const QWebEngineCertificateError& error) {
            // A copy, since accepting or rejecting cannot be done through the const reference.
            QWebEngineCertificateError answer = error;
            const QString host = error.url().host();
            // Verified against the host name: an empty list means the chain and name passed.
            const QList<QSslError> errors = QSslCertificate::verify(error.certificateChain(), host);
            // The engine knows the system's authorities only; the settings' extra one counts here.
            if (error.type() == QWebEngineCertificateError::CertificateAuthorityInvalid &&
                errors.isEmpty()) {
                answer.acceptCertificate();
                return;
            }
            // Any other case is rejected. For example, a name mismatch whose chain verifies here
            // is still refused, and its refusal carries the engine's own description.
            answer.rejectCertificate();
            // refused may be empty, as in openPopup.
            if (refused) {
                refused(error.url(), errors.isEmpty()
                                         ? tls::refusal(host, QStringList{error.description()})
                                         : tls::refusal(host, errors));
            }
        });
}

void openPopup(QWebEngineNewWindowRequest& request, QWebEngineProfile* profile) {
    auto* popup = new QWebEngineView;
    popup->setAttribute(Qt::WA_DeleteOnClose);
    auto* page = new QWebEnginePage(profile, popup);
    acceptServiceTls(page);
    // A window of its own carries no camera's account: a challenge is cancelled at once (left
    // unanswered, the engine asks the server again and again with an empty account).
    QObject::connect(
        page, &QWebEnginePage::authenticationRequired, page,
        [](const QUrl&, QAuthenticator* authenticator) { *authenticator = QAuthenticator(); });
    popup->setPage(page);
    request.openIn(popup->page());
    popup->resize(640, 480);
    popup->show();
}

InputWatch::InputWatch(QWebEngineView* view, std::function<void(QWidget*)> onInput)
    : QObject(view), m_view(view), m_onInput(std::move(onInput)) {
    view->installEventFilter(this);
    for (QObject* child : view->children()) {
        watchChild(child);
    }
}

void InputWatch::watchChild(QObject* child) {
    auto* widget = qobject_cast<QWidget*>(child);
    if (!widget) {
        return;
    }
    // Removing first keeps a widget seen in the constructor and again in ChildAdded from being
    // filtered twice.
    widget->removeEventFilter(this); // once, however often it is seen
    widget->installEventFilter(this);
    if (m_onInput) {
        m_onInput(widget);
    }
}

bool InputWatch::eventFilter(QObject* watched, QEvent* event) {
    if (watched == m_view) {
        if (event->type() == QEvent::ChildAdded) {
            watchChild(static_cast<QChildEvent*>(event)->child());
        }
    } else if (event->type() == QEvent::MouseButtonPress ||
               event->type() == QEvent::MouseButtonDblClick) {
        const auto* mouse = static_cast<QMouseEvent*>(event);
        // Mapped into the view: a click at (10,5) in a child placed at (0,20) is reported at
        // (10,25).
        const QPoint at =
            static_cast<QWidget*>(watched)->mapTo(m_view, mouse->position().toPoint());
        // A press of any button is reported; a double click only with the left button.
        if (event->type() == QEvent::MouseButtonPress) {
            emit pressed(at);
        } else if (mouse->button() == Qt::LeftButton) {
            emit doubleClicked(at);
        }
    }
    // Events are never consumed, so the page still gets every click.
    return QObject::eventFilter(watched, event);
}

} // namespace engineparts
