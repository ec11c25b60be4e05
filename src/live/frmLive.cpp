/*
 * Runs the single-camera live screen. Its one viewer shows the camera at gSinglePos on page
 * gCurPage, and it has page buttons, stepping arrows, screen switches, a snapshot, picture
 * quality, a camera control panel with presets, automatic switching and local recording. The
 * constructor builds and wires the controls, then Form_Load applies the shared state and rights
 * and calls ShowCurrentCamera. Every step, page change and timer tick calls ShowCurrentCamera
 * again to title and load the viewer. Commands first ask RefuseCommand, RefuseWhileBusy or
 * IgnoreReentry and run under gBusy through busyStep, while screen changes run under
 * gScreenSwitching. LiveWatch forgets the viewer when its position has no camera, and
 * WriteLivePage hands LiveWatch a reload that writes the page again.
 */
#include "frmLive.h"

#include "CEvent.h"
#include "CameraAddress.h"
#include "LiveControls.h"
#include "LiveLookups.h"
#include "LivePage.h"
#include "LiveWatch.h"
#include "account/CameraLists.h"
#include "account/SessionModel.h"
#include "core/Messages.h"
#include "core/RequestChannel.h"
#include "core/Settings.h"
#include "core/ViewState.h"
#include "frmAuto.h"
#include "localrec/LocalRecCommands.h"
#include "localrec/LocalRecControls.h"
#include "localrec/LocalRecState.h"
#include "localrec/LocalRecording.h"
#include "platform/gui/ZoomOverlay.h"
#include "screenkit/Commands.h"
#include "screenkit/Screens.h"
#include "session/Logout.h"
#include "support/CheckName.h"

#include <QApplication>
#include <QDate>
#include <QSaveFile>
#include <QScopedValueRollback>
#include <QShortcut>

namespace {

// Loads an SVG from the Qt resources by control name, so "imgPage_2" reads ":/live/imgPage_2.svg".
QPixmap picture(const QString& name) {
    return QPixmap(QStringLiteral(":/live/") + name + QStringLiteral(".svg"));
}

// What a preset may be called at most, in bytes of two a character.
constexpr int kPresetNameBytes = 20;
// Every preset loop below numbers slots from 1 to kPresets, so slot numbers match both the Presets
// entries and the preset combo's indexes, where index 0 is the prompt.
constexpr int kPresets = PresetSlots::kCount;

// Runs a guarded command of the screen with gBusy set and the hourglass shown meanwhile.
template <typename Step> void busyStep(Step step) {
    // The rollback restores gBusy's earlier value when the step ends, so a busyStep nested in
    // another one leaves it true.
    const QScopedValueRollback busy(gBusy, true);
    QApplication::setOverrideCursor(Qt::WaitCursor);
    step();
    QApplication::restoreOverrideCursor();
}

} // namespace

// Controls must exist and be wired before Form_Load, because Form_Load shows, hides and fills
// them.
frmLive::frmLive(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("frmLive"));
    setWindowTitle(QStringLiteral("Kanshiro Monitaring"));
    setUpControls();
    Form_Load();
}

frmLive::~frmLive() {
    // Unloading ends automatic switching; the timer goes with the screen.
    gAutoSwitch = false;
}

