/*
 * Builds the camera commands for direction, preset move and preset store, and sends a command to
 * the camera currently shown. It also sends preset names to the service and mirrors them into the
 * local tables when the service accepts them.
 */
#include "CameraControl.h"

#include "CameraAddress.h"
#include "LiveLookups.h"
#include "LivePage.h"
#include "account/CameraCommand.h"
#include "account/NodeValues.h"
#include "account/SessionModel.h"
#include "core/Messages.h"
#include "core/RequestChannel.h"
#include "core/ServiceAddresses.h"
#include "core/Settings.h"

#include <QApplication>
#include <QScopedValueRollback>

namespace {

// What a camera is told to call a stored preset; the real name lives on the service.
const QString kPlaceholderName = QStringLiteral("5965");

} // namespace

// 0 gives an empty number, so a command built from it ends in "Data=" with nothing after.
QString CommandNumber(int number) {
    return number == 0 ? QString() : QString::number(number);
}

QString DirectionCommand(const QString& direction) {
    return QStringLiteral("nphControlCamera?Direction=") + direction;
}

// Example: a preno of 3 gives nphControlCamera?Direction=Preset&PresetOperation=Move&Data=3.
QString PresetMoveCommand(int preno) {
    return DirectionCommand(QStringLiteral("Preset&PresetOperation=Move&Data=") +
                            CommandNumber(preno));
}

// Cameras of a type above 1 take the Set form with the slot as Kind; other cameras take
// nphPresetNameCheck with the slot as Data. Both forms send the same fixed name.
QString PresetStoreCommand(int slot, bool typeAboveOne) {
    if (typeAboveOne) {
        return QStringLiteral("Set?Func=PresetName&Kind=") + CommandNumber(slot) +
               QStringLiteral("&Data=") + kPlaceholderName;
    }
    return QStringLiteral("nphPresetNameCheck?PresetName=") + kPlaceholderName +
           QStringLiteral("&Data=") + CommandNumber(slot);
}

// An empty type, or one that cannot be read as a SELCAMTYPE integer, counts as not above one; a
// read failure is also reported on form.
bool CameraTypeAboveOne(const QString& type, const QObject* form) {
    if (type.isEmpty()) {
        return false;
    }
    qint16 number = 0;
    const bool read =
        servicedoc::toInteger("SELCAMTYPE", type.toStdString(), number,
                              [form](const ErrorInfo& error) { ReportFormError(form, error); });
    return read && number > 1;
}

void SendLiveCommand(HttpTransfer& inet, const QString& command) {
    // A command still in flight makes a new one a no-op, and so does having no current camera.
    if (gCamCmdBusy) {
        return;
    }
    const int index = FindCurrentCamera();
    if (index < 0) {
        return;
    }
    // The wait cursor and gCamCmdBusy cover the send; the rollback restores the flag on return.
    QApplication::setOverrideCursor(Qt::WaitCursor);
    const QScopedValueRollback commandBusy(gCamCmdBusy, true);
    const SelEntry& camera = gSelTable[index];
    const QString url =
        CameraUrl(camera.SELCAMUID, camera.SELCAMPWD,
                  CameraHost(camera.SELCAMURL, camera.SELCAMGURL), camera.SELCAMPORT, command);
    if (!SendCameraCommand(inet, url)) {
        ShowMessage(QStringLiteral("カメラコントロール失敗"), dialogs::Icon::Critical);
    }
    QApplication::restoreOverrideCursor();
}

bool SendPresetName(HttpTransfer& inet, const QString& cameraId, int slot, const QString& name) {
    // The local names change only after the service accepts the request; a failed request returns
    // false and leaves them as they were.
    if (!SendRequest(
            inet, service::presetNameUrl({gCid, gUserId, cameraId, CommandNumber(slot), name}))) {
        return false;
    }
    RecordPresetName(cameraId, slot, name);
    return true;
}

void RecordPresetName(const QString& cameraId, int slot, const QString& name) {
    // Every matching row of gSelTable is renamed, but in gStores the search stops at the first
    // matching camera.
    for (SelEntry& row : gSelTable) {
        if (row.SELCAMID == cameraId) {
            row.Presets[slot].PRENM = name;
        }
    }
    for (StoreEntry& store : gStores) {
        for (CameraEntry& camera : store.Cams) {
            if (camera.USERCAMID == cameraId) {
                camera.Presets[slot].PRENM = name;
                return;
            }
        }
    }
}
