/*
 * Lookups over gSelTable for the page gCurPage, shared by the live screens. Positions are 0-based,
 * 0 to 15, and the first row at a position counts.
 */
#include "LiveLookups.h"

#include "account/SessionModel.h"
#include "core/ViewState.h"

namespace {

constexpr int kPositions = 16;

} // namespace

int FindCameraAt(int position) {
    for (qsizetype i = 0; i < gSelTable.size(); ++i) {
        if (gSelTable[i].SELPAGE == gCurPage && gSelTable[i].SELPOS == position) {
            return static_cast<int>(i);
        }
    }
    return -1;
}

int FindCurrentCamera() {
    return FindCameraAt(gSinglePos);
}

QString PositionMark(int n) {
    if (n >= 1 && n <= 15) {
        // n 3 gives U+2462, "③"; 0 or 17 fall through to "⑯".
        return QString(QChar(0x2460 + n - 1)); // ① is U+2460
    }
    return QStringLiteral("⑯");
}

bool CameraBeyond(int position, int step) {
    // Walks outward from the next position, e.g. position 0 with step -1 starts at -1 and finds
    // nothing.
    for (int p = position + step; p >= 0 && p < kPositions; p += step) {
        if (FindCameraAt(p) >= 0) {
            return true;
        }
    }
    return false;
}

int NextOccupiedPosition(int from) {
    // From 15, step 1 gives position 0. The position from itself is checked last (step 16), so a
    // lone camera at from returns from.
    for (int step = 1; step <= kPositions; ++step) {
        const int position = (from + step) % kPositions;
        if (FindCameraAt(position) >= 0) {
            return position;
        }
    }
    return -1;
}

int PageKindOf(const QString& formName) {
    if (formName == QLatin1String("frmLive")) {
        return 1;
    }
    if (formName == QLatin1String("frmLive4") || formName == QLatin1String("frmLive9")) {
        return 4;
    }
    return 16;
}