void frmLive::setUpControls() {
    // Every control is placed by absolute pixel rectangles, so the screen keeps one size.
    setFixedSize(1024, 768);
    objInet.setObjectName(QStringLiteral("objInet"));
    objInet.setParent(this);
    LIVEBASEorg->setPixmap(picture(QStringLiteral("LIVEBASEorg")));
    lblDate->setStyleSheet(QStringLiteral("color: white;"));
    // Each page has three looks: plain, on and no-page. Only the plain look is clickable, and
    // showPageButtons decides which look shows.
    for (int page = 0; page < kPages; ++page) {
        imgPage[page]->setPixmap(picture(QStringLiteral("imgPage_%1").arg(page)));
        imgOn[page]->setPixmap(picture(QStringLiteral("imgOn_%1").arg(page)));
        imgNoPage[page]->setPixmap(picture(QStringLiteral("imgNoPage_%1").arg(page)));
        connect(imgPage[page], &Label::clicked, this, [this, page] { imgPage_Click(page); });
    }
    QFont titleFont = lblTitle->font();
    titleFont.setPointSize(11);
    lblTitle->setFont(titleFont);
    lblTitle->setAutoFillBackground(true);
    lblTitle->setStyleSheet(QStringLiteral("background-color: rgb(192, 192, 255);"));
    lblNoCamera->setPixmap(picture(QStringLiteral("lblNoCamera")));
    sound->hide();
    picLRec->setFrameShape(QFrame::StyledPanel);
    for (QLabel* switchLabel :
         {lblCam1, static_cast<QLabel*>(lblCam4), static_cast<QLabel*>(lblCam9),
          static_cast<QLabel*>(lblCam16), static_cast<QLabel*>(lblCamMae),
          static_cast<QLabel*>(lblCamAto), static_cast<QLabel*>(lblCamAuto),
          static_cast<QLabel*>(lblCamStop)}) {
        switchLabel->setAlignment(Qt::AlignCenter);
        switchLabel->setStyleSheet(QStringLiteral("background: #ffffff; border: 1px solid #1f3d66;"
                                                  " border-radius: 4px; color: #1f3d66;"));
    }
    // This overrides the outline style the loop just gave lblCam1, because a later setStyleSheet
    // replaces the earlier one.
    lblCam1->setStyleSheet(
        QStringLiteral("background: #1f3d66; border-radius: 4px; color: white;"));
    lblCamMae->setToolTip(QStringLiteral("前のカメラへ"));
    lblCamAto->setToolTip(QStringLiteral("次のカメラへ"));
    cmdSnap->setToolTip(QStringLiteral("静止画を撮ります。"));
    // Each control's picture resource shares the control's name.
    const std::pair<QLabel*, const char*> pictures[] = {
        {picAutoStart, "picAutoStart"},
        {imgAutoStop, "imgAutoStop"},
        {cmdSnap, "cmdSnap"},
        {cmdMotion, "cmdMotion"},
        {cmdMotionOn, "cmdMotionOn"},
        {cmdStandard, "cmdStandard"},
        {cmdStandardOn, "cmdStandardOn"},
        {cmdClarity, "cmdClarity"},
        {cmdClarityOn, "cmdClarityOn"},
        {imgCamSel, "imgCamSel"},
        {imgCamSelOn, "imgCamSelOn"},
        {cmdUser, "cmdUser"},
        {cmdRecResv, "cmdRecResv"},
        {cmdRecResvOn, "cmdRecResvOn"},
        {cmdRecLook, "cmdRecLook"},
        {cmdRecLookOn, "cmdRecLookOn"},
        {imgEnd, "imgEnd"},
        {imgEndOn, "imgEndOn"},
    };
    for (const auto& [control, name] : pictures) {
        control->setPixmap(picture(QString::fromLatin1(name)));
    }
    // These pressed looks stay hidden and are shown only while their command runs; see
    // pressQuality.
    for (QLabel* pressedLook :
         {cmdMotionOn, cmdStandardOn, cmdClarityOn, cmdRecResvOn, cmdRecLookOn, imgAutoStop}) {
        pressedLook->hide();
    }

    connect(lblCamMae, &Label::clicked, this, &frmLive::lblCamMae_Click);
    // Unlike lblCamMae, this arrow steps on mouse press rather than on click.
    connect(lblCamAto, &Label::pressed, this, &frmLive::lblCamAto_MouseDown);
    connect(lblCam4, &Label::clicked, this, &frmLive::lblCam4_Click);
    connect(lblCam9, &Label::clicked, this, &frmLive::lblCam9_Click);
    connect(lblCam16, &Label::clicked, this, &frmLive::lblCam16_Click);
    connect(imgCamSel, &Label::pressed, this, &frmLive::imgCamSel_MouseDown);
    connect(cmdRecResv, &Label::pressed, this, &frmLive::cmdRecResv_MouseDown);
    connect(cmdRecLook, &Label::clicked, this, &frmLive::cmdRecLook_Click);
    connect(cmdUser, &Label::clicked, this, &frmLive::cmdUser_Click);
    connect(imgEnd, &Label::clicked, this, &frmLive::imgEnd_MouseUp);
    connect(cmdSnap, &Label::clicked, this, &frmLive::cmdSnap_Click);
    connect(cmdMotion, &Label::clicked, this, &frmLive::cmdMotion_Click);
    connect(cmdStandard, &Label::clicked, this, &frmLive::cmdStandard_Click);
    connect(cmdClarity, &Label::clicked, this, &frmLive::cmdClarity_Click);
    connect(lblCamAuto, &Label::clicked, this, &frmLive::lblCamAuto_Click);
    connect(lblCamStop, &Label::clicked, this, &frmLive::lblCamStop_Click);
    connect(&timerAuto, &QTimer::timeout, this, &frmLive::timerAuto_Timer);
    // mNavError blocks a snapshot and a local recording, and ShowCurrentCamera clears it before
    // each load.
    connect(ie, &BrowserView::navigationError, this, [this] { mNavError = true; });
    // A closer look at the picture, in the client only: the camera's optical zoom stays on the
    // panel.
    ie->enablePictureZoom();
    setUpCameraPanel();
    setUpLocalRecording();
}

