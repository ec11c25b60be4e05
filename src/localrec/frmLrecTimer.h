#pragma once

#include "screenkit/Controls.h"

#include <QDateTime>
#include <QFileSystemWatcher>
#include <QLabel>
#include <QPointer>
#include <QTimer>
#include <optional>

// The window that watches a running local recording beside the single view: it shows the
// recording's state, the time since its start and the pictures taken so far (from the
// recorder's index file), and releases the screens once the recorder has written LRECST "0" or
// has died without writing it. The settings file is watched, so the release follows the
// recorder's "0" at once; the tick every 10 seconds stays as the fallback and notices a recorder
// that is gone. Closing the window only hides it: the watch goes on until the release.
class frmLrecTimer : public QWidget {
    Q_OBJECT

public:
    // What the window watches: the recorder's process and where its recording goes.
    struct Recording {
        qint64 pid = 0;
        QString baseFolder; // gLRecDir at the start
        QString cameraId;
        QDateTime started; // when the client started the recorder
    };

    // Opens the window for the recording, placed below the single view's sound control (the
    // screen's "sound"); it lives on when the single view is unloaded.
    static frmLrecTimer* open(const QWidget* singleView, const Recording& recording);
    // The window of the running recording, or nullptr.
    static frmLrecTimer* current();
    // The recorder's process ID.
    qint64 recorderPid() const { return m_recording.pid; }

    KIT_CONTROL(QLabel, lblMsg, kit::Px({12, 10, 216, 22}), QStringLiteral("録画中"));
    KIT_CONTROL(QLabel, lblTime, kit::Px({12, 36, 216, 20}));
    KIT_CONTROL(QLabel, lblPictures, kit::Px({12, 58, 216, 20}));
    QTimer TimerLrec;

public slots:
    // Reads LRECST: "0" releases the screens; a recorder gone without it releases them too and
    // says so.
    void TimerLrec_Timer();

private:
    explicit frmLrecTimer(const Recording& recording);

    // The elapsed time and the pictures of the recording, once its folder is found.
    void showProgress();
    QString findRecordingFolder() const;
    // Stops the watch and closes the window for good.
    void finish();
    // The end of the recording: finish, release the screens, and say so when it failed: the
    // reason the recorder left, or none known (an empty text) when it died without a word.
    void end(const std::optional<QString>& failure);

    Recording m_recording;
    QString m_folder; // the recording's own folder, once found
    QFileSystemWatcher m_watch;
    QTimer m_progress;
    bool m_ended = false;
};
