/*
 * Renames one camera of the company. Form_Load fills a three-column grid from the flat camera
 * lists, where row i shows the store and camera name of entry i, and a click copies that row's
 * name into the text box. Update checks the selection and the name, asks for confirmation, and
 * sends the trimmed name to the service through objInet. On success, ApplyCameraName updates the
 * session's copies and the grid row is changed to match. Closing returns to the camera selection
 * screen.
 */
#include "frmCamNmUpd.h"

#include "CameraLayout.h"
#include "account/CameraLists.h"
#include "account/SessionModel.h"
#include "core/Messages.h"
#include "core/RequestChannel.h"
#include "core/ServiceAddresses.h"
#include "core/Settings.h"
#include "platform/base/TextCodec.h"
#include "platform/gui/Widgets.h"
#include "screenkit/Commands.h"
#include "screenkit/Screens.h"
#include "support/CheckName.h"

#include <QKeyEvent>

namespace {

// CheckName's limit for camera names: 50 bytes, 25 characters.
constexpr int kCameraNameBytes = 50;
constexpr int kNameColumnTwips = 4500;
constexpr int kFixedColumnTwips = 300;

} // namespace

frmCamNmUpd::frmCamNmUpd(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("frmCamNmUpd"));
    setWindowTitle(QStringLiteral("Kanshiro カメラ名称変更"));
    setUpControls();
    Form_Load();
}

void frmCamNmUpd::setUpControls() {
    setFixedSize(700, 560);
    objInet.setObjectName(QStringLiteral("objInet"));
    objInet.setParent(this);
    widgets::makeTitleBand(Image1);
    Image1->setText(QStringLiteral("カメラ名称変更"));
    Label5[0]->setText(
        QStringLiteral("変更カメラ名称(２５文字以内・記号は使用しないでください！）"));
    Label5[1]->setText(QStringLiteral("カメラ一覧"));
    cmdUpd->setToolTip(QStringLiteral("全ての設定をサーバに登録して編集画面を閉じる"));
    cmdCan->setToolTip(QStringLiteral("編集画面を閉じる"));
    flxCamSel->installEventFilter(this);
    connect(flxCamSel, &Grid::cellClicked, this, &frmCamNmUpd::flxCamSel_MouseUp);
    connect(cmdUpd, &QPushButton::clicked, this, &frmCamNmUpd::cmdUpd_Click);
    connect(cmdCan, &QPushButton::clicked, this, &frmCamNmUpd::cmdCan_Click);
}

void frmCamNmUpd::Form_Load() {
    screens::removeCloseCommand(this);
    setWindowTitle(gAppName + QStringLiteral("カメラ名称変更"));
    flxCamSel->clear();
    flxCamSel->setCols(3);
    flxCamSel->setRows(1);
    flxCamSel->setText(0, 1, QStringLiteral("店舗名"));
    flxCamSel->setText(0, 2, QStringLiteral("カメラ名"));
    // Row 0 is the header, so the grid has one row per camera plus one, and grid row i matches
    // list index i.
    const int cameras = static_cast<int>(gCamId.size());
    flxCamSel->setRows(cameras + 1);
    for (int i = 1; i <= cameras; ++i) {
        flxCamSel->setText(i, 1, gCamBnm[i]);
        flxCamSel->setText(i, 2, gCamNm[i]);
    }
    flxCamSel->setColWidth(0, kFixedColumnTwips);
    flxCamSel->setColWidth(1, kNameColumnTwips);
    flxCamSel->setColWidth(2, kNameColumnTwips);
}

bool frmCamNmUpd::eventFilter(QObject* watched, QEvent* event) {
    if (watched == flxCamSel && event->type() == QEvent::KeyPress &&
        !static_cast<QKeyEvent*>(event)->text().isEmpty()) {
        // Only key presses that produce text are swallowed. Arrow and other non-text keys still
        // reach the grid.
        return true;
    }
    return QWidget::eventFilter(watched, event);
}

void frmCamNmUpd::flxCamSel_MouseUp() {
    const int row = flxCamSel->gridRow();
    // The header row 0 and any row past the list are ignored.
    if (row > 0 && row <= gCamNm.size()) {
        txtCAMNM->setText(gCamNm[row]);
    }
}

void frmCamNmUpd::cmdUpd_Click() {
    if (RefuseCommand()) {
        return;
    }
    const int row = flxCamSel->gridRow();
    if (row < 1 || row > gCamId.size()) {
        ShowMessage(QStringLiteral("変更するカメラを選択してください。"), dialogs::Icon::Critical);
        return;
    }
    const QString typed = txtCAMNM->text();
    const QString trimmed = textcodec::trimSpaces(typed);
    if (trimmed.isEmpty()) {
        ShowMessage(QStringLiteral("変更するカメラ名称を入力してください。"),
                    dialogs::Icon::Critical);
        return;
    }
    // The name check is run on the untrimmed text.
    if (!CheckName(typed, kCameraNameBytes)) {
        return;
    }
    if (ShowMessage(QStringLiteral("変更しますが、よろしいですか？"), dialogs::Icon::Information,
                    dialogs::Buttons::OkCancel) != dialogs::Answer::Ok) {
        return;
    }
    // gCamStore and gCamIdx map the grid row to a store in gStores and a camera within that store.
    CameraEntry& camera = gStores[gCamStore[row]].Cams[gCamIdx[row]];
    // Any transfer still running on objInet is cancelled first, because a new GET is refused while
    // another one runs on the same component.
    objInet.cancel();
    if (!SendRequest(objInet, service::cameraNameUrl({gCid, gUserId, camera.USERCAMID, trimmed}))) {
        return;
    }
    // The session and the grid keep the text as typed, while the service was sent the trimmed
    // text.
    ApplyCameraName(camera, typed);
    ShowMessage(QStringLiteral("変更完了しました。"), dialogs::Icon::Information);
    flxCamSel->setText(row, 2, typed);
    // The box is emptied, so the next rename starts from a new click in the grid.
    txtCAMNM->clear();
}

void frmCamNmUpd::cmdCan_Click() {
    if (RefuseCommand()) {
        return;
    }
    screens::switchTo(screens::name::frmCamSel, this);
}
