#pragma once

#include "MjpegParser.h"

#include <QNetworkAccessManager>
#include <QNetworkRequest>
#include <QObject>
#include <QPointer>
#include <QUrl>
#include <chrono>
#include <optional>

class QNetworkReply;

// One connection at a time to a camera's MJPEG stream, with the camera's Basic account sent
// in the request's header (never in its address, so no error text can carry it).
class StreamReader : public QObject {
    Q_OBJECT

public:
    // A connection that receives nothing for stallTimeout (also while connecting) is lost.
    StreamReader(const QUrl& stream, const QString& user, const QString& password,
                 std::chrono::milliseconds stallTimeout, QObject* parent = nullptr);
    ~StreamReader() override;

    // Opens a connection, closing the one open.
    void open();
    // Closes the connection; no signal follows.
    void close();

signals:
    void picture(const QByteArray& jpeg);
    // The camera refused the account (401 or 403).
    void refused();
    // The connection failed, ended, went silent or did not answer with a picture stream.
    void lost(const QString& reason);

private:
    void readArrived();
    void replyFinished();
    // Checks the answer's status and type once they are known; false when the stream ended.
    bool acceptAnswer();
    void end(bool accountRefused, const QString& reason);

    QNetworkAccessManager manager_;
    QNetworkRequest request_;
    QPointer<QNetworkReply> reply_;
    std::optional<MjpegParser> parser_;
};
