#include "LoadLocalRecordings.h"

#include "platform/base/ProgramServices.h"
#include "platform/base/TextCodec.h"
#include "platform/gui/Grid.h"
#include "schedules/ScheduleCodes.h"
#include "support/FitGridColumn.h"

#include <QFile>
#include <QLabel>
#include <algorithm>
#include <array>
#include <atomic>
#include <cmath>
#include <dirent.h>
#include <fcntl.h>
#include <memory>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>

OneBasedList<LocalRecording> gLocalRecordings;
int gSelectedLocalRow = 0;

namespace {

constexpr int kColumns = 6;
const std::array<const char*, kColumns> kHeaders = {"",         "カメラ名", "開始時間",
                                                    "終了時間", "ﾌﾚｰﾑﾚｰﾄ",  "ｻｲｽﾞ"};

// A field read as a number; false when it is not one.
template <typename Number> bool readNumber(const QString& field, Number& value) {
    bool ok = false;
    if constexpr (sizeof(Number) == 2) {
        value = field.trimmed().toShort(&ok);
    } else {
        value = field.trimmed().toInt(&ok);
    }
    if (!ok) {
        value = 0;
    }
    return ok;
}

} // namespace

QString localLogPath() {
    return program::programPath(QStringLiteral("LRec.log"));
}

QStringList ListedLogLines(const QByteArray& log) {
    QStringList lines;
    qsizetype from = 0;
    while (from < log.size()) {
        qsizetype end = log.indexOf('\n', from);
        const qsizetype next = end < 0 ? log.size() : end + 1;
        if (end < 0) {
            end = log.size();
        }
        QByteArray line = log.mid(from, end - from);
        if (line.endsWith('\r')) {
            line.chop(1);
        }
        if (line.isEmpty()) {
            break;
        }
        lines.append(textcodec::fromShiftJis(line));
        from = next;
    }
    return lines;
}

LocalRecording ReadLocalRecording(const QString& line, const LocalFaultReporter& report) {
    const QStringList fields = line.split(u',');
    const auto field = [&fields](int n) { return n < fields.size() ? fields[n] : QString(); };
    LocalRecording recording;
    recording.Line = line;
    recording.CameraId = field(0);
    recording.CameraName = CameraNameById(recording.CameraId);
    recording.Start = field(1);
    recording.Folder = field(4);
    recording.Ending = field(6);
    recording.End = field(7);
    const bool numbers = readNumber(field(2), recording.Seconds) &
                         readNumber(field(3), recording.Rate) &
                         readNumber(field(5), recording.Pictures);
    if (!numbers) {
        report(ErrorInfo{13, QStringLiteral("型が一致しません。: ") + line});
    }
    return recording;
}

QString CameraNameById(const QString& cameraId) {
    for (qsizetype n = 1; n <= gCamId.size(); ++n) {
        if (gCamId[n] == cameraId) {
            return n <= gCamNm.size() ? gCamNm[n] : QString();
        }
    }
    return {};
}

double FolderSizeKb(const QString& folder) {
    // One pass over the folder's entries, each size read relative to the open folder: the
    // kernel then resolves one name per file rather than the whole path, which is most of the
    // list's load for a library of 100,000 pictures.
    const int fd =
        ::open(QFile::encodeName(folder).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) {
        return 0;
    }
    const std::unique_ptr<DIR, int (*)(DIR*)> entries(::fdopendir(fd), ::closedir);
    if (!entries) {
        ::close(fd);
        return 0;
    }
    qint64 bytes = 0;
    while (const dirent* entry = ::readdir(entries.get())) {
        // Ordinary files only: a link may point anywhere, a subfolder is not counted.
        if (entry->d_type != DT_REG && entry->d_type != DT_UNKNOWN) {
            continue;
        }
        struct stat info {};
        if (::fstatat(fd, entry->d_name, &info, AT_SYMLINK_NOFOLLOW) == 0 &&
            S_ISREG(info.st_mode)) {
            bytes += info.st_size;
        }
    }
    return static_cast<double>(bytes) / 1000.0;
}

std::vector<double> FolderSizesKb(const QStringList& folders) {
    std::vector<double> sizes(size_t(folders.size()));
    std::atomic<qsizetype> next = 0;
    const auto measure = [&] {
        for (qsizetype n = next++; n < folders.size(); n = next++) {
            sizes[size_t(n)] = FolderSizeKb(folders[n]);
        }
    };
    // The calling thread measures too; one helper for each further core, while there is work.
    const qsizetype helpers = std::min<qsizetype>(
        qsizetype(std::max(1U, std::thread::hardware_concurrency())) - 1, folders.size() - 1);
    std::vector<std::jthread> threads;
    for (qsizetype n = 0; n < helpers; ++n) {
        threads.emplace_back(measure);
    }
    measure();
    threads.clear(); // joins the helpers, which may still be measuring their last folders
    return sizes;
}

QString LocalSizeText(double kilobytes) {
    return GroupedDigitsOrNothing(std::llround(kilobytes)) + QStringLiteral("kb");
}

qint64 AddToTotal(qint64 total, double kilobytes) {
    // nearbyint rounds halves to even in the default rounding mode.
    return static_cast<qint64>(std::nearbyint(static_cast<double>(total) + kilobytes));
}

void LoadLocalRecordings(Grid& grid, QLabel& lblSize, const LocalFaultReporter& report) {
    grid.clear();
    grid.setRows(1);
    grid.setCols(kColumns);
    grid.setGridRow(0);
    for (int col = 1; col < kColumns; ++col) {
        grid.setText(0, col, QString::fromUtf8(kHeaders[col]));
    }
    grid.setColAlignment(1, Qt::AlignLeft | Qt::AlignVCenter);
    grid.setColAlignment(2, Qt::AlignLeft | Qt::AlignVCenter);
    grid.setColAlignment(3, Qt::AlignCenter);
    grid.setColAlignment(4, Qt::AlignCenter);
    // The rows and the list always agree, so no command reaches a recording of an earlier list.
    gLocalRecordings.clear();
    QFile log(localLogPath());
    if (log.exists()) {
        if (!log.open(QIODevice::ReadOnly)) {
            report(ErrorInfo{log.error(), log.errorString()});
        } else {
            const QStringList lines = ListedLogLines(log.readAll());
            grid.setRows(int(lines.size()) + 1);
            QStringList folders;
            for (const QString& line : lines) {
                gLocalRecordings.append(ReadLocalRecording(line, report));
                folders.append(gLocalRecordings[gLocalRecordings.size()].Folder);
            }
            const std::vector<double> sizes = FolderSizesKb(folders);
            qint64 total = 0;
            for (int row = 1; row <= int(gLocalRecordings.size()); ++row) {
                const LocalRecording& recording = gLocalRecordings[row];
                grid.setText(row, 1, recording.CameraName);
                grid.setText(row, 2, FormatStamp(recording.Start));
                grid.setText(row, 3, FormatStamp(recording.End.left(12)));
                grid.setText(row, 4, QString::number(recording.Rate));
                const double size = sizes[size_t(row - 1)];
                grid.setText(row, 5, LocalSizeText(size));
                total = AddToTotal(total, size);
            }
            lblSize.setText(QStringLiteral("合計：") + LocalSizeText(double(total)));
        }
    }
    // The columns fit their contents within the grid's own width, as in the other lists: a grid
    // shrunk to the columns' sum would have no room for its frame and scroll bar, and would cut
    // the last column.
    for (int col = 0; col < kColumns; ++col) {
        FitGridColumn(grid, col);
    }
    grid.setGridRow(0);
}
