/*
 * Sends a camera command by fetching its URL, unless gKengen equals kNoCameraControl, and reports
 * whether it sent.
 */
#include "CameraCommand.h"

#include "SessionModel.h"
#include "core/RequestChannel.h"

namespace {

constexpr qint16 kNoCameraControl = 3;

} // namespace

bool SendCameraCommand(HttpTransfer& inet, const QString& url) {
    if (gKengen == kNoCameraControl) {
        return false;
    }
    FetchText(inet, url);
    return true;
}