void frmLive::setUpLocalRecording() {
    frmFC->setFrameShape(QFrame::StyledPanel);
    // cmdLocRec_Click turns this choice into a frame rate of 1 or 3.
    optFC[0]->setText(QStringLiteral("1コマ/秒"));
    optFC[1]->setText(QStringLiteral("3コマ/秒"));
    optFC[0]->setChecked(true);
    lblLocMSG->setWordWrap(true);
    cmdLocRec->setToolTip(QStringLiteral("クライアント録画を撮ります。"));
    cmdLRecLook->setToolTip(QStringLiteral("クライアント録画を再生します。"));
    cmdLRecDel->setToolTip(QStringLiteral("クライアント録画を消します。"));
    cmdRef->setToolTip(QStringLiteral("クライアント録画の保存先を指定します。"));
    connect(cmdLocRec, &QPushButton::clicked, this, &frmLive::cmdLocRec_Click);
    connect(cmdLrecStop, &QPushButton::clicked, this, &frmLive::cmdLrecStop_Click);
    connect(cmdRef, &QPushButton::clicked, this, &frmLive::cmdRef_Click);
    connect(cmdLRecLook, &QPushButton::clicked, this, &frmLive::cmdLRecLook_Click);
    connect(cmdLRecDel, &QPushButton::clicked, this, &frmLive::cmdLRecDel_Click);
}

