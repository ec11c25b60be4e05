/*
 * Fetches a camera's timer or weekday schedule list from the service, reads the rows that match a
 * mode into gTimerList or gWeekdayList, and fills a grid from them. Each load clears gListCnt,
 * gListToTime and gListYoubi and appends to them in grid row order. Grid row r thus matches list
 * entry r - 1, and the sum of RECSIZE goes to the size label. In booking mode, timer rows must
 * start at least 30 minutes from now. Other modes add a recorded size column.
 */
#include "ScheduleLists.h"

#include "RecordingCamera.h"
#include "ScheduleCodes.h"
#include "account/ServiceDocument.h"
#include "account/ShownFaults.h"
#include "core/Messages.h"
#include "core/RequestChannel.h"
#include "core/ServiceAddresses.h"
#include "core/Settings.h"
#include "platform/base/Clock.h"
#include "platform/gui/Grid.h"
#include "support/FitGridColumn.h"

#include <QLabel>

// Filled by the read functions below and read by index elsewhere, as the booking list's cancel
// does with grid row - 1.
QList<TimerEntry> gTimerList;
QList<WeekdayEntry> gWeekdayList;
// These follow the grid rows of the last load and are cleared by each load; only the weekday load
// fills gListYoubi.
OneBasedList<qint32> gListCnt;
OneBasedList<QString> gListToTime;
OneBasedList<QString> gListYoubi;

namespace {

// Both list documents keep their rows in the root's first child, from its second child on.
constexpr servicedoc::RowLocation kListRows{.containerDepth = 1, .firstRow = 1};

// A booking must start at least this long after now to be listed (and so to be cancelled).
constexpr qint64 kLeadSeconds = 30 * 60;

// The fields after FRTIME that both list documents share, once the row was taken.
template <typename Entry> void readCommon(const NodeValues& values, Entry& entry, int mode) {
    values.read("TOTIME", entry.TOTIME);
    values.read("FRCNT", entry.FRCNT);
    values.read("QUALITY", entry.QUALITY);
    values.read("SIZE", entry.SIZE);
    values.read("SENFLG", entry.SENFLG);
    values.read("SENREC1", entry.SENREC1);
    values.read("SENREC2", entry.SENREC2);
    // RECSIZE and CNT are read only outside booking mode. In booking mode they keep the entry's
    // values, which the loads still append to gListCnt and add to the total.
    if (mode != kBookingMode) {
        values.readEmptyAsZero("RECSIZE", entry.RECSIZE);
        values.read("CNT", entry.CNT);
    }
}

// The list's fetch and read, with the faults shown in a bounded number of boxes.
template <typename Read> bool loadList(const QString& kind, Read&& read) {
    QByteArray bytes;
    // A failed fetch returns false before any fault display is set up.
    if (!servicedoc::fetch(kind, bytes)) {
        return false;
    }
    servicedoc::ShownFaults faults;
    const bool read_ = read(bytes, faults.reporter());
    // Called after every read, whether or not it succeeded.
    faults.finishList();
    return read_;
}

// The grid's header and columns of a list. Each column keeps the alignment of its cells.
void prepareGrid(Grid& grid, const QStringList& headers, const QList<Qt::Alignment>& alignments) {
    // Column 0 gets no header or alignment. Header i goes to column i + 1, so alignments needs at
    // least as many entries as headers.
    grid.clear();
    grid.setRows(1);
    grid.setCols(static_cast<int>(headers.size()) + 1);
    for (int col = 1; col < grid.cols(); ++col) {
        grid.setText(0, col, headers[col - 1]);
        grid.setColAlignment(col, alignments[col - 1]);
    }
}

void finishGrid(Grid& grid, qint64 totalKilobytes, QLabel* sizeLabel) {
    // Row 1 is the first booking; a grid with only its header keeps its selection as it was.
    if (grid.rows() > 1) {
        grid.setGridRow(1);
    }
    if (sizeLabel) {
        sizeLabel->setText(UsedSpaceText(totalKilobytes));
    }
    for (int col = 0; col < grid.cols(); ++col) {
        FitGridColumn(grid, col);
    }
}

void clearRowLists() {
    gListCnt.clear();
    gListToTime.clear();
    gListYoubi.clear();
}

constexpr Qt::Alignment kLeft = Qt::AlignLeft | Qt::AlignVCenter;
constexpr Qt::Alignment kCentre = Qt::AlignCenter;
constexpr Qt::Alignment kRight = Qt::AlignRight | Qt::AlignVCenter;

} // namespace

