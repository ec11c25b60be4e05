#pragma once

#include <QString>

class QWidget;

// The commands of the single view's local-recording controls, after the screen has checked the
// minutes (ValidateLocalRecording) and the camera.

// The camera to record, as its selection row of the layout gives it.
struct LocalRecCamera {
    QString id;
    QString name;
    QString user;
    QString password;
    QString stream; // StreamAddress, without the account
};

// Asks about the space the recording needs (and warns when the disk has less), then locks the
// single view's controls (state 1), writes LRECST "1", starts the recorder and opens the timer
// window. A recorder that cannot be found or started is reported and leaves nothing locked.
void StartLocalRecording(QWidget* singleView, const LocalRecCamera& camera, int minutes,
                         int picturesPerSecond);
// Asks to stop the running recording; on Yes: state 2, the stop button locked, LRECST "9" and the
// timer window's "録画停止中".
void StopLocalRecording(QWidget* singleView);
// The folder picker for the recording folder; a chosen folder becomes gLRecDir and LRECDIR.
void ChooseRecordingFolder();