void frmLive::setUpCameraPanel() {
    picCamCntl->setFrameShape(QFrame::StyledPanel);
    QList<QKeyCombination> keyCombos;
    // For each panel button, a Label under the button's name and a QLabel under that name plus
    // "On" must both be children of this screen.
    for (std::size_t which = 0; which < kCameraButtons.size(); ++which) {
        const CameraButton& button = kCameraButtons[which];
        const QString name = QString::fromLatin1(button.name);
        auto* control = findChild<Label*>(name);
        QLabel* pressedLook = findChild<QLabel*>(name + QStringLiteral("On"));
        control->setPixmap(picture(name));
        pressedLook->setPixmap(picture(name + QStringLiteral("On")));
        pressedLook->setToolTip(QString::fromUtf8(button.hint));
        pressedLook->hide();
        control->setToolTip(QString::fromUtf8(button.hint));
        m_pressedLooks[which] = pressedLook;
        connect(control, &Label::clicked, this, [this, which] { cameraButton_Click(which); });
        // Only buttons with a key name get a shortcut. Their keys are also collected for keepKeys
        // below, so the preset list can keep them.
        if (*button.keyName) {
            auto* key = new QShortcut(button.key, this);
            m_cameraKeys.append(key);
            // The check runs on every activation, so hiding the panel or a pending command quietly
            // drops the key.
            connect(key, &QShortcut::activated, this, [this, which] {
                if (cameraKeysAllowed()) {
                    cameraButton_Click(which);
                }
            });
            keyCombos.append(button.key);
        }
    }
    const std::size_t home = kCameraButtons.size() - 1; // the home position
    lblHOME->setAlignment(Qt::AlignCenter);
    lblHOME->setStyleSheet(QStringLiteral("background: #ffffff; border: 1px solid #1f3d66;"
                                          " border-radius: 4px; color: #1f3d66;"));
    // lblHOME sends the same command as the last kCameraButtons entry, and it is styled like the
    // switch labels.
    connect(lblHOME, &Label::clicked, this, [this, home] { cameraButton_Click(home); });

    for (int slot = 1; slot <= kPresets; ++slot) {
        // Slots sit 39 px apart starting at x 690, so slot 3 starts at 690 + 2 × 39 = 768.
        const kit::Px place{690 + (slot - 1) * 39, 386, 36, 30};
        // Makes a flat, icon-only button named by prefix and slot, such as "cmdPreSet_3".
        const auto presetButton = [&](const QString& name) {
            auto* button = kit::make<QPushButton>(this, name + QString::number(slot), place);
            button->setIconSize(button->size());
            button->setFlat(true);
            return button;
        };
        cmdPreSetOn[slot] = presetButton(QStringLiteral("cmdPreSetOn_"));
        cmdPreSetOff[slot] = presetButton(QStringLiteral("cmdPreSetOff_"));
        // The On and Off buttons are never shown. They only hold the two icons that cmdPreSet
        // copies.
        for (QPushButton* holder : {cmdPreSetOn[slot], cmdPreSetOff[slot]}) {
            holder->setIcon(picture(holder->objectName()));
            holder->hide();
        }
        cmdPreSet[slot] = presetButton(QStringLiteral("cmdPreSet_"));
        cmdPreSet[slot]->setIcon(cmdPreSetOff[slot]->icon());
        cmdPreSet[slot]->setToolTip(QStringLiteral("プリセットを登録します。"));
        connect(cmdPreSet[slot], &QPushButton::clicked, this,
                [this, slot] { cmdPreSet_Click(slot); });
        // Key_0 + slot makes slot 1 Ctrl+1. Like the panel keys, the shortcut is kept in
        // m_cameraKeys so that applyRights can disable it.
        auto* key =
            new QShortcut(QKeyCombination(Qt::ControlModifier, Qt::Key(Qt::Key_0 + slot)), this);
        m_cameraKeys.append(key);
        connect(key, &QShortcut::activated, this, [this, slot] { presetKey(slot); });
    }
    // The screen holds the focus until the user picks a field, so that the panel's keys work
    // from the start; a click on the screen's background takes the focus back.
    setFocusPolicy(Qt::ClickFocus);
    setFocus();
    cmdPreGo->setToolTip(QStringLiteral("プリセットへ移動します。"));
    QFont keysFont = lblKeys->font();
    keysFont.setPointSize(8);
    lblKeys->setFont(keysFont);
    lblKeys->setStyleSheet(QStringLiteral("color: #1f3d66;"));
    // The preset list takes its own arrow keys when it has the focus.
    widgets::keepKeys(cmbPreGo, keyCombos);
    connect(cmdPreGo, &QPushButton::clicked, this, &frmLive::cmdPreGo_Click);
}

void frmLive::Form_Load() {
    // CEvent is parented to the screen and set up with the request channel and the viewer before
    // anything loads.
    m_event = new CEvent(this);
    m_event->FirstSet(&objInet, ie);
    screens::removeCloseCommand(this);
    QApplication::setOverrideCursor(Qt::WaitCursor);
    ApplyLocalRecState(this); // a recording goes on across screen changes
    gViewMode = 1;
    imgCamSel->show();
    imgEnd->show();
    imgCamSelOn->hide();
    imgEndOn->hide();
    // ShowCurrentCamera is called only after the current page's button shows its on look.
    showPageButtons();
    lblDate->setText(QDate::currentDate().toString(QStringLiteral("yyyy/MM/dd")));
    ShowCurrentCamera();
    applyRights();
    // The default pointer, also in place of the hourglass the login left for this load.
    while (QApplication::overrideCursor()) {
        QApplication::restoreOverrideCursor();
    }
}

void frmLive::showPageButtons() {
    // All page buttons are reset first. An out-of-range gCurPage leaves none of them showing the
    // on look.
    ResetPageButtons(this);
    if (gCurPage >= 0 && gCurPage < kPages) {
        imgNoPage[gCurPage]->hide();
        imgPage[gCurPage]->hide();
        imgOn[gCurPage]->show();
    }
}

void frmLive::applyRights() {
    ShowRecordingButtons(this);
    if (gKengen == 3) {
        // No camera control: the panel goes with every control of it, and its keys are left to
        // the other controls (the arrows of the frame-rate choice).
        for (QWidget* control : cameraPanel()) {
            control->hide();
        }
        for (QShortcut* key : m_cameraKeys) {
            key->setEnabled(false);
        }
    }
    // The user button shows only when gSpFlg is 1.
    cmdUser->setVisible(gSpFlg == 1);
}

