#pragma once

#include "account/SessionModel.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <QtGlobal>
#include <array>

// The layout as the camera selection screen edits it: one record per page, in the order the
// pages became known, each with the 16 positions of the page.

inline constexpr int kLayoutPages = 20;
inline constexpr int kLayoutPositions = 16;

struct PageRecord {
    qint16 PageNo = 0;
    // Position s of the page; an empty SELBID means no camera there.
    std::array<SelEntry, kLayoutPositions> Slots;
};

// The records of a layout table, in table order: a row whose page differs from the previous
// row's starts a new record. A row whose position lies outside 0..15 is passed over (the rows
// after it are still placed). Only the fields the screen keeps are copied.
QList<PageRecord> BuildPageRecords(const QList<SelEntry>& table);

// A slot counts when it names both a store and a camera.
bool IsUsedSlot(const SelEntry& slot);

// The layout table of the records: every used slot, record by record, positions in order.
QList<SelEntry> SelectionTableOf(const QList<PageRecord>& records);

// The selection file "NO2": Shift_JIS, CR LF, one block per used slot in record order, element
// text escaped as XML.
QByteArray SelectionFileBytes(const QString& cid, const QString& userId,
                              const QList<PageRecord>& records);

// The text without surrounding spaces, padded with spaces to width bytes of Shift_JIS, so that
// texts line up in a fixed-pitch font. A longer text is kept whole, without padding.
QString PadBytes(int width, const QString& text);

// The camera is now called name in every copy the session holds: its own record, every layout
// row that shows it, the flat list and, when there are recordable cameras, their list.
void ApplyCameraName(CameraEntry& camera, const QString& name);
