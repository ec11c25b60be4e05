#pragma once

#include "account/NodeValues.h"

#include <QByteArray>
#include <QList>
#include <QString>

// The one-minute files of a stored recording, as the service lists them in its document "NO9":
// each row names the minute's video file (AVINM) and still picture (JPGNM) as paths below the
// recording server's "rec/" folder; a path ending in "NONE" stands for a minute without one.

// One file of a recording; every field is text.
struct RecordingFile {
    QString Year;     // the time stamp's characters 1-4
    QString Month;    // 5-6
    QString Day;      // 7-8
    QString Hour;     // 9-10
    QString Minute;   // 11-12
    QString AviHead;  // the first 29 characters of AVINM
    QString JpgName;  // JPGNM as sent
    QString AviName;  // AVINM as sent
    QString DateText; // Year/Month/Day
    QString TimeText; // Hour:Minute
};

// The files of the recording read last; the recording player empties it when it closes.
extern QList<RecordingFile> gRecordingFiles;

// The file a row describes. Its time stamp is the first 12 characters of AVINM when AviHead ends
// in "NONE", otherwise the last 16 (a name "yyyymmddhhmm" plus a four-character extension).
RecordingFile MakeRecordingFile(const QString& aviName, const QString& jpgName);

// True unless AviName ends in "NONE": the minute has a video file.
bool HasVideo(const RecordingFile& file);

// Reads the rows of a file-list document into files: the children of the root's first child
// from its fifth on (the first four are the list's header). False when the bytes do not parse.
bool ReadRecordingFileDocument(const QByteArray& bytes, QList<RecordingFile>& files,
                               const servicedoc::Reporter& report);

// Loads the document of kind ("NO9") for gCid and gUserId into gRecordingFiles. False when it
// cannot be loaded; faulty rows are shown, and a document with too many of them is not taken.
bool LoadRecordingFiles(const QString& kind);