void frmLive::ShowCurrentCamera() {
    // Each arrow shows only when CameraBeyond finds something in that direction, which is the only
    // range check stepTo relies on.
    lblCamMae->setVisible(CameraBeyond(gSinglePos, -1));
    lblCamAto->setVisible(CameraBeyond(gSinglePos, +1));
    // Blank and silent, as the blank page leaves it, without loading a page: the next camera's
    // sound page, if it has one, is loaded below.
    sound->quit();
    sound->hide();
    ie->pictureZoom()->reset(); // the zoom was the last camera's
    const int index = FindCurrentCamera();
    // No camera is at this position on this page, so the title names only the position.
    if (index < 0) {
        LiveWatch::of(this)->forget(ie); // what the viewer keeps is no camera's of this position
        lblNoCamera->show();
        lblTitle->setText(PositionMark(gSinglePos + 1) + QStringLiteral("カメラ未選択"));
        return;
    }
    // The preset list is refilled only for a found camera, so with none it keeps the last camera's
    // presets.
    FillPresetList(index);
    const SelEntry& camera = gSelTable[index];
    lblTitle->setText(PositionMark(gSinglePos + 1) + camera.SELCAMNM);
    if (camera.SELCAMTYPE.isEmpty()) {
        LiveWatch::of(this)->forget(ie);
        return; // such a camera shows its title but never a picture
    }
    lblNoCamera->hide();
    // The flag is cleared before the navigation, so an error from the previous camera does not
    // block this one's snapshot or recording.
    mNavError = false;
    ShowCameraPage(index, ie, this);
    subLiveChk1(ie);
}

void frmLive::subLiveChk1(BrowserView* myIE) {
    // It passes the address of mNavError, the flag that the navigationError connection sets.
    WaitForPage(myIE, &mNavError);
}

void frmLive::stepTo(int position) {
    // The position is not range-checked here; the arrows that call this are hidden when
    // CameraBeyond refuses.
    if (RefuseCommand()) {
        return;
    }
    busyStep([&] {
        gSinglePos = static_cast<qint16>(position);
        ShowCurrentCamera();
    });
}

void frmLive::lblCamMae_Click() {
    stepTo(gSinglePos - 1);
}

void frmLive::lblCamAto_MouseDown() {
    stepTo(gSinglePos + 1);
}

void frmLive::imgPage_Click(int page) {
    if (RefuseCommand()) {
        return;
    }
    busyStep([&] {
        // The position within the page is kept, so the new page shows the camera at the same
        // gSinglePos.
        gCurPage = static_cast<qint16>(page);
        showPageButtons();
        ShowCurrentCamera();
    });
}

void frmLive::switchScreen(screens::Name target, qint16* blockToReset) {
    if (RefuseCommand()) {
        return;
    }
    bool switched = false;
    {
        // gScreenSwitching is restored when this block closes, so the fallback ShowCurrentCamera
        // below runs with the flag cleared.
        const QScopedValueRollback switching(gScreenSwitching, true);
        // The viewer is quit before the switch, which is why a failed switch has to load it again.
        QuitBrowsers(this, 1);
        if (blockToReset) {
            *blockToReset = 0;
        }
        switched = screens::switchTo(target, this) != nullptr;
    }
    if (!switched) {
        ShowCurrentCamera(); // the screen stays: its viewer comes back
    }
}

void frmLive::lblCam4_Click() {
    switchScreen(screens::name::frmLive4, &gQuadBlock);
}

void frmLive::lblCam9_Click() {
    switchScreen(screens::name::frmLive9, &gNineBlock);
}

void frmLive::lblCam16_Click() {
    switchScreen(screens::name::frmLive16, nullptr);
}

void frmLive::imgCamSel_MouseDown() {
    switchScreen(screens::name::frmCamSel, nullptr);
}

void frmLive::cmdRecResv_MouseDown() {
    switchScreen(screens::name::frmRECResv, nullptr);
}

void frmLive::cmdRecLook_Click() {
    switchScreen(screens::name::frmRECLook, nullptr);
}

