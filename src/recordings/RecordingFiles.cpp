/*
 * Reads the service's file-list document into RecordingFile values and keeps the list read last in
 * gRecordingFiles. LoadRecordingFiles fetches the bytes, and ReadRecordingFileDocument maps each
 * row through MakeRecordingFile. MakeRecordingFile splits a video name into stamp fields and
 * display texts.
 */
#include "RecordingFiles.h"

#include "account/ServiceDocument.h"
#include "account/ShownFaults.h"

QList<RecordingFile> gRecordingFiles;

namespace {

// The rows are the children of the root's first child, after its four header items.
constexpr servicedoc::RowLocation kFileRows{.containerDepth = 1, .firstRow = 4};

const QString kNone = QStringLiteral("NONE");

} // namespace

RecordingFile MakeRecordingFile(const QString& aviName, const QString& jpgName) {
    RecordingFile file;
    file.AviName = aviName;
    file.JpgName = jpgName;
    file.AviHead = aviName.left(29);
    // Only the first 12 characters of the 16-character tail are used. A shorter name yields empty
    // or short fields, because mid does not read past the end.
    const QString stamp = file.AviHead.endsWith(kNone) ? aviName.left(12) : aviName.right(16);
    file.Year = stamp.mid(0, 4);
    file.Month = stamp.mid(4, 2);
    file.Day = stamp.mid(6, 2);
    file.Hour = stamp.mid(8, 2);
    file.Minute = stamp.mid(10, 2);
    file.DateText = file.Year + u'/' + file.Month + u'/' + file.Day;
    file.TimeText = file.Hour + u':' + file.Minute;
    return file;
}

bool HasVideo(const RecordingFile& file) {
    return !file.AviName.endsWith(kNone);
}

bool ReadRecordingFileDocument(const QByteArray& bytes, QList<RecordingFile>& files,
                               const servicedoc::Reporter& report) {
    return servicedoc::readRowList(
        bytes, kFileRows, files,
        [](const NodeValues& values, RecordingFile& file) {
            QString avi;
            QString jpg;
            values.read("AVINM", avi);
            values.read("JPGNM", jpg);
            file = MakeRecordingFile(avi, jpg);
            // Returning true keeps every row, even one whose fields were left empty.
            return true;
        },
        report);
}

bool LoadRecordingFiles(const QString& kind) {
    QByteArray bytes;
    if (!servicedoc::fetch(kind, bytes)) {
        return false;
    }
    // Every row is read, a faulty field left empty; the faults show in a bounded number of boxes.
    servicedoc::ShownFaults faults;
    const bool read = ReadRecordingFileDocument(bytes, gRecordingFiles, faults.reporter());
    // The faults gathered while reading are shown once the whole list has been read.
    faults.finishList();
    return read;
}
