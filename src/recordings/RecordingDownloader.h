#pragma once

#include "platform/base/ErrorInfo.h"
#include "platform/base/HttpTransfer.h"

#include <QList>
#include <QNetworkAccessManager>
#include <QObject>
#include <QString>
#include <memory>
#include <optional>
#include <vector>

class QNetworkReply;
class QSaveFile;

// Fetches files over HTTP into local paths, up to kParallel at once, in the order given. Each
// body is written as it arrives into a temporary file beside its target, never held whole in
// memory, and takes the target's place only once it arrived whole: a failed or stopped transfer
// leaves an older file of that name as it was, and no temporary file behind.
class RecordingDownloader : public QObject {
    Q_OBJECT

public:
    static constexpr int kParallel = 4;
    // A transfer that receives nothing for this long (connecting included) fails, as any other
    // transfer of the program does.
    static constexpr int kStallTimeoutMs = HttpTransfer::kDefaultStallTimeoutMs;
    // What the network layer may hold of one body before it is written out.
    static constexpr qint64 kReadBufferSize = 256 * 1024;

    struct Job {
        QString url;
        QString target; // the local path
    };
    enum class State { Waiting, Running, Saved, Failed, Stopped };

    explicit RecordingDownloader(QObject* parent = nullptr);
    ~RecordingDownloader() override;

    // Starts the jobs; they run while the event loop runs. finished() follows when all ended.
    void start(const QList<Job>& jobs);
    // Lets the first job that has not ended finish, stops the others and starts no more.
    void stopAfterCurrent();
    // Waits, with the user interface running, until every job has ended.
    void waitUntilDone();

    bool isRunning() const { return m_running > 0; }
    State state(int job) const { return m_states[static_cast<size_t>(job)]; }
    // Why a failed job failed.
    const std::optional<ErrorInfo>& error(int job) const {
        return m_errors[static_cast<size_t>(job)];
    }
    // The bytes written into the folder so far, over all jobs.
    qint64 bytesWritten() const { return m_bytesWritten; }

signals:
    // More bytes were written.
    void received();
    // A job was saved, failed or stopped.
    void jobEnded(int job);
    void finished();

private:
    struct Transfer;

    void startNext();
    void startJob(int job);
    // Asks for the transfer's file on a reply of its own.
    void send(Transfer& transfer);
    // Asks for the transfer's file again after a short pause.
    void resendAfterPause(Transfer& transfer);
    void onReadyRead(Transfer& transfer);
    void onFinished(Transfer& transfer);
    // Ends a running job: its reply is dropped and its temporary file removed.
    void end(Transfer& transfer, State state, std::optional<ErrorInfo> error = std::nullopt);

    QNetworkAccessManager m_manager;
    QList<Job> m_jobs;
    std::vector<State> m_states;
    std::vector<std::optional<ErrorInfo>> m_errors;
    std::vector<std::unique_ptr<Transfer>> m_transfers;
    int m_next = 0;
    int m_running = 0;
    bool m_stopping = false;
    qint64 m_bytesWritten = 0;
};
