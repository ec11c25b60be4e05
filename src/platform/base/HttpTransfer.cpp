#include "HttpTransfer.h"

#include "Tls.h"
#include "Waits.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <algorithm>

namespace {

int gConnectTimeoutMs = HttpTransfer::kDefaultConnectTimeoutMs;
int gStallTimeoutMs = HttpTransfer::kDefaultStallTimeoutMs;
int gDeadlineMs = HttpTransfer::kDefaultDeadlineMs;

// Error numbers of our own time-outs, apart from the network layer's codes.
constexpr int kConnectTimeoutError = 12029;
constexpr int kStallTimeoutError = 12002;
constexpr int kTooLargeError = 12017; // the transfer was cancelled
constexpr int kInUseError = 12019;    // the component is not in a state to start

// What the network layer may hold for a reply before this component takes it: a body past its
// cap is noticed with at most this much more in memory.
constexpr qint64 kReadBufferSize = 256 * 1024;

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
    m_deadlineTimer.setSingleShot(true);
    connect(&m_connectTimer, &QTimer::timeout, this, [this] {
        fail(kConnectTimeoutError, QStringLiteral("サーバーに接続できませんでした。"));
    });
    connect(&m_stallTimer, &QTimer::timeout, this,
            [this] { fail(kStallTimeoutError, QStringLiteral("サーバーの応答がありません。")); });
    connect(&m_deadlineTimer, &QTimer::timeout, this, [this] {
        fail(kStallTimeoutError,
             QStringLiteral("サーバーからの受信が時間内に終わりませんでした。"));
    });
}

HttpTransfer::~HttpTransfer() {
    if (m_reply) {
        m_reply->disconnect(this);
        m_reply->abort();
        m_reply->deleteLater();
    }
}

void HttpTransfer::setTimeouts(int connectMs, int stallMs, int deadlineMs) {
    gConnectTimeoutMs = connectMs;
    gStallTimeoutMs = stallMs;
    gDeadlineMs = deadlineMs;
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
    if (stillExecuting()) {
        refuseInUse();
        return;
    }
    m_body.clear();
    m_error.reset();
    const QString scheme = m_url.scheme().toLower();
    if (!m_url.isValid() || (scheme != QLatin1String("http") && scheme != QLatin1String("https"))) {
        m_error = ErrorInfo{QNetworkReply::ProtocolUnknownError,
                            QStringLiteral("URL が正しくありません: ") + m_url.toString()};
        emit finished();
        return;
    }
    m_reply = manager().get(requestFor(m_url));
    m_reply->setReadBufferSize(kReadBufferSize);
    tls::watchCertificates(m_reply);
    connect(m_reply, &QNetworkReply::finished, this, &HttpTransfer::onFinished);
    connect(m_reply, &QNetworkReply::metaDataChanged, this, &HttpTransfer::onHeaders);
    connect(m_reply, &QNetworkReply::readyRead, this, &HttpTransfer::onReadyRead);
    connect(m_reply, &QNetworkReply::requestSent, this, [this] {
        m_connectTimer.stop();
        restartStallTimer();
    });
    connect(m_reply, &QNetworkReply::downloadProgress, this, &HttpTransfer::restartStallTimer);
    m_connectTimer.start(gConnectTimeoutMs);
    m_deadlineTimer.start(gDeadlineMs);
}

bool HttpTransfer::stillExecuting() const {
    return m_reply != nullptr;
}

void HttpTransfer::waitUntilDone() {
    if (!stillExecuting()) {
        return;
    }
    const waits::Scope waiting;
    QEventLoop loop;
    connect(this, &HttpTransfer::finished, &loop, &QEventLoop::quit);
    connect(this, &QObject::destroyed, &loop, &QEventLoop::quit);
    loop.exec();
}

bool HttpTransfer::get(const QString& url, qint64 maxBodySize) {
    if (stillExecuting()) {
        refuseInUse();
        return false;
    }
    setUrl(url);
    setMaxBodySize(maxBodySize);
    start();
    const QPointer<HttpTransfer> alive(this);
    waitUntilDone();
    return alive && !m_error;
}

// One component does one transfer at a time: the one under way belongs to a caller still waiting
// for it and keeps its URL, body and outcome; the caller refused is told why through error().
void HttpTransfer::refuseInUse() {
    m_error = ErrorInfo{kInUseError, QStringLiteral("前の通信がまだ終わっていません。")};
}

void HttpTransfer::stopTimers() {
    m_connectTimer.stop();
    m_stallTimer.stop();
    m_deadlineTimer.stop();
}

void HttpTransfer::restartStallTimer() {
    m_stallTimer.start(gStallTimeoutMs);
}

// A body announced longer than allowed is refused before it comes; an announced one that fits
// gets its room at once, so the buffer does not grow by doubling.
void HttpTransfer::onHeaders() {
    const QVariant length = m_reply->header(QNetworkRequest::ContentLengthHeader);
    if (!length.isValid()) {
        return;
    }
    if (length.toLongLong() > m_maxBodySize) {
        failTooLarge();
    } else {
        m_body.reserve(length.toLongLong());
    }
}

// The body is taken as it arrives, so that one longer than allowed ends the transfer at once
// instead of after the whole of it has been buffered. Its buffer grows by doubling, but never
// past the cap.
void HttpTransfer::onReadyRead() {
    const qint64 needed = m_body.size() + m_reply->bytesAvailable();
    if (needed > m_maxBodySize) {
        failTooLarge();
        return;
    }
    if (needed > m_body.capacity()) {
        m_body.reserve(std::min(std::max(needed, 2 * m_body.capacity()), m_maxBodySize));
    }
    m_body += m_reply->readAll();
}

void HttpTransfer::failTooLarge() {
    fail(kTooLargeError,
         QStringLiteral("受信データが大きすぎるため中止しました（上限 %1 バイト）。")
             .arg(m_maxBodySize));
}

void HttpTransfer::onFinished() {
    onReadyRead();
    QNetworkReply* reply = m_reply;
    if (!reply) {
        return; // the rest of the body was too long
    }
    m_reply = nullptr;
    stopTimers();
    m_error.reset(); // a refused start meanwhile is not this transfer's outcome
    const int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    if (reply->error() != QNetworkReply::NoError && status < 400) {
        m_body.clear();
        m_error = tls::errorOf(*reply);
    } else if (status >= 400) {
        m_error = ErrorInfo{
            status,
            QStringLiteral("HTTP %1 %2")
                .arg(status)
                .arg(reply->attribute(QNetworkRequest::HttpReasonPhraseAttribute).toString())};
        m_body.clear();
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
    stopTimers();
    reply->disconnect(this);
    reply->abort();
    reply->deleteLater();
    m_body.clear();
    m_error = ErrorInfo{number, description};
    emit finished();
}
