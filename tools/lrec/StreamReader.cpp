/*
 * Holds one HTTP GET to a camera's MJPEG stream and turns its body into picture signals. open
 * starts a reply and wires readyRead and finished to it; the first data passes through
 * acceptAnswer, which requires status 200 and a multipart boundary before creating the parser,
 * after which every chunk is fed to the parser and each whole JPEG is emitted. Every stop passes
 * through end, which closes first and then emits refused or lost. The presence of parser_ records
 * that the current answer was accepted, so open resets it.
 */
#include "StreamReader.h"

#include <QNetworkReply>

namespace {

bool isAccountRefusal(int status) {
    return status == 401 || status == 403;
}

} // namespace

StreamReader::StreamReader(const QUrl& stream, const QString& user, const QString& password,
                           std::chrono::milliseconds stallTimeout, QObject* parent)
    : QObject(parent), request_(stream) {
    if (!user.isEmpty()) {
        // The credential is base64 of the UTF-8 text "user:password"; an empty user sends no
        // header.
        request_.setRawHeader("Authorization",
                              "Basic " + (user + u':' + password).toUtf8().toBase64());
    }
    request_.setTransferTimeout(int(stallTimeout.count()));
    // Caching is off both ways, so each open reaches the camera and no stream is stored.
    request_.setAttribute(QNetworkRequest::CacheLoadControlAttribute,
                          QNetworkRequest::AlwaysNetwork);
    request_.setAttribute(QNetworkRequest::CacheSaveControlAttribute, false);
    // A camera does not move its stream; a redirect could take the account elsewhere.
    request_.setAttribute(QNetworkRequest::RedirectPolicyAttribute,
                          QNetworkRequest::ManualRedirectPolicy);
}

StreamReader::~StreamReader() {
    close();
}

void StreamReader::open() {
    close();
    parser_.reset();
    reply_ = manager_.get(request_);
    connect(reply_, &QNetworkReply::readyRead, this, &StreamReader::readArrived);
    connect(reply_, &QNetworkReply::finished, this, &StreamReader::replyFinished);
}

void StreamReader::close() {
    if (reply_) {
        // reply_ is cleared and the reply disconnected before abort, so the finished signal abort
        // may raise never reaches replyFinished.
        QNetworkReply* reply = reply_;
        reply_ = nullptr;
        reply->disconnect(this);
        if (!reply->isFinished()) {
            reply->abort();
        }
        // Deleted later because close can run from within the reply's own signal, through end.
        reply->deleteLater();
    }
}

bool StreamReader::acceptAnswer() {
    if (parser_) {
        return true;
    }
    // Any other answer is read to its end, which tells what went wrong (cutting it short here
    // would meet the failure the reply is about to report).
    if (reply_->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt() != 200) {
        // A non-200 body is drained and left for replyFinished to report with its status.
        reply_->readAll();
        return false;
    }
    const auto boundary =
        MjpegParser::boundaryOf(reply_->header(QNetworkRequest::ContentTypeHeader).toByteArray());
    if (!boundary) {
        // end closes the reply, so readArrived returns without touching parser_.
        end(false, QStringLiteral("the camera's answer is not a picture stream"));
        return false;
    }
    parser_.emplace(*boundary);
    return true;
}

void StreamReader::readArrived() {
    if (!acceptAnswer()) {
        return;
    }
    const QList<QByteArray> pictures = parser_->feed(reply_->readAll());
    // On a parser failure the pictures parsed from this chunk are dropped unsent.
    if (parser_->failed()) {
        end(false, QStringLiteral("the stream broke the picture stream's limits"));
        return;
    }
    for (const QByteArray& jpeg : pictures) {
        emit picture(jpeg);
    }
}

void StreamReader::replyFinished() {
    const int status = reply_->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    // Checked before the general error, so a 401 or 403 is reported as refused, not lost.
    if (isAccountRefusal(status) || reply_->error() == QNetworkReply::AuthenticationRequiredError) {
        end(true, {});
    } else if (reply_->error() != QNetworkReply::NoError) {
        end(false, reply_->errorString());
    } else if (status != 200) {
        end(false, QStringLiteral("the camera answered HTTP %1").arg(status));
    } else if (acceptAnswer()) {
        end(false, QStringLiteral("the stream ended"));
    }
}

void StreamReader::end(bool accountRefused, const QString& reason) {
    // Closing before the signal lets a slot call open again without the old reply sending anything
    // more.
    close();
    if (accountRefused) {
        emit refused();
    } else {
        emit lost(reason);
    }
}
