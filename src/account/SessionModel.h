#pragma once

#include "NodeValues.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <QtGlobal>
#include <array>

// The account data of the logged-in user: company values, stores with their cameras, and the
// user's layout of cameras on pages. The login fills it once; record fields carry the names of
// the elements they are read from.

struct PresetEntry {
    qint16 PRENO = 0;
    QString PRENM;
};

// The eight presets of a camera, indexed by slot number 1 to 8 as the camera screens count
// them. A slot without a preset holds 0 and an empty name.
class PresetSlots {
public:
    static constexpr int kCount = 8;

    PresetEntry& operator[](int slot) {
        Q_ASSERT(slot >= 1 && slot <= kCount);
        return m_slots[static_cast<size_t>(slot - 1)];
    }
    const PresetEntry& operator[](int slot) const {
        Q_ASSERT(slot >= 1 && slot <= kCount);
        return m_slots[static_cast<size_t>(slot - 1)];
    }

private:
    std::array<PresetEntry, kCount> m_slots;
};

struct CameraEntry {
    QString USERCAMID;   // camera ID
    QString USERCAMUID;  // account of the camera's own viewer
    QString USERCAMPWD;  // its password
    QString USERCAMNM;   // camera name
    QString USERCAMURL;  // address inside the store network
    QString USERCAMGURL; // address from the internet
    QString USERCAMPORT;
    QString USERCAMTYPE;        // camera model code
    qint16 USERSOUND = 0;       // 1: the camera has audio
    qint16 USERRECMODE = 0;     // 1: recorded on the recording server
    qint32 USERRECSTRGSIZE = 0; // recording storage size; a size, so 32 bits
    PresetSlots Presets;
};

// One run of consecutive camera rows with the same USERBID.
struct StoreEntry {
    QString USERBID; // store ID
    QString USERBURL;
    QString USERBNM; // store name
    QList<CameraEntry> Cams;
};

// One camera placed on the layout: SELPAGE 0..19, SELPOS 0..15; the rest as in the stores.
struct SelEntry {
    qint16 SELPAGE = 0;
    qint16 SELPOS = 0;
    QString SELBID;
    QString SELBURL;
    QString SELBNM;
    QString SELCAMID;
    QString SELCAMUID;
    QString SELCAMPWD;
    QString SELCAMNM;
    QString SELCAMURL;
    QString SELCAMGURL;
    QString SELCAMPORT;
    QString SELCAMTYPE;
    qint16 SELSOUND = 0;
    qint16 SELRECMODE = 0;
    qint32 SELRECSTRGSIZE = 0;
    PresetSlots Presets;
};

// Rights code of the logged-in user; 3 forbids camera commands.
extern qint16 gKengen;
// Non-zero when the company records on the recording server.
extern qint16 gRecUmu;
// 1: the user may administer the company's users.
extern qint16 gSpFlg;
extern QList<StoreEntry> gStores;
// The layout, in document order; empty when the document has none.
extern QList<SelEntry> gSelTable;

// Loads the login data document of kind ("NO1" at login) for gCid and gUserId into the model,
// showing its faulty values (a bounded number of boxes, see ShownFaults). False, without a
// message of its own, when the document cannot be loaded, has no company record or has too
// many faults to be trusted.
bool LoadLoginData(const QString& kind);
// The same from the document's bytes. The model and the flat camera lists are emptied first,
// so nothing of an earlier load remains. Each faulty value goes to report and the load goes on.
bool LoadLoginDocument(const QByteArray& bytes, const servicedoc::Reporter& report);
// Empties the model and the flat camera lists.
void ClearAccountModel();
