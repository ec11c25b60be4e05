/*
 * Turns a local recording into an export choice by reading the index the recorder wrote in its
 * folder; a missing index, or one with no pictures, gives nothing and leaves the reason in error.
 * The whole recording is preset, and the choice's plan builds the export from whichever minute
 * range is chosen later.
 */
#include "LocalExport.h"

#include <QDir>

std::optional<ExportChoice> LocalExportChoice(const LocalRecording& recording, QString& error) {
    const auto index =
        videoexport::readLocalIndex(QDir::fromNativeSeparators(recording.Folder), error);
    if (!index) {
        return std::nullopt;
    }
    if (index->pictures <= 0) {
        error = QStringLiteral("この録画には画像がありません。");
        return std::nullopt;
    }
    ExportChoice choice;
    choice.cameraName = recording.CameraName.isEmpty() ? recording.CameraId : recording.CameraName;
    choice.minutes = videoexport::localMinutes(*index);
    choice.first = 0;
    // The whole recording is preselected: last is the index of the final minute, and -1 when
    // localMinutes gave none.
    choice.last = static_cast<int>(choice.minutes.size()) - 1;
    choice.title = choice.cameraName + QStringLiteral("のクライアント録画　") +
                   index->start.toString(QStringLiteral("yyyy/MM/dd hh:mm:ss")) +
                   QStringLiteral("から%1コマ（%2コマ/秒）")
                       .arg(index->pictures)
                       .arg(index->picturesPerSecond);
    const QString camera = choice.cameraName;
    const QList<QDateTime> minutes = choice.minutes;
    // The lambda holds its own copies of the camera, index and minutes, so the plan still works
    // after choice and index are gone; an index outside minutes gives QList::value's default
    // QDateTime.
    choice.plan = [camera, index = *index, minutes](int first, int last) {
        return videoexport::localPlan(camera, index, minutes.value(first), minutes.value(last));
    };
    return choice;
}
