/*
 * Converts the camera layout between the session's flat selection table and per-page records,
 * writes it as the Shift_JIS selection file, pads names for fixed-pitch lists and spreads a camera
 * rename through the session's copies. BuildPageRecords groups consecutive table rows into
 * records. SelectionTableOf flattens the records back, keeping only used slots. SelectionFileBytes
 * writes exactly those same used slots, so the uploaded file and the new table agree.
 */
#include "CameraLayout.h"

#include "account/CameraLists.h"
#include "platform/base/TextCodec.h"

namespace {

// The tag is taken as Latin-1 and the text is escaped, so element("USER", "a<b") gives
// "<USER>a&lt;b</USER>".
QString element(const char* name, const QString& text) {
    const QString tag = QString::fromLatin1(name);
    return u'<' + tag + u'>' + text.toHtmlEscaped() + QStringLiteral("</") + tag + u'>';
}

} // namespace

QList<PageRecord> BuildPageRecords(const QList<SelEntry>& table) {
    QList<PageRecord> records;
    for (qsizetype i = 0; i < table.size(); ++i) {
        const SelEntry& row = table[i];
        // A new record starts only when the page differs from the previous row. Rows with pages 0,
        // 0, 1, 0 therefore give three records, two of them for page 0.
        if (i == 0 || row.SELPAGE != table[i - 1].SELPAGE) {
            PageRecord record;
            record.PageNo = row.SELPAGE;
            records.append(record);
        }
        // The record is created before this check, so a page whose rows all have bad positions
        // still gets an empty record.
        if (row.SELPOS < 0 || row.SELPOS >= kLayoutPositions) {
            continue;
        }
        // The whole row: the live screens read its sound flag and presets after a registration.
        records.last().Slots[static_cast<size_t>(row.SELPOS)] = row;
    }
    return records;
}

bool IsUsedSlot(const SelEntry& slot) {
    // Both IDs must be non-empty. A slot with a store but no camera is not used.
    return !slot.SELBID.isEmpty() && !slot.SELCAMID.isEmpty();
}

QList<SelEntry> SelectionTableOf(const QList<PageRecord>& records) {
    QList<SelEntry> table;
    for (const PageRecord& record : records) {
        // Slots are visited by index, so the table comes out record by record with positions
        // ascending.
        for (const SelEntry& slot : record.Slots) {
            if (IsUsedSlot(slot)) {
                table.append(slot);
            }
        }
    }
    return table;
}

QByteArray SelectionFileBytes(const QString& cid, const QString& userId,
                              const QList<PageRecord>& records) {
    QStringList lines = {
        QStringLiteral(R"(<?xml version="1.0" encoding="Shift_JIS"?>)"),
        QStringLiteral("<INETINF2>"),
        QStringLiteral("<BASE>"),
        element("COMPANY", cid),
        element("USER", userId),
        QStringLiteral("</BASE>"),
        QStringLiteral("<SELECTINF>"),
    };
    for (const PageRecord& record : records) {
        // SELPAGE and SELPOS are written from the record's PageNo and the slot index s, not from
        // the slot's own fields.
        for (int s = 0; s < kLayoutPositions; ++s) {
            const SelEntry& slot = record.Slots[static_cast<size_t>(s)];
            if (!IsUsedSlot(slot)) {
                continue;
            }
            lines << QStringLiteral("<SELECTTBL>")
                  << element("SELPAGE", QString::number(record.PageNo))
                  << element("SELPOS", QString::number(s)) << element("SELBID", slot.SELBID)
                  << element("SELBNM", slot.SELBNM) << element("SELCAMID", slot.SELCAMID)
                  << element("SELCAMNM", slot.SELCAMNM) << element("SELCAMURL", slot.SELCAMURL)
                  << element("SELCAMGURL", slot.SELCAMGURL)
                  << element("SELCAMPORT", slot.SELCAMPORT)
                  << element("SELCAMTYPE", slot.SELCAMTYPE) << QStringLiteral("</SELECTTBL>");
        }
    }
    lines << QStringLiteral("</SELECTINF>") << QStringLiteral("</INETINF2>");
    // Every line, the last one included, ends in CR LF before the whole text is converted to
    // Shift_JIS.
    return textcodec::toShiftJis(lines.join(QStringLiteral("\r\n")) + QStringLiteral("\r\n"));
}

QString PadBytes(int width, const QString& text) {
    const QString trimmed = textcodec::trimSpaces(text);
    const qsizetype bytes = textcodec::shiftJisLength(trimmed);
    // Example: width 50 and a trimmed text of 3 Shift_JIS bytes gives the text plus 47 spaces. At
    // 50 bytes or more, the trimmed text is returned as it is.
    return bytes >= width ? trimmed : trimmed + QString(width - bytes, u' ');
}

void ApplyCameraName(CameraEntry& camera, const QString& name) {
    const QString camId = camera.USERCAMID;
    camera.USERCAMNM = name;
    for (SelEntry& row : gSelTable) {
        if (row.SELCAMID == camId) {
            row.SELCAMNM = name;
        }
    }
    // The flat lists are read at indexes 1 through size(), the same indexing the screens use for
    // them.
    for (qsizetype i = 1; i <= gCamId.size(); ++i) {
        if (gCamId[i] == camId) {
            gCamNm[i] = name;
        }
    }
    // The recordable camera list is only touched when gHasRecCam is 1.
    if (gHasRecCam == 1) {
        for (qsizetype i = 1; i <= gRecCamId.size(); ++i) {
            if (gRecCamId[i] == camId) {
                gRecCamNm[i] = name;
            }
        }
    }
}