void frmLive::cmdUser_Click() {
    // Unlike the other switches, this one asks IgnoreReentry and leaves the viewer running.
    if (IgnoreReentry()) {
        return;
    }
    screens::switchTo(screens::name::frmUser, this);
}

void frmLive::imgEnd_MouseUp() {
    if (RefuseCommand()) {
        return;
    }
    const QScopedValueRollback switching(gScreenSwitching, true);
    QuitBrowsers(this, 1);
    // The pressed look stays up for as long as the logout dialog or request takes.
    imgEndOn->show();
    LogoutAndExit(objInet, this);
    imgEndOn->hide(); // reached only when the user stays
}

void frmLive::cmdSnap_Click() {
    // While a screen change builds the next screen, this one is about to go: no snapshot over it.
    if (RefuseCommand() || FindCurrentCamera() < 0) {
        return;
    }
    if (mNavError) {
        ShowMessage(QStringLiteral("現在このカメラの静止画の取得はできません。"),
                    dialogs::Icon::Information);
        return;
    }
    // When the viewer is marked as stopped, the snapshot goes on only if the user answers Yes to
    // saving the last picture.
    if (LiveWatch::of(this)->marked(ie) &&
        ShowMessage(QStringLiteral("映像が停止しています。最後の映像を保存しますか？"),
                    dialogs::Icon::Question, dialogs::Buttons::YesNo) != dialogs::Answer::Yes) {
        return;
    }
    // Automatic switching waits while the snapshot is open, so the picture and the name the
    // save proposes stay those of the camera shot.
    const bool switching = timerAuto.isActive();
    timerAuto.stop();
    screens::showModal(screens::name::frmSnap, this);
    // The timer restarts only if it ran before and automatic switching is still on once the
    // snapshot closes.
    if (switching && gAutoSwitch) {
        timerAuto.start();
    }
}

void frmLive::pressQuality(QLabel* pressedLook, const QString& quality) {
    if (RefuseCommand()) {
        return;
    }
    // The pressed look shows only while WriteLivePage runs, since it returns before the look is
    // hidden.
    pressedLook->show();
    WriteLivePage(ie, quality);
    pressedLook->hide();
}

void frmLive::cmdMotion_Click() {
    pressQuality(cmdMotionOn, QStringLiteral("Motion"));
}

void frmLive::cmdStandard_Click() {
    pressQuality(cmdStandardOn, QStringLiteral("Standard"));
}

void frmLive::cmdClarity_Click() {
    pressQuality(cmdClarityOn, QStringLiteral("Clarity"));
}

void frmLive::WriteLivePage(BrowserView* browser, const QString& quality) {
    const int index = FindCurrentCamera();
    if (index < 0) {
        return;
    }
    const SelEntry& camera = gSelTable[index];
    const QString viewer = ViewerUrl(index, quality);
    // QSaveFile writes to a temporary file and replaces the page only on commit, so a failed write
    // leaves the previous page in place.
    QSaveFile file(LivePagePath(camera.SELCAMID));
    const QByteArray page = LivePageText(viewer, QStringLiteral("640x480"));
    // A short write counts as a failure just as a failed open or commit does, and uncommitted data
    // is discarded.
    if (!file.open(QIODevice::WriteOnly) || file.write(page) != page.size() || !file.commit()) {
        ReportFormError(this, {75, file.errorString() + QStringLiteral(": ") + file.fileName()});
        return;
    }
    const QUrl viewerUrl(viewer);
    // port(80) gives 80 when the viewer URL names no port, so the account is tied to the viewer's
    // host and port.
    browser->setCameraAccount(viewerUrl.host(), viewerUrl.port(80), camera.SELCAMUID,
                              camera.SELCAMPWD);
    // Loaded again as written now: the page chooses the camera's address itself.
    LiveWatch::of(this)->watch(browser, {QString(), [this, browser, quality](const QString&) {
                                             WriteLivePage(browser, quality);
                                         }});
    browser->navigate(QUrl::fromLocalFile(file.fileName()));
}

void frmLive::lblCamAuto_Click() {
    // Only one interval window is offered, and only while no switching runs; frmAuto deletes
    // itself on close.
    if (RefuseWhileBusy() || gScreenSwitching || gAutoSwitch) {
        return;
    }
    auto* screen = new frmAuto(this);
    screen->show();
}

