#pragma once

#include "account/NodeValues.h"

#include <QByteArray>
#include <QColor>
#include <QList>
#include <QString>
#include <QtGlobal>
#include <optional>

class Grid;

// The recording space of each camera of the account, as the service lists it in its document
// "NO19": contracted, used and still available, in kB.

// One camera of the storage list.
struct StorageEntry {
    QString CamId;         // CAMID, kept but not shown
    QString CamName;       // CAMNAME
    qint32 Contracted = 0; // RECSIZE
    qint32 Used = 0;       // SUMI; 0 when empty
    qint32 Available = 0;  // MI; 0 when empty
};

// The list read last.
extern QList<StorageEntry> gStorageEntries;

// Reads the rows of a storage document into entries: the children of the root, from the first
// on. False when the bytes do not parse.
bool ReadStorageDocument(const QByteArray& bytes, QList<StorageEntry>& entries,
                         const servicedoc::Reporter& report);
// Loads the document "NO19" for gCid and gUserId into gStorageEntries; false when it cannot be
// loaded.
bool LoadStorageList();

// A figure of the list as "###,##0" + "kb".
QString StorageText(qint32 kilobytes);

// The share of the contract a camera has used, in whole percent (halves to even); none without
// a contract.
std::optional<qint32> UsedShare(const StorageEntry& entry);
// The colour of the share's bar: green below 80 %, orange below 95 %, red from there on.
QColor UsageColor(qint32 percent);

// The grid column of the used share, and the item role its percentage is kept under for the bar.
inline constexpr int kShareColumn = 5;
inline constexpr int kShareRole = Qt::UserRole;

// The grid of the list: the header row, then one row an entry with name, the three figures and
// the used share (its text drawn over its bar); the first row is current and every column fits
// its contents.
void ShowStorageList(Grid& grid, const QList<StorageEntry>& entries);
