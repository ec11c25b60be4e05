#pragma once

#include "ErrorInfo.h"

#include <QByteArray>
#include <QObject>
#include <QPointer>
#include <QTimer>
#include <QUrl>
#include <optional>

class QNetworkReply;

// The HTTP transfer component every screen that talks to a server owns: one GET at a time,
// no cache, Basic credentials from the URL's user part. A transfer that cannot connect within
// the connect time-out, or receives nothing for the stall time-out, ends in an error, so no
// caller waits forever.
class HttpTransfer : public QObject {
    Q_OBJECT

public:
    static constexpr int kDefaultConnectTimeoutMs = 10000;
    static constexpr int kDefaultStallTimeoutMs = 30000;

    explicit HttpTransfer(QObject* parent = nullptr);
    ~HttpTransfer() override;

    // Ends whatever this component is transferring; its wait returns with an error.
    void cancel();
    void setUrl(const QString& url);
    // Starts the GET of the URL set last.
    void start();
    bool stillExecuting() const;
    // Waits for the end of the transfer while the user interface keeps processing events.
    void waitUntilDone();

    // Cancel, set the URL, start and wait: true when the body arrived without error.
    bool get(const QString& url);

    const QByteArray& body() const { return m_body; }
    const std::optional<ErrorInfo>& error() const { return m_error; }

    // Time-outs of every component of the process (tests shorten them).
    static void setTimeouts(int connectMs, int stallMs);

signals:
    void finished();

private:
    void onFinished();
    void fail(int number, const QString& description);
    void restartStallTimer();

    QUrl m_url;
    QPointer<QNetworkReply> m_reply;
    QByteArray m_body;
    std::optional<ErrorInfo> m_error;
    QTimer m_connectTimer;
    QTimer m_stallTimer;
};
