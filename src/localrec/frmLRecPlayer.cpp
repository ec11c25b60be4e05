/*
 * Plays the recording at gSelectedLocalRow. Form_Load titles the screen with its camera and times,
 * writes the player page for it, and loads that page into the browser view. Close returns to the
 * list.
 */
#include "frmLRecPlayer.h"

#include "LoadLocalRecordings.h"
#include "PlayerPage.h"
#include "core/RequestChannel.h"
#include "core/Settings.h"
#include "schedules/ScheduleCodes.h"
#include "screenkit/Commands.h"
#include "screenkit/Screens.h"

#include <QUrl>

namespace {

constexpr QSize kScreenSize(760, 680);

} // namespace

frmLRecPlayer::frmLRecPlayer() {
    setObjectName(QStringLiteral("frmLRecPlayer"));
    setFixedSize(kScreenSize);
    connect(cmdClose, &QPushButton::clicked, this, &frmLRecPlayer::cmdClose_Click);
    Form_Load();
}

void frmLRecPlayer::Form_Load() {
    screens::removeCloseCommand(this);
    setWindowTitle(gAppName + QStringLiteral("クライアント録画再生"));
    const int row = gSelectedLocalRow;
    if (row < 1 || row > gLocalRecordings.size()) {
        return; // opened without a recording chosen: nothing to play
    }
    const LocalRecording& recording = gLocalRecordings[row];
    lblTitle->setText(recording.CameraName + QStringLiteral("\r\n") + FormatStamp(recording.Start) +
                      QStringLiteral("～") + FormatStamp(recording.End.left(12)) +
                      QStringLiteral("の録画"));
    if (const auto error = WritePlayerPage(recording)) {
        // Without a page of this recording nothing is shown: an older page would play another.
        ReportFormError(this, *error);
        return;
    }
    // Reached only after the page was written, so the view never loads a page left from another
    // recording.
    ie->navigate(QUrl::fromLocalFile(playerPagePath()));
    ie->setFocus();
}

void frmLRecPlayer::cmdClose_Click() {
    if (RefuseCommand()) {
        return;
    }
    // switchTo builds the list before this screen's deleteLater runs. In play mode the list's
    // warm-up is therefore held before this one is released.
    screens::switchTo(screens::name::frmLRECdata, this);
}
