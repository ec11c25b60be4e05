#pragma once

#include "ExitStatus.h"
#include "RecordingFolder.h"
#include "RecordingOrder.h"
#include "StreamReader.h"

#include <QDateTime>
#include <QElapsedTimer>
#include <QObject>
#include <QTimer>
#include <chrono>
#include <optional>

// Records one order: keeps the newest picture of the stream and writes it at each of the
// evenly spaced ticks (1 or 3 a second from the start), reconnects a lost stream with growing
// pauses until the end of the time and notes the gap, and stops at the end of the time, when
// LRECST becomes "9", when the camera refuses the account or when a picture cannot be written.
// At the end it writes the index, appends the log line, then sets LRECST to "0".
class Recorder : public QObject {
    Q_OBJECT

public:
    Recorder(const RecordingOrder& order, const QString& programDir, QObject* parent = nullptr);

    void start();

signals:
    void finished(int exitStatus);

private:
    enum class Ending { Time, Stopped, Account, Disk };

    void scheduleTick();
    void tick();
    void checkState();
    void pictureArrived(const QByteArray& jpeg);
    void streamLost(const QString& reason);
    void writeIndex();
    void finish(Ending ending);
    // Ends before anything was recorded, with LRECST "0".
    void endWithoutRecording(int status);

    RecordingOrder order_;
    QString programDir_;
    StreamReader reader_;
    std::optional<RecordingFolder> folder_;
    RecordingIndex index_;
    QElapsedTimer clock_;
    QDateTime startTime_;
    int ticks_ = 0;
    int totalTicks_ = 0;
    QTimer tickTimer_;
    QTimer stateTimer_;
    QTimer reconnectTimer_;
    std::chrono::milliseconds pause_;
    qint64 indexWrittenAt_ = 0;
    QByteArray newest_;
    bool newestTaken_ = true;
    QDateTime lastPictureTime_;
    bool ended_ = false;
};
