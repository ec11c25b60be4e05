/*
 * Turns a player's recording into an export choice. Each file becomes a recorded minute, with its
 * video URL, or an empty URL when the minute has no video. The preset range is the half-hour entry
 * asked for. The plan is built later from copies that the returned function holds. MinuteOf reads
 * a file's stamp fields as a date and time.
 */
#include "RecordingExport.h"

#include "RecordingPlayback.h"
#include "core/ServiceAddresses.h"

#include <QLocale>

ExportChoice RecordingExportChoice(const PlaybackTarget& target, const QList<RecordingFile>& files,
                                   int entry) {
    ExportChoice choice;
    choice.cameraName = target.CameraName;
    QList<videoexport::RecordedMinute> minutes;
    QList<int> entryFiles; // the file of each half-hour entry
    for (qsizetype i = 0; i < files.size(); ++i) {
        const RecordingFile& file = files[i];
        minutes << videoexport::RecordedMinute{
            MinuteOf(file), HasVideo(file) ? service::recordingFileUrl(file.AviName) : QString()};
        choice.minutes << minutes.last().minute;
        if (file.Minute == u"00" || file.Minute == u"30") {
            entryFiles << static_cast<int>(i);
        }
    }
    // With entries at files 0, 30 and 60, entry 1 gives files 30 to 59. Entry 2 gives 60 to
    // min(89, size - 1). Entry -1 is clamped to 0.
    const int e = std::clamp<int>(entry, 0, std::max<int>(0, entryFiles.size() - 1));
    choice.first = entryFiles.value(e, 0);
    choice.last = e + 1 < entryFiles.size() ? entryFiles[e + 1] - 1
                                            : std::min<int>(choice.first + 29, files.size() - 1);
    // With no files, last comes out as -1 and is raised to first (0), so the range never runs
    // backwards.
    choice.last = std::max(choice.first, choice.last);
    choice.title = target.CameraName + u'(' + target.StoreName + u')' + QStringLiteral("の録画") +
                   (files.isEmpty() ? QString()
                                    : QStringLiteral("　") + files.first().DateText + u' ' +
                                          files.first().TimeText + QStringLiteral(" - ") +
                                          files.last().DateText + u' ' + files.last().TimeText);
    // The list gives the recording's size in KB; the estimate takes them as 1024 bytes, the
    // larger reading.
    const qint64 recordedBytes = qint64(target.RecordedKb) * 1024;
    const QString camera = target.CameraName;
    // The lambda captures the camera, the minutes and the byte count by value, so the plan can be
    // asked for after this function has returned.
    choice.plan = [camera, minutes, recordedBytes](int first, int last) {
        return videoexport::storedPlan(camera, minutes, first, last, recordedBytes);
    };
    return choice;
}

// The five fields must be digits in exactly the given widths; otherwise the QDateTime is invalid.
QDateTime MinuteOf(const RecordingFile& file) {
    return QDateTime::fromString(file.Year + file.Month + file.Day + file.Hour + file.Minute,
                                 QStringLiteral("yyyyMMddhhmm"));
}
