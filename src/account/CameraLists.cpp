/*
 * Flattens gStores into parallel one-based lists with one entry per camera, taken store by store
 * and camera by camera, plus a second set holding only the cameras whose USERRECMODE is kRecorded.
 * Entries with the same number across the gCam lists describe the same camera, and gCamStore and
 * gCamIdx lead back to it in gStores.
 */
#include "CameraLists.h"

#include "SessionModel.h"

OneBasedList<QString> gCamBid;
OneBasedList<QString> gCamId;
OneBasedList<QString> gCamBnm;
OneBasedList<QString> gCamNm;
OneBasedList<qint16> gCamStore;
OneBasedList<qint16> gCamIdx;

OneBasedList<QString> gRecCamId;
OneBasedList<QString> gRecCamBnm;
OneBasedList<QString> gRecCamNm;
qint16 gHasRecCam = 0;

namespace {

constexpr qint16 kRecorded = 1;

void addCamera(qsizetype storeIndex, qsizetype cameraIndex) {
    const StoreEntry& store = gStores[storeIndex];
    const CameraEntry& camera = store.Cams[cameraIndex];
    gCamBid.append(store.USERBID.trimmed());
    gCamId.append(camera.USERCAMID.trimmed());
    gCamBnm.append(store.USERBNM.trimmed());
    gCamNm.append(camera.USERCAMNM.trimmed());
    gCamStore.append(static_cast<qint16>(storeIndex));
    gCamIdx.append(static_cast<qint16>(cameraIndex));
    if (camera.USERRECMODE == kRecorded) {
        gRecCamId.append(camera.USERCAMID.trimmed());
        gRecCamBnm.append(store.USERBNM.trimmed());
        gRecCamNm.append(camera.USERCAMNM.trimmed());
        gHasRecCam = 1;
    }
}

} // namespace

void BuildCameraLists() {
    // Clearing first keeps a rebuild from doubling entries, and leaves gHasRecCam at 0 when no
    // camera is recorded, since addCamera only ever sets it to 1.
    ClearCameraLists();
    for (qsizetype s = 0; s < gStores.size(); ++s) {
        for (qsizetype c = 0; c < gStores[s].Cams.size(); ++c) {
            addCamera(s, c);
        }
    }
}

void ClearCameraLists() {
    gCamBid.clear();
    gCamId.clear();
    gCamBnm.clear();
    gCamNm.clear();
    gCamStore.clear();
    gCamIdx.clear();
    gRecCamId.clear();
    gRecCamBnm.clear();
    gRecCamNm.clear();
    gHasRecCam = 0;
}