void frmLive::startAutoSwitch(int seconds) {
    picAutoStart->hide();
    imgAutoStop->show();
    gAutoSwitch = true;
    // The interval is given in seconds, so 15 becomes 15000 ms.
    timerAuto.setInterval(seconds * 1000);
    timerAuto.start();
}

void frmLive::lblCamStop_Click() {
    if (RefuseCommand()) {
        return;
    }
    timerAuto.stop();
    gAutoSwitch = false;
    imgAutoStop->hide();
    picAutoStart->show();
}

void frmLive::timerAuto_Timer() {
    // A tick that comes while a request waits is skipped: it would overlap that request.
    if (gBusy || gScreenSwitching) {
        return;
    }
    // A negative result means the page has no occupied position.
    const int next = NextOccupiedPosition(gSinglePos);
    if (next < 0) {
        return; // no camera on the page: the view stays as it is
    }
    busyStep([&] {
        gSinglePos = static_cast<qint16>(next);
        ShowCurrentCamera();
    });
}

void frmLive::cameraButton_Click(std::size_t which) {
    if (RefuseCommand()) {
        return;
    }
    QLabel* pressedLook = m_pressedLooks[which];
    // The pressed look shows only while SendLiveCommand runs.
    pressedLook->show();
    SendLiveCommand(objInet,
                    DirectionCommand(QString::fromLatin1(kCameraButtons[which].direction)));
    pressedLook->hide();
}

QList<QWidget*> frmLive::cameraPanel() const {
    // Besides the pan and preset controls, the panel holds the quality buttons, so applyRights
    // hides those with it.
    QList<QWidget*> panel = {picCamCntl,    lblHOME,    Label1,      txtPreNm,    cmbPreGo,
                             cmdPreGo,      lblKeys,    cmdMotion,   cmdMotionOn, cmdStandard,
                             cmdStandardOn, cmdClarity, cmdClarityOn};
    for (std::size_t which = 0; which < kCameraButtons.size(); ++which) {
        panel.append(findChild<Label*>(QString::fromLatin1(kCameraButtons[which].name)));
        panel.append(m_pressedLooks[which]);
    }
    for (int slot = 1; slot <= kPresets; ++slot) {
        panel.append({cmdPreSet[slot], cmdPreSetOn[slot], cmdPreSetOff[slot]});
    }
    return panel;
}

bool frmLive::cameraKeysAllowed() const {
    // A key held down repeats while its command still waits: the repeats are dropped instead of
    // each answering with the busy message.
    return !picCamCntl->isHidden() && !gBusy && !gCamCmdBusy &&
           !qobject_cast<QLineEdit*>(QApplication::focusWidget());
}

void frmLive::FillPresetList(int index) {
    txtPreNm->clear();
    cmbPreGo->clear();
    // The prompt takes index 0, so each slot's entry then sits at the index equal to its slot
    // number.
    cmbPreGo->addItem(QStringLiteral("選択してください"));
    for (int slot = 1; slot <= kPresets; ++slot) {
        // Every slot is reset to the Off icon first, and only slots whose name is not blank get
        // the On icon below.
        cmdPreSet[slot]->setIcon(cmdPreSetOff[slot]->icon());
        cmdPreSet[slot]->setEnabled(true);
        cmdPreSetOff[slot]->hide();
    }
    const PresetSlots& presets = gSelTable[index].Presets;
    for (int slot = 1; slot <= kPresets; ++slot) {
        cmbPreGo->addItem(PositionMark(slot) + presets[slot].PRENM);
        if (!presets[slot].PRENM.trimmed().isEmpty()) {
            cmdPreSet[slot]->setIcon(cmdPreSetOn[slot]->icon());
        }
    }
    // An index of -1 shows nothing chosen; cmdPreGo_Click treats it like the prompt.
    cmbPreGo->setCurrentIndex(-1);
}

