#include "SessionModel.h"

#include "CameraLists.h"
#include "ServiceDocument.h"
#include "ShownFaults.h"

qint16 gKengen = 0;
qint16 gRecUmu = 0;
qint16 gSpFlg = 0;
QList<StoreEntry> gStores;
QList<SelEntry> gSelTable;

void ClearAccountModel() {
    gRecUmu = 0;
    gKengen = 0;
    gSpFlg = 0;
    gStores.clear();
    gSelTable.clear();
    ClearCameraLists();
}

namespace {

// The preset list follows the fourteen value elements of a camera row and the sixteen of a
// selection row.
constexpr int kCameraPresetList = 14;
constexpr int kSelectionPresetList = 16;

using servicedoc::Reporter;

void readCompany(const NodeValues& company) {
    company.readEmptyAsZero("RECUMU", gRecUmu);
    // Nothing keeps COMPANYNM, RECSIZE and BID; reading them still reports a damaged record.
    QString unusedText;
    qint32 unusedSize = 0;
    company.read("COMPANYNM", unusedText);
    company.readEmptyAsZero("RECSIZE", unusedSize);
    company.read("KENGEN", gKengen);
    company.read("SPFLG", gSpFlg);
    company.read("BID", unusedText);
}

// Slot p comes from the list's child p - 1; a shorter list leaves the other slots as they are.
// A row without its list has no PRENO and PRENM for any slot, and each is reported.
void readPresets(pugi::xml_node list, PresetSlots& presets, const Reporter& report) {
    pugi::xml_node preset = list.first_child();
    for (int slot = 1; slot <= PresetSlots::kCount; ++slot) {
        if (list && !preset) {
            return;
        }
        const NodeValues values(preset, report);
        values.read("PRENO", presets[slot].PRENO);
        values.read("PRENM", presets[slot].PRENM);
        preset = preset.next_sibling();
    }
}

void readCamera(const NodeValues& values, pugi::xml_node row, CameraEntry& camera,
                const Reporter& report) {
    values.read("USERCAMID", camera.USERCAMID);
    values.read("USERCAMUID", camera.USERCAMUID);
    values.read("USERCAMPWD", camera.USERCAMPWD);
    values.read("USERCAMNM", camera.USERCAMNM);
    values.read("USERCAMURL", camera.USERCAMURL);
    values.read("USERCAMGURL", camera.USERCAMGURL);
    values.read("USERCAMPORT", camera.USERCAMPORT);
    values.read("USERCAMTYPE", camera.USERCAMTYPE);
    values.read("USERSOUND", camera.USERSOUND);
    values.read("USERRECMODE", camera.USERRECMODE);
    values.read("USERRECSTRGSIZE", camera.USERRECSTRGSIZE);
    readPresets(servicedoc::childAt(row, kCameraPresetList), camera.Presets, report);
}

void growStoresTo(qsizetype index) {
    if (gStores.size() <= index) {
        gStores.resize(index + 1);
    }
}

// Camera rows become stores by runs of the same USERBID (compared exactly), so a store whose
// rows are split by another store's rows becomes two stores.
class StoreGrouping {
public:
    explicit StoreGrouping(const Reporter& report) : m_report(report) {}

    void add(pugi::xml_node row) {
        const NodeValues values(row, m_report);
        growStoresTo(m_store);
        QString bid;
        values.read("USERBID", bid);
        if (bid != m_previousBid) {
            startStore(values, bid);
        }
        QList<CameraEntry>& cameras = gStores[m_store].Cams;
        cameras.resize(m_camera + 1);
        readCamera(values, row, cameras[m_camera], m_report);
        ++m_camera;
    }

private:
    void startStore(const NodeValues& values, const QString& bid) {
        if (!m_previousBid.isEmpty()) {
            ++m_store;
        }
        m_camera = 0;
        growStoresTo(m_store);
        StoreEntry& store = gStores[m_store];
        store.USERBID = bid;
        values.read("USERBURL", store.USERBURL);
        values.read("USERBNM", store.USERBNM);
        m_previousBid = bid;
    }

    const Reporter& m_report;
    qsizetype m_store = 0;
    qsizetype m_camera = 0;
    QString m_previousBid;
};

void readSelection(pugi::xml_node row, const Reporter& report) {
    const NodeValues values(row, report);
    SelEntry& selection = gSelTable.emplace_back();
    values.read("SELBID", selection.SELBID);
    values.read("SELBURL", selection.SELBURL);
    values.read("SELBNM", selection.SELBNM);
    values.read("SELCAMID", selection.SELCAMID);
    values.read("SELCAMUID", selection.SELCAMUID);
    values.read("SELCAMPWD", selection.SELCAMPWD);
    values.read("SELCAMNM", selection.SELCAMNM);
    values.read("SELCAMURL", selection.SELCAMURL);
    values.read("SELCAMGURL", selection.SELCAMGURL);
    values.read("SELCAMPORT", selection.SELCAMPORT);
    values.read("SELCAMTYPE", selection.SELCAMTYPE);
    values.read("SELPAGE", selection.SELPAGE);
    values.read("SELPOS", selection.SELPOS);
    values.read("SELSOUND", selection.SELSOUND);
    values.read("SELRECMODE", selection.SELRECMODE);
    values.read("SELRECSTRGSIZE", selection.SELRECSTRGSIZE);
    readPresets(servicedoc::childAt(row, kSelectionPresetList), selection.Presets, report);
}

} // namespace

bool LoadLoginData(const QString& kind) {
    QByteArray bytes;
    if (!servicedoc::fetch(kind, bytes)) {
        ClearAccountModel();
        return false;
    }
    servicedoc::ShownFaults faults;
    const bool loaded = LoadLoginDocument(bytes, faults.reporter());
    if (!faults.finish()) {
        ClearAccountModel();
        return false;
    }
    return loaded;
}

bool LoadLoginDocument(const QByteArray& bytes, const Reporter& report) {
    ClearAccountModel();
    ServiceDocument document;
    if (!document.parse(bytes)) {
        return false;
    }
    // The root's children: company record, camera list, selection list (optional).
    const pugi::xml_node root = document.root();
    const pugi::xml_node company = servicedoc::childAt(root, 0);
    if (!company) {
        return false;
    }
    readCompany(NodeValues(company, report));
    // Without a camera list the user simply has no cameras.
    StoreGrouping stores(report);
    servicedoc::forEachRow(servicedoc::childAt(root, 1), 0,
                           [&](pugi::xml_node row) { stores.add(row); });
    servicedoc::forEachRow(servicedoc::childAt(root, 2), 0,
                           [&](pugi::xml_node row) { readSelection(row, report); });
    return true;
}
