#pragma once

#include <QList>
#include <QString>
#include <QtGlobal>

// A list numbered from 1, as camera pickers number cameras: entries are list[1] to
// list[size()], so size() is also the last number. Empty means no entry at all.
template <typename T> class OneBasedList {
public:
    T& operator[](qsizetype n) {
        Q_ASSERT(n >= 1 && n <= size());
        return m_items[n - 1];
    }
    const T& operator[](qsizetype n) const {
        Q_ASSERT(n >= 1 && n <= size());
        return m_items[n - 1];
    }
    qsizetype size() const { return m_items.size(); }
    bool isEmpty() const { return m_items.isEmpty(); }
    void append(const T& value) { m_items.append(value); }
    void clear() { m_items.clear(); }
    // The entries in order (entry 1 first), e.g. to fill a combo box.
    const QList<T>& values() const { return m_items; }

private:
    QList<T> m_items;
};

// The flat camera lists: entry n describes the n-th camera when the cameras of all stores are
// taken in order. Texts are trimmed. gCamStore[n] is the store's index in gStores and
// gCamIdx[n] the camera's index in that store's Cams.
extern OneBasedList<QString> gCamBid;
extern OneBasedList<QString> gCamId;
extern OneBasedList<QString> gCamBnm;
extern OneBasedList<QString> gCamNm;
extern OneBasedList<qint16> gCamStore;
extern OneBasedList<qint16> gCamIdx;

// The recordable cameras (USERRECMODE 1) in the same order, and 1 when there is one, else 0.
extern OneBasedList<QString> gRecCamId;
extern OneBasedList<QString> gRecCamBnm;
extern OneBasedList<QString> gRecCamNm;
extern qint16 gHasRecCam;

// Rebuilds every flat list from gStores; the login calls it right after LoadLoginData.
void BuildCameraLists();
// Empties every flat list (a new load does, until the lists are built again).
void ClearCameraLists();
