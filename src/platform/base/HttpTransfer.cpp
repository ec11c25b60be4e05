#include "HttpTransfer.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>

namespace {

int gConnectTimeoutMs = HttpTransfer::kDefaultConnectTimeoutMs;
int gStallTimeoutMs = HttpTransfer::kDefaultStallTimeoutMs;

// Error numbers of our own time-outs, apart from the network layer's codes.
constexpr int kConnectTimeoutError = 12029;
constexpr int kStallTimeoutError = 12002;

// One manager for the process, owned by the application so it goes before the application.
QNetworkAccessManager& manager() {
    static auto* instance = new QNetworkAccessManager(QCoreApplication::instance());
    return *instance;
}

QNetworkRequest requestFor(QUrl url) {
    QString user = url.userName(QUrl::FullyDecoded);
    QString password = url.password(QUrl::FullyDecoded);
    url.setUserInfo({});
    QNetworkRequest request(url);
    request.setAttribute(QNetworkRequest::CacheLoadControlAttribute,
                         QNetworkRequest::AlwaysNetwork);
    request.setAttribute(QNetworkRequest::CacheSaveControlAttribute, false);
    if (!user.isEmpty()) {
        request.setRawHeader("Authorization",
                             "Basic " + (user + ':' + password).toUtf8().toBase64());
    }
    return request;
}

} // namespace

HttpTransfer::HttpTransfer(QObject* parent) : QObject(parent) {
    m_connectTimer.setSingleShot(true);
    m_stallTimer.setSingleShot(true);
    connect(&m_connectTimer, &QTimer::timeout, this, [this] {
        fail(kConnectTimeoutError, QStringLiteral("サーバーに接続できませんでした。"));
    });
    connect(&m_stallTimer, &QTimer::timeout, this,
            [this] { fail(kStallTimeoutError, QStringLiteral("サーバーの応答がありません。")); });
}

HttpTransfer::~HttpTransfer() {
    if (m_reply) {
        m_reply->disconnect(this);
        m_reply->abort();
        m_reply->deleteLater();
    }
}

void HttpTransfer::setTimeouts(int connectMs, int stallMs) {
    gConnectTimeoutMs = connectMs;
    gStallTimeoutMs = stallMs;
}

void HttpTransfer::cancel() {
    if (m_reply) {
        fail(QNetworkReply::OperationCanceledError, QStringLiteral("Operation canceled"));
    }
}

void HttpTransfer::setUrl(const QString& url) {
    m_url = QUrl(url, QUrl::TolerantMode);
}

void HttpTransfer::start() {
    cancel();
    m_body.clear();
    m_error.reset();
    if (!m_url.isValid() || m_url.scheme().compare("http", Qt::CaseInsensitive) != 0) {
        m_error = ErrorInfo{QNetworkReply::ProtocolUnknownError,
                            QStringLiteral("URL が正しくありません: ") + m_url.toString()};
        emit finished();
        return;
    }
    m_reply = manager().get(requestFor(m_url));
    connect(m_reply, &QNetworkReply::finished, this, &HttpTransfer::onFinished);
    connect(m_reply, &QNetworkReply::requestSent, this, [this] {
        m_connectTimer.stop();
        restartStallTimer();
    });
    connect(m_reply, &QNetworkReply::downloadProgress, this, &HttpTransfer::restartStallTimer);
    m_connectTimer.start(gConnectTimeoutMs);
}

bool HttpTransfer::stillExecuting() const {
    return m_reply != nullptr;
}

void HttpTransfer::waitUntilDone() {
    if (!stillExecuting()) {
        return;
    }
    QEventLoop loop;
    connect(this, &HttpTransfer::finished, &loop, &QEventLoop::quit);
    loop.exec();
}

bool HttpTransfer::get(const QString& url) {
    setUrl(url);
    start();
    waitUntilDone();
    return !m_error;
}

void HttpTransfer::restartStallTimer() {
    m_stallTimer.start(gStallTimeoutMs);
}

void HttpTransfer::onFinished() {
    QNetworkReply* reply = m_reply;
    m_reply = nullptr;
    m_connectTimer.stop();
    m_stallTimer.stop();
    const int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    if (reply->error() != QNetworkReply::NoError && status < 400) {
        m_error = ErrorInfo{reply->error(), reply->errorString()};
    } else if (status >= 400) {
        m_error = ErrorInfo{
            status,
            QStringLiteral("HTTP %1 %2")
                .arg(status)
                .arg(reply->attribute(QNetworkRequest::HttpReasonPhraseAttribute).toString())};
    } else {
        m_body = reply->readAll();
    }
    reply->deleteLater();
    emit finished();
}

void HttpTransfer::fail(int number, const QString& description) {
    QNetworkReply* reply = m_reply;
    if (!reply) {
        return;
    }
    m_reply = nullptr;
    m_connectTimer.stop();
    m_stallTimer.stop();
    reply->disconnect(this);
    reply->abort();
    reply->deleteLater();
    m_body.clear();
    m_error = ErrorInfo{number, description};
    emit finished();
}