void frmLive::cmdPreSet_Click(int slot) {
    if (RefuseCommand()) {
        return;
    }
    const int index = FindCurrentCamera();
    if (index < 0) {
        ShowMessage(QStringLiteral("カメラ未選択です。"), dialogs::Icon::Critical);
        return;
    }
    const QString name = txtPreNm->text();
    // Blankness is tested after trimming, but the name is sent as typed, spaces included.
    if (name.trimmed().isEmpty()) {
        ShowMessage(QStringLiteral("登録するプリセット名称を入力してください。"),
                    dialogs::Icon::Critical);
        return;
    }
    // The limit is kPresetNameBytes, so ten characters counted at two bytes each already fill it.
    if (!CheckName(name, kPresetNameBytes)) {
        return;
    }
    const QString cameraId = gSelTable[index].SELCAMID;
    // The camera's answer does not matter: the name is stored on the service either way.
    SendLiveCommand(
        objInet, PresetStoreCommand(slot, CameraTypeAboveOne(gSelTable[index].SELCAMTYPE, this)));
    // On failure the typed name is cleared too, so the user types it again.
    if (!StorePresetName(cameraId, slot, name)) {
        ShowMessage(QStringLiteral("プリセット登録失敗！"), dialogs::Icon::Critical);
        txtPreNm->clear();
        return; // the slot keeps its look: nothing was registered
    }
    ShowMessage(QStringLiteral("プリセット登録完了しました！"), dialogs::Icon::Information);
    txtPreNm->clear();
    cmdPreSet[slot]->setIcon(cmdPreSetOn[slot]->icon());
}

bool frmLive::StorePresetName(const QString& cameraId, int slot, const QString& name) {
    // With no current camera it reports success without sending anything.
    if (FindCurrentCamera() < 0) {
        return true;
    }
    if (!SendPresetName(objInet, cameraId, slot, name)) {
        return false;
    }
    // Removing and reinserting at the same index keeps combo index equal to slot.
    cmbPreGo->removeItem(slot);
    cmbPreGo->insertItem(slot, PositionMark(slot) + name);
    return true;
}

void frmLive::cmdPreGo_Click() {
    if (RefuseCommand()) {
        return;
    }
    const int index = FindCurrentCamera();
    if (index < 0) {
        return;
    }
    const int chosen = cmbPreGo->currentIndex();
    // Both -1 (nothing chosen) and 0 (the prompt) are refused. A slot with no name can still be
    // chosen and is sent.
    if (chosen < 1) {
        ShowMessage(QStringLiteral("移動するプリセットを登録してください。"), dialogs::Icon::None);
        return;
    }
    SendLiveCommand(objInet, PresetMoveCommand(gSelTable[index].Presets[chosen].PRENO));
}

void frmLive::presetKey(int slot) {
    const int index = FindCurrentCamera();
    if (!cameraKeysAllowed() || index < 0 ||
        gSelTable[index].Presets[slot].PRENM.trimmed().isEmpty()) {
        return;
    }
    cmbPreGo->setCurrentIndex(slot);
    cmdPreGo_Click();
}

void frmLive::cmdLocRec_Click() {
    // The minutes field is validated before anything else, even before the camera is looked up.
    if (IgnoreReentry() || !ValidateLocalRecording(txtLRecM->text())) {
        return;
    }
    const int index = FindCurrentCamera();
    if (index < 0) {
        return;
    }
    if (mNavError) {
        ShowMessage(QStringLiteral("現在このカメラの録画はできません。"),
                    dialogs::Icon::Information);
        return;
    }
    const SelEntry& row = gSelTable[index];
    const LocalRecCamera camera{
        row.SELCAMID, row.SELCAMNM, row.SELCAMUID, row.SELCAMPWD,
        StreamAddress(CameraHost(row.SELCAMURL, row.SELCAMGURL), row.SELCAMPORT)};
    StartLocalRecording(this, camera, RecordingMinutes(txtLRecM->text()),
                        optFC[0]->isChecked() ? 1 : 3);
}

void frmLive::cmdLrecStop_Click() {
    if (IgnoreReentry()) {
        return;
    }
    StopLocalRecording(this);
}

void frmLive::cmdRef_Click() {
    if (IgnoreReentry()) {
        return;
    }
    ChooseRecordingFolder();
}

void frmLive::openLocalList(const QString& mode) {
    if (RefuseCommand()) {
        return;
    }
    // The mode is set before the switch, and switchScreen asks RefuseCommand again; "L" comes from
    // the look button and "D" from the delete button.
    gLocalListMode = mode;
    switchScreen(screens::name::frmLRECdata, nullptr);
}

void frmLive::cmdLRecLook_Click() {
    openLocalList(QStringLiteral("L"));
}

void frmLive::cmdLRecDel_Click() {
    openLocalList(QStringLiteral("D"));
}
