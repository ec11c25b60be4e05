#include "RecordingDownloader.h"

#include "platform/base/Tls.h"
#include "platform/base/Waits.h"

#include <QEventLoop>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QSaveFile>
#include <QTimer>
#include <QUrl>
#include <algorithm>

struct RecordingDownloader::Transfer {
    int job = 0;
    QNetworkReply* reply = nullptr;
    std::unique_ptr<QSaveFile> file;
    qint64 written = 0;
    int attempts = 0;
};

namespace {

// A transfer that broke off before any of the body came (a kept-alive connection the server gave
// up just as the request went out, say) is not an answer: the file is asked for again, up to twice
// more. The network layer names such an end differently depending on when it notices, so any
// network error before the body counts, except the time-out (a server that stalled gets no
// second wait) and a refused certificate (it would be refused again).
constexpr int kAttempts = 3;
// The pause before asking again lets the network layer notice the other connections the server
// closed meanwhile, so that the next try does not go out on one of them.
constexpr int kRetryPauseMs = 100;

bool brokeOffBeforeTheBody(const QNetworkReply& reply, qint64 written) {
    return written == 0 && reply.error() != QNetworkReply::NoError &&
           reply.error() != QNetworkReply::OperationCanceledError &&
           reply.error() != QNetworkReply::SslHandshakeFailedError;
}

QNetworkRequest requestFor(const QString& url) {
    QNetworkRequest request(QUrl(url, QUrl::TolerantMode));
    request.setAttribute(QNetworkRequest::CacheLoadControlAttribute,
                         QNetworkRequest::AlwaysNetwork);
    request.setAttribute(QNetworkRequest::CacheSaveControlAttribute, false);
    request.setTransferTimeout(RecordingDownloader::kStallTimeoutMs);
    return request;
}

} // namespace

RecordingDownloader::RecordingDownloader(QObject* parent) : QObject(parent) {}

RecordingDownloader::~RecordingDownloader() {
    for (const auto& transfer : m_transfers) {
        transfer->reply->disconnect(this);
        transfer->reply->abort();
        transfer->reply->deleteLater();
        transfer->file->cancelWriting();
    }
}

void RecordingDownloader::start(const QList<Job>& jobs) {
    m_jobs = jobs;
    m_states.assign(static_cast<size_t>(jobs.size()), State::Waiting);
    m_errors.assign(static_cast<size_t>(jobs.size()), std::nullopt);
    m_next = 0;
    m_stopping = false;
    m_bytesWritten = 0;
    startNext();
    if (m_running == 0) {
        emit finished();
    }
}

void RecordingDownloader::startNext() {
    while (!m_stopping && m_running < kParallel && m_next < m_jobs.size()) {
        startJob(m_next++);
    }
}

void RecordingDownloader::startJob(int job) {
    auto file = std::make_unique<QSaveFile>(m_jobs[job].target);
    if (!file->open(QIODevice::WriteOnly)) {
        m_states[static_cast<size_t>(job)] = State::Failed;
        m_errors[static_cast<size_t>(job)] = ErrorInfo{file->error(), file->errorString()};
        emit jobEnded(job);
        return;
    }
    auto transfer = std::make_unique<Transfer>();
    transfer->job = job;
    transfer->file = std::move(file);
    send(*transfer);
    m_transfers.push_back(std::move(transfer));
    m_states[static_cast<size_t>(job)] = State::Running;
    ++m_running;
}

void RecordingDownloader::send(Transfer& transfer) {
    ++transfer.attempts;
    transfer.reply = m_manager.get(requestFor(m_jobs[transfer.job].url));
    transfer.reply->setReadBufferSize(kReadBufferSize);
    tls::watchCertificates(transfer.reply);
    Transfer* t = &transfer;
    connect(t->reply, &QNetworkReply::readyRead, this, [this, t] { onReadyRead(*t); });
    connect(t->reply, &QNetworkReply::finished, this, [this, t] { onFinished(*t); });
}

void RecordingDownloader::onReadyRead(Transfer& transfer) {
    const QByteArray data = transfer.reply->readAll();
    if (data.isEmpty()) {
        return;
    }
    if (transfer.file->write(data) != data.size()) {
        end(transfer, State::Failed,
            ErrorInfo{transfer.file->error(), transfer.file->errorString()});
        return;
    }
    transfer.written += data.size();
    m_bytesWritten += data.size();
    emit received();
}

