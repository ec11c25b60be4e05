#pragma once

#include <QString>
#include <QtGlobal>

// The recording the player plays, as the play list chose it: the current recording camera and the
// chosen row of its list.
struct PlaybackTarget {
    QString StoreName;
    QString CameraId;
    QString CameraName;
    QString FromTime;     // FRTIME of the row, as the list document gave it
    QString ToTime;       // TOTIME of the row, as the list document gave it
    qint16 Weekday = 0;   // YOUBI of a weekday recording; 0 for a timer recording
    qint16 Mode = 0;      // kTimerMode or kWeekdayMode
    qint16 SizeCode = 0;  // 1 for 320x240, any other value 640x480
    qint16 FrameRate = 0; // pictures a second; 0 for the camera's own rate
    // RECSIZE of the row: what the recording takes, in KB.
    qint32 RecordedKb = 0;
};

// Written by the play list just before it opens the player; kept after the player closes.
extern PlaybackTarget gPlaybackTarget;
