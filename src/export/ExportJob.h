#pragma once

#include "VideoExport.h"
#include "platform/base/HttpTransfer.h"

#include <QObject>
#include <QString>
#include <atomic>
#include <condition_variable>
#include <map>
#include <mutex>
#include <thread>

namespace videoexport {

// One export running: the copy on a thread of its own, so the user interface keeps running, and
// the recording server's minute files fetched on the user interface's thread (through the
// program's HTTP transfer, a few minutes ahead of the copy, each held in memory only until it is
// copied). The file is written under a temporary name beside the target and takes the target's
// place only when it is whole; a cancel or a failure leaves nothing behind. A temporary file that
// an export ended by a crash left (hidden, locked by no export) goes at the next export there.
// Minutes without video show one picture that says so for their whole stretch.
class ExportJob : public QObject {
    Q_OBJECT

public:
    // The largest minute file fetched: a minute at 640x480 and 30 pictures a second fits.
    static constexpr qint64 kMaxMinuteBytes = 256LL * 1024 * 1024;
    // Minute files fetched ahead of the copy.
    static constexpr int kFetchAhead = 3;

    struct Result {
        bool ok = false;
        bool cancelled = false;
        QString reason;      // why it failed
        int frames = 0;      // the recording's pictures written
        int gapPictures = 0; // the pictures that stand for stretches without video
        int missingMinutes = 0;
        qint64 bytes = 0;
    };

    ExportJob(Plan plan, QString target, Container container, QObject* parent = nullptr);
    // Stops a running export and waits for its thread; nothing is left of its file.
    ~ExportJob() override;

    void start();
    // Asks the export to stop; finished() follows.
    void cancel();
    bool isRunning() const { return running_; }
    const Result& result() const { return result_; }
    const Plan& plan() const { return plan_; }

signals:
    // The bytes written so far and the share of the pieces copied (0 to 1).
    void progress(qint64 bytes, double fraction);
    void finished();

private:
    void run(QString temporary);
    // Writes the picture that stands for the stretch of missing minutes starting at piece first,
    // for the whole stretch: the file's time covers it, at the end of the export as well.
    bool addGapPicture(Muxer& muxer, qsizetype first, QString& error) const;
    // The bytes of URL piece i, once fetched; false when the export stopped first.
    bool waitForPiece(int i, QByteArray& bytes);
    void fetchNext();
    void onFetched();
    void stopWithReason(const QString& reason);
    void raiseCancel();
    void end(Result result);
    // Lets go of the temporary file's lock.
    void releasePart();

    // Read by the copy's thread and the user interface's at once: const, so that neither
    // detaches (copies) its shared lists under the other.
    const Plan plan_;
    QString target_;
    Container container_;
    Result result_;
    bool running_ = false;
    std::thread worker_;
    std::atomic<bool> cancel_{false};
    int partLock_ = -1; // holds the lock on the temporary file while the export runs

    // Shared between the fetch and the copy.
    std::mutex mutex_;
    std::condition_variable arrived_;
    std::map<int, QByteArray> fetched_; // fetched pieces not copied yet
    QString failure_;                   // why the fetch stopped the export
    int consumed_ = 0;                  // URL pieces the copy has taken

    // The fetch, on the user interface's thread.
    HttpTransfer transfer_;
    int fetching_ = -1; // the piece being fetched
    int nextFetch_ = 0; // the piece to look at next
    int fetchedCount_ = 0;
};

} // namespace videoexport