void RecordingDownloader::onFinished(Transfer& transfer) {
    const int job = transfer.job;
    onReadyRead(transfer);
    if (m_states[static_cast<size_t>(job)] != State::Running) {
        return; // the write failed
    }
    QNetworkReply* reply = transfer.reply;
    const int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    const QVariant length = reply->header(QNetworkRequest::ContentLengthHeader);
    if (status >= 400) {
        end(transfer, State::Failed,
            ErrorInfo{
                status,
                QStringLiteral("HTTP %1 %2")
                    .arg(status)
                    .arg(reply->attribute(QNetworkRequest::HttpReasonPhraseAttribute).toString())});
    } else if (brokeOffBeforeTheBody(*reply, transfer.written) && transfer.attempts < kAttempts) {
        resendAfterPause(transfer);
    } else if (reply->error() != QNetworkReply::NoError) {
        end(transfer, State::Failed, tls::errorOf(*reply));
    } else if (status < 200 || status >= 300) {
        end(transfer, State::Failed,
            ErrorInfo{status, QStringLiteral("HTTP %1: ファイルではない応答です。").arg(status)});
    } else if (length.isValid() && length.toLongLong() != transfer.written) {
        // A body cut short without an error of the network layer is still not the file.
        end(transfer, State::Failed,
            ErrorInfo{QNetworkReply::RemoteHostClosedError,
                      QStringLiteral("受信が途中で切れました（%1 / %2 バイト）。")
                          .arg(transfer.written)
                          .arg(length.toLongLong())});
    } else if (!transfer.file->commit()) {
        end(transfer, State::Failed,
            ErrorInfo{transfer.file->error(), transfer.file->errorString()});
    } else {
        end(transfer, State::Saved);
    }
}

void RecordingDownloader::resendAfterPause(Transfer& transfer) {
    QNetworkReply* broken = transfer.reply;
    broken->disconnect(this);
    Transfer* t = &transfer;
    QTimer::singleShot(kRetryPauseMs, this, [this, t, broken] {
        // The transfer may have been stopped during the pause; then it is gone.
        const bool waiting =
            std::any_of(m_transfers.begin(), m_transfers.end(),
                        [&](const auto& x) { return x.get() == t && x->reply == broken; });
        if (waiting) {
            broken->deleteLater();
            send(*t);
        }
    });
}

void RecordingDownloader::end(Transfer& transfer, State state, std::optional<ErrorInfo> error) {
    const int job = transfer.job;
    transfer.reply->disconnect(this);
    if (transfer.reply->isRunning()) {
        transfer.reply->abort();
    }
    transfer.reply->deleteLater();
    if (state != State::Saved) {
        transfer.file->cancelWriting(); // the temporary file goes with the QSaveFile
    }
    std::erase_if(m_transfers, [&](const auto& t) { return t.get() == &transfer; });
    --m_running;
    m_states[static_cast<size_t>(job)] = state;
    m_errors[static_cast<size_t>(job)] = std::move(error);
    emit jobEnded(job);
    startNext();
    if (m_running == 0) {
        emit finished();
    }
}

void RecordingDownloader::stopAfterCurrent() {
    if (!isRunning()) {
        return;
    }
    m_stopping = true;
    for (int job = m_next; job < m_jobs.size(); ++job) {
        m_states[static_cast<size_t>(job)] = State::Stopped;
    }
    m_next = static_cast<int>(m_jobs.size());
    // Transfers start in job order, so the first one running is the current job.
    std::vector<Transfer*> others;
    for (const auto& t : m_transfers) {
        others.push_back(t.get());
    }
    std::sort(others.begin(), others.end(),
              [](const Transfer* a, const Transfer* b) { return a->job < b->job; });
    others.erase(others.begin());
    for (Transfer* t : others) {
        end(*t, State::Stopped);
    }
}

void RecordingDownloader::waitUntilDone() {
    if (!isRunning()) {
        return;
    }
    // A nested wait like every other: a screen change or a deletion asked for meanwhile waits for
    // its end.
    const waits::Scope waiting;
    QEventLoop loop;
    connect(this, &RecordingDownloader::finished, &loop, &QEventLoop::quit);
    loop.exec();
}
