/*
 * Shows one camera's recording bookings in a grid, cancels the selected one and leads to the entry
 * screen for a new one. BookingList does the work and takes everything that differs between the
 * timer and the weekday list from a Kind. That Kind supplies its texts and entry screen, a load
 * that fills vsfgRec and the global list behind it, and a cancel that reads that list by grid row.
 * The camera in use is the shared gCurRecCam, which is set from the camera list.
 */
#include "BookingLists.h"

#include "RecordingCamera.h"
#include "ScheduleLists.h"
#include "core/Messages.h"
#include "core/RequestChannel.h"
#include "core/ServiceAddresses.h"
#include "core/Settings.h"
#include "screenkit/Commands.h"
#include "screenkit/Screens.h"

namespace {

// Fixed size of both list screens. On the 1024 x 768 design area, CentreOnDesignArea places them
// at (62, 134), since (1024 - 900) / 2 = 62 and (768 - 500) / 2 = 134.
constexpr QSize kListSize(900, 500);

// Grid row 0 is the header, so grid row r is gTimerList entry r - 1, and row must lie from 1 to
// the list's size. The entry's times, quality, size and frame count go into the update request
// with flag "D" for the current recording camera. The result is whatever SendRequest returns.
bool cancelTimerBooking(HttpTransfer& inet, int row) {
    const TimerEntry& e = gTimerList.at(row - 1);
    return SendRequest(inet,
                       service::timerScheduleUpdateUrl({.cid = gCid,
                                                        .userId = gUserId,
                                                        .flag = QStringLiteral("D"),
                                                        .camId = CurrentRecCamId(),
                                                        .from = e.FRTIME,
                                                        .to = e.TOTIME,
                                                        .quality = QString::number(e.QUALITY),
                                                        .size = QString::number(e.SIZE),
                                                        .frameCount = QString::number(e.FRCNT)}));
}

// Works like the timer cancel, but on gWeekdayList with the same row mapping, and it also sends
// the entry's YOUBI.
bool cancelWeekdayBooking(HttpTransfer& inet, int row) {
    const WeekdayEntry& e = gWeekdayList.at(row - 1);
    return SendRequest(inet,
                       service::weekdayScheduleUpdateUrl({.cid = gCid,
                                                          .userId = gUserId,
                                                          .flag = QStringLiteral("D"),
                                                          .camId = CurrentRecCamId(),
                                                          .weekday = QString::number(e.YOUBI),
                                                          .from = e.FRTIME,
                                                          .to = e.TOTIME,
                                                          .quality = QString::number(e.QUALITY),
                                                          .size = QString::number(e.SIZE),
                                                          .frameCount = QString::number(e.FRCNT)}));
}

// Declared ahead for the screen constructors below. Each returns a function-local static Kind,
// built on the first call and kept for the program's life, so the reference in kind_ never
// dangles.
const BookingList::Kind* timerKind();
const BookingList::Kind* weekdayKind();

} // namespace

BookingList::BookingList(const Kind& kind) : kind_(kind) {
    setObjectName(QString::fromLatin1(kind.objectName));
    setFixedSize(kListSize);
    lblCAM->setText(QString::fromUtf8(kind.cameraCaption));
    cmdREC_upd->setText(QString::fromUtf8(kind.cancelCaption));
    cmdREC_New->setToolTip(QString::fromUtf8(kind.newTooltip));
    cmdREC_upd->setToolTip(QString::fromUtf8(kind.cancelTooltip));
    Picture1->setStyleSheet(QStringLiteral("background-color: #1f3d66;"));
    lstCam->setRootIsDecorated(false);
    lstCam->setSelectionMode(QAbstractItemView::SingleSelection);
    connect(lstCam, &QTreeWidget::itemClicked, this, &BookingList::lstCam_Click);
    connect(cmdREC_New, &QPushButton::clicked, this, &BookingList::cmdREC_New_Click);
    connect(cmdREC_upd, &QPushButton::clicked, this, &BookingList::cmdREC_upd_Click);
    connect(cmdClose, &QPushButton::clicked, this, &BookingList::cmdClose_Click);
    Form_Load();
}

