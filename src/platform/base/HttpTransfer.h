#pragma once

#include "ErrorInfo.h"

#include <QByteArray>
#include <QObject>
#include <QPointer>
#include <QTimer>
#include <QUrl>
#include <optional>

class QNetworkReply;

// The HTTP transfer component every screen that talks to a server owns, over http or https (a
// certificate that does not verify ends the transfer with an error that says why): one GET at a
// time (a start while one runs is refused with an error and leaves that one alone), no cache,
// Basic credentials from the URL's user part. A transfer that cannot connect within the connect
// time-out, receives nothing for the stall time-out, or is still running at its overall deadline
// ends in an error, so no caller waits forever; one whose body grows past the size it may have ends
// in an error as soon as it does, so no reply fills the memory.
class HttpTransfer : public QObject {
    Q_OBJECT

public:
    static constexpr int kDefaultConnectTimeoutMs = 10000;
    static constexpr int kDefaultStallTimeoutMs = 30000;
    // A server that sends a byte now and then never trips the stall time-out; this ends it.
    static constexpr int kDefaultDeadlineMs = 120000;

    explicit HttpTransfer(QObject* parent = nullptr);
    ~HttpTransfer() override;

    // Ends whatever this component is transferring; its wait returns with an error.
    void cancel();
    void setUrl(const QString& url);
    // The largest body the next transfers accept, in bytes (until it is set, only an empty one).
    void setMaxBodySize(qint64 bytes) { m_maxBodySize = bytes; }
    // Starts the GET of the URL set last; refused while a transfer runs.
    void start();
    bool stillExecuting() const;
    // Waits for the end of the transfer while the user interface keeps processing events; also
    // ends when the component is destroyed.
    void waitUntilDone();

    // Set the URL and the largest body, start and wait: true when the body arrived without
    // error. False at once, with an error, while another transfer runs on this component.
    bool get(const QString& url, qint64 maxBodySize);

    const QByteArray& body() const { return m_body; }
    const std::optional<ErrorInfo>& error() const { return m_error; }

    // Time-outs of every component of the process (tests shorten them).
    static void setTimeouts(int connectMs, int stallMs, int deadlineMs = kDefaultDeadlineMs);

signals:
    void finished();

private:
    void onFinished();
    void onHeaders();
    void onReadyRead();
    void failTooLarge();
    void refuseInUse();
    void fail(int number, const QString& description);
    void restartStallTimer();
    void stopTimers();

    QUrl m_url;
    QPointer<QNetworkReply> m_reply;
    QByteArray m_body;
    std::optional<ErrorInfo> m_error;
    qint64 m_maxBodySize = 0;
    QTimer m_connectTimer;
    QTimer m_stallTimer;
    QTimer m_deadlineTimer;
};
