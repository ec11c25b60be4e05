/*
 * Fetches the storage document, reads its rows into StorageEntry records and lays them out in a
 * grid. LoadStorageList fetches "NO19" and fills gStorageEntries through ReadStorageDocument,
 * which takes five named values from each row. ShowStorageList then writes one grid row per entry.
 * It formats the figures with StorageText and stores the share from UsedShare under kShareRole,
 * where a delegate can read it to draw a bar coloured by UsageColor. LoadStorageList has to fill
 * gStorageEntries before the grid is shown from it.
 */
#include "StorageList.h"

#include "account/ServiceDocument.h"
#include "account/ShownFaults.h"
#include "platform/gui/Grid.h"
#include "schedules/ScheduleCodes.h"
#include "support/FitGridColumn.h"

#include <cmath>

QList<StorageEntry> gStorageEntries;

namespace {

// The rows are the children of the root itself.
constexpr servicedoc::RowLocation kStorageRows{.containerDepth = 0, .firstRow = 0};

// Column 0 holds no text: headers and figures go into columns 1 to 5, so kShareColumn is the last
// column.
constexpr int kColumns = 6;
// The share column is wide enough for its bar to be read at a glance.
constexpr int kShareColumnTwips = 1800;

constexpr Qt::Alignment kLeft = Qt::AlignLeft | Qt::AlignVCenter;
constexpr Qt::Alignment kRight = Qt::AlignRight | Qt::AlignVCenter;

} // namespace

bool ReadStorageDocument(const QByteArray& bytes, QList<StorageEntry>& entries,
                         const servicedoc::Reporter& report) {
    // Each row yields one entry, kept because the lambda returns true; SUMI and MI go through
    // readEmptyAsZero, RECSIZE through plain read.
    return servicedoc::readRowList(
        bytes, kStorageRows, entries,
        [](const NodeValues& values, StorageEntry& entry) {
            values.read("CAMID", entry.CamId);
            values.read("CAMNAME", entry.CamName);
            values.read("RECSIZE", entry.Contracted);
            values.readEmptyAsZero("SUMI", entry.Used);
            values.readEmptyAsZero("MI", entry.Available);
            return true;
        },
        report);
}

bool LoadStorageList() {
    QByteArray bytes;
    if (!servicedoc::fetch(QStringLiteral("NO19"), bytes)) {
        return false;
    }
    // Every row is read, a faulty figure left at 0; the faults show in a bounded number of boxes.
    servicedoc::ShownFaults faults;
    const bool read = ReadStorageDocument(bytes, gStorageEntries, faults.reporter());
    faults.finishList();
    return read;
}

QString StorageText(qint32 kilobytes) {
    return GroupedDigits(kilobytes) + QStringLiteral("kb");
}

std::optional<qint32> UsedShare(const StorageEntry& entry) {
    // A contract of zero or less has no share, so the division below never divides by zero.
    if (entry.Contracted <= 0) {
        return std::nullopt;
    }
    // The sum is done in double, so Used × 100 cannot overflow qint32, and nearbyint rounds halves
    // to even: Used 125 of Contracted 1000 gives 12.5, which becomes 12; Used 135 gives 13.5,
    // which becomes 14.
    return static_cast<qint32>(std::nearbyint(static_cast<double>(entry.Used) * 100.0 /
                                              static_cast<double>(entry.Contracted)));
}

QColor UsageColor(qint32 percent) {
    // The bounds are exclusive: 79 is green, 80 and 94 are orange, and 95 and above (shares over
    // 100 too) are red.
    if (percent < 80) {
        return QColor(0x2e, 0x9e, 0x44); // green
    }
    if (percent < 95) {
        return QColor(0xf0, 0x8c, 0x00); // orange
    }
    return QColor(0xd9, 0x21, 0x21); // red
}

void ShowStorageList(Grid& grid, const QList<StorageEntry>& entries) {
    // The grid is rebuilt from scratch: one header row, which setRows then grows by one row per
    // entry.
    grid.clear();
    grid.setRows(1);
    grid.setCols(kColumns);
    const QStringList headers = {QStringLiteral("カメラ名"), QStringLiteral("契約容量"),
                                 QStringLiteral("録画済容量"), QStringLiteral("録画可能容量"),
                                 QStringLiteral("使用率")};
    // Headers and alignments are indexed by col − 1, because column 0 takes neither.
    const Qt::Alignment alignments[] = {kLeft, kRight, kRight, kRight, Qt::AlignCenter};
    for (int col = 1; col < kColumns; ++col) {
        grid.setText(0, col, headers[col - 1]);
        grid.setColAlignment(col, alignments[col - 1]);
    }
    for (qsizetype i = 0; i < entries.size(); ++i) {
        const StorageEntry& e = entries[i];
        const int row = static_cast<int>(i) + 1;
        grid.setRows(row + 1);
        grid.setText(row, 1, e.CamName);
        grid.setText(row, 2, StorageText(e.Contracted));
        grid.setText(row, 3, StorageText(e.Used));
        grid.setText(row, 4, StorageText(e.Available));
        // Without a contract the share cell has no text and no kShareRole data, so no bar is drawn
        // for it.
        if (const auto share = UsedShare(e)) {
            grid.setText(row, kShareColumn, QString::number(*share) + u'%');
            grid.item(row, kShareColumn)->setData(kShareRole, *share);
        }
    }
    // With no entries only the header row exists, and no row is made current.
    if (grid.rows() > 1) {
        grid.setGridRow(1);
    }
    for (int col = 0; col < kColumns; ++col) {
        FitGridColumn(grid, col);
    }
    // Columns are fitted first; the share column is then widened to at least kShareColumnTwips but
    // never narrowed below its fitted width.
    grid.setColWidth(kShareColumn, std::max(grid.colWidth(kShareColumn), kShareColumnTwips));
}