void BookingList::Form_Load() {
    screens::removeCloseCommand(this);
    setWindowTitle(gAppName + QString::fromUtf8(kind_.caption));
    // This has to come before the gCurRecCam check. FillCameraList selects the current camera, or
    // the first one when none is chosen, and that selection is what is read next.
    FillCameraList(lstCam);
    // Opened without a chosen camera, the list shows the camera selected in the list.
    if (gCurRecCam == 0) {
        gCurRecCam = SelectedCamera(lstCam);
    }
    lblTitle->setText(QString::fromUtf8(kind_.title));
    MakeHeading(lblTitle);
    CentreOnDesignArea(this);
    reload();
    // This drops the row selection the load made (finishGrid selects row 1). A cancel therefore
    // needs a row the user picked, since cmdREC_upd_Click refuses row 0.
    vsfgRec->setGridRow(0);
    update();
}

void BookingList::reload() {
    kind_.load(objInet, CurrentRecCamId(), *vsfgRec, kBookingMode, lblSize);
}

void BookingList::lstCam_Click() {
    // A click while a request runs would load the list over it (a cancel, a load): ignored,
    // and the list shows the camera whose bookings are listed.
    if (IgnoreReentry()) {
        SelectCurrentCamera(lstCam);
        return;
    }
    gCurRecCam = SelectedCamera(lstCam);
    reload();
}

void BookingList::cmdREC_upd_Click() {
    if (RefuseCommand()) {
        return;
    }
    if (vsfgRec->rows() <= 1) {
        ShowMessage(QStringLiteral("現在録画予約はありません。"), dialogs::Icon::Critical);
        return;
    }
    const int row = vsfgRec->gridRow();
    if (row == 0) {
        ShowMessage(QStringLiteral("取り消したい予約を選択してください。"),
                    dialogs::Icon::Critical);
        return;
    }
    if (ShowMessage(QStringLiteral("指定された予約データを取り消してよろしいですか？"),
                    dialogs::Icon::Question, dialogs::Buttons::YesNo) != dialogs::Answer::Yes) {
        return;
    }
    // A refused or failed cancel leaves the grid as it is. Only a successful cancel shows the
    // Kind's message and reloads, so the grid and the list match the service again.
    if (!kind_.cancel(objInet, row)) {
        return;
    }
    ShowMessage(QString::fromUtf8(kind_.cancelled), dialogs::Icon::Information);
    reload();
}

void BookingList::cmdREC_New_Click() {
    if (RefuseCommand()) {
        return;
    }
    // The entry screen opens with the camera selected here as gCurRecCam, which is 0 when nothing
    // is selected.
    gCurRecCam = SelectedCamera(lstCam);
    screens::switchTo(kind_.entryScreen, this);
}

void BookingList::cmdClose_Click() {
    if (RefuseCommand()) {
        return;
    }
    // Closing returns to the reservation menu, not to the live screen.
    screens::switchTo(screens::name::frmRECResv, this);
}

frmRECdata::frmRECdata() : BookingList(*timerKind()) {}

frmSRECdata::frmSRECdata() : BookingList(*weekdayKind()) {}

namespace {

const BookingList::Kind* timerKind() {
    static const BookingList::Kind kind{
        .objectName = "frmRECdata",
        .caption = "タイマー録画予約確認",
        .title = "タイマー録画予約一覧",
        .cameraCaption = "予約カメラ",
        .cancelCaption = "予約を取り消す",
        .newTooltip = "タイマー録画を予約します。",
        .cancelTooltip = "タイマー録画の予約を取り消します。",
        .cancelled = "タイマー録画予約を取り消しました。",
        .entryScreen = screens::name::frmRECrev,
        .load = &LoadTimerSchedule,
        .cancel = &cancelTimerBooking,
    };
    return &kind;
}

const BookingList::Kind* weekdayKind() {
    static const BookingList::Kind kind{
        .objectName = "frmSRECdata",
        .caption = "曜日録画予約確認",
        .title = "曜日録画予約一覧",
        .cameraCaption = "カメラを選ぶ",
        .cancelCaption = "曜日録画を取り消す",
        .newTooltip = "曜日録画を予約します。",
        .cancelTooltip = "曜日録画を取り消します。",
        .cancelled = "曜日録画予約を取り消しました。",
        .entryScreen = screens::name::frmSRECrev,
        .load = &LoadWeekdaySchedule,
        .cancel = &cancelWeekdayBooking,
    };
    return &kind;
}

} // namespace