bool ReadTimerScheduleDocument(const QByteArray& bytes, int mode, const QString& notBefore,
                               const QString& camId, QList<TimerEntry>& list,
                               const servicedoc::Reporter& report) {
    return servicedoc::readRowList(
        bytes, kListRows, list,
        [&](const NodeValues& values, TimerEntry& entry) {
            // RECSTATUS decides first, and FRTIME is read only for rows of the requested mode.
            values.read("RECSTATUS", entry.RECSTATUS);
            if (entry.RECSTATUS != mode) {
                return false;
            }
            values.read("FRTIME", entry.FRTIME);
            // A string comparison with notBefore, which is "yyyyMMddHHmm". With FRTIME in the same
            // fixed-width form, text order matches time order.
            if (mode == kBookingMode && entry.FRTIME < notBefore) {
                return false;
            }
            // The camera id comes from the caller, not from the document.
            entry.CamId = camId;
            readCommon(values, entry, mode);
            return true;
        },
        report);
}

bool ReadWeekdayScheduleDocument(const QByteArray& bytes, int mode, const QString& camId,
                                 QList<WeekdayEntry>& list, const servicedoc::Reporter& report) {
    return servicedoc::readRowList(
        bytes, kListRows, list,
        [&](const NodeValues& values, WeekdayEntry& entry) {
            values.read("RECSTATUS", entry.RECSTATUS);
            // Booking mode takes status 0 and recorded rows, and kRecordedMode takes recorded rows
            // only. Any other mode takes no row.
            const bool taken = mode == kBookingMode
                                   ? entry.RECSTATUS == 0 || entry.RECSTATUS == kRecordedMode
                                   : entry.RECSTATUS == kRecordedMode && mode == kRecordedMode;
            if (!taken) {
                return false;
            }
            entry.CamId = camId;
            values.read("YOUBI", entry.YOUBI);
            values.read("FRTIME", entry.FRTIME);
            readCommon(values, entry, mode);
            return true;
        },
        report);
}

bool ReadTimerScheduleFile(const QString& kind, int mode) {
    // Computed once before the fetch, to the minute, from the program clock.
    const QString notBefore =
        program::now().addSecs(kLeadSeconds).toString(QStringLiteral("yyyyMMddHHmm"));
    return loadList(kind, [&](const QByteArray& bytes, const servicedoc::Reporter& report) {
        return ReadTimerScheduleDocument(bytes, mode, notBefore, CurrentRecCamId(), gTimerList,
                                         report);
    });
}

bool ReadWeekdayScheduleFile(const QString& kind, int mode) {
    return loadList(kind, [&](const QByteArray& bytes, const servicedoc::Reporter& report) {
        return ReadWeekdayScheduleDocument(bytes, mode, CurrentRecCamId(), gWeekdayList, report);
    });
}

bool LoadTimerSchedule(HttpTransfer& inet, const QString& camId, Grid& grid, int mode,
                       QLabel* sizeLabel) {
    // The grid below is rebuilt from gTimerList whether or not this succeeded; loaded is only
    // passed back.
    const bool loaded = servicedoc::loadListOrEmpty(
        gTimerList,
        [&] { return SendRequest(inet, service::timerScheduleListUrl(gCid, gUserId, camId)); },
        QStringLiteral("タイマー録画一覧情報取り込み失敗"),
        [&] { return ReadTimerScheduleFile(QStringLiteral("NO7"), mode); });
    clearRowLists();
    QStringList headers = {QStringLiteral("開始時間"), QStringLiteral("録画時間"),
                           QStringLiteral("画質"), QStringLiteral("ﾌﾚｰﾑﾚｰﾄ"),
                           QStringLiteral("画面サイズ")};
    QList<Qt::Alignment> alignments = {kLeft, kCentre, kLeft, kLeft, kRight};
    if (mode != kBookingMode) {
        headers.append(QStringLiteral("録画サイズ"));
        alignments.append(kRight);
    }
    prepareGrid(grid, headers, alignments);
    qint64 total = 0;
    for (const TimerEntry& e : gTimerList) {
        const int r = grid.rows();
        grid.setRows(r + 1);
        // FormatStamp gives the "yyyy/MM/dd HH:mm" form parsed here only for a text starting with
        // "20". The hours shown are the hour boundaries from the start to the end.
        const QString from = FormatStamp(e.FRTIME);
        const qint64 hours = HourBoundaries(
            QDateTime::fromString(from, QStringLiteral("yyyy/MM/dd HH:mm")),
            QDateTime::fromString(FormatStamp(e.TOTIME), QStringLiteral("yyyy/MM/dd HH:mm")));
        // Grid row r pairs with gTimerList entry r - 1 and with the r-th value appended to the row
        // lists.
        grid.setText(r, 1, from);
        grid.setText(r, 2, QString::number(hours) + QStringLiteral("時間"));
        grid.setText(r, 3, QualityText(e.QUALITY));
        grid.setText(r, 4, FrameRateText(e.FRCNT));
        grid.setText(r, 5, SizeText(e.SIZE));
        if (mode != kBookingMode) {
            grid.setText(r, 6, KilobytesText(e.RECSIZE));
        }
        gListCnt.append(e.CNT);
        gListToTime.append(e.TOTIME);
        total += e.RECSIZE;
    }
    finishGrid(grid, total, sizeLabel);
    return loaded;
}

bool LoadWeekdaySchedule(HttpTransfer& inet, const QString& camId, Grid& grid, int mode,
                         QLabel* sizeLabel) {
    const bool loaded = servicedoc::loadListOrEmpty(
        gWeekdayList,
        [&] { return SendRequest(inet, service::weekdayScheduleListUrl(gCid, gUserId, camId)); },
        QStringLiteral("曜日録画一覧情報取り込み失敗"),
        [&] { return ReadWeekdayScheduleFile(QStringLiteral("NO15"), mode); });
    clearRowLists();
    QStringList headers = {QStringLiteral("曜日"),     QStringLiteral("開始時間"),
                           QStringLiteral("録画時間"), QStringLiteral("画質"),
                           QStringLiteral("ﾌﾚｰﾑﾚｰﾄ"),  QStringLiteral("画面サイズ")};
    QList<Qt::Alignment> alignments = {kLeft, kLeft, kCentre, kLeft, kLeft, kRight};
    if (mode != kBookingMode) {
        headers.append(QStringLiteral("録画サイズ"));
        alignments.append(kRight);
    }
    prepareGrid(grid, headers, alignments);
    qint64 total = 0;
    for (const WeekdayEntry& e : gWeekdayList) {
        const int r = grid.rows();
        grid.setRows(r + 1);
        grid.setText(r, 1, YoubiName(e.YOUBI));
        grid.setText(r, 2, TimeOfDayText(e.FRTIME));
        grid.setText(r, 3,
                     QString::number(WeekdayHours(e.FRTIME, e.TOTIME)) + QStringLiteral("時間"));
        grid.setText(r, 4, QualityText(e.QUALITY));
        grid.setText(r, 5, FrameRateText(e.FRCNT));
        grid.setText(r, 6, SizeText(e.SIZE));
        if (mode != kBookingMode) {
            grid.setText(r, 7, KilobytesText(e.RECSIZE));
        }
        gListCnt.append(e.CNT);
        gListToTime.append(e.TOTIME);
        // Only the weekday load fills gListYoubi, holding the YOUBI code as text.
        gListYoubi.append(QString::number(e.YOUBI));
        total += e.RECSIZE;
    }
    finishGrid(grid, total, sizeLabel);
    return loaded;
}
