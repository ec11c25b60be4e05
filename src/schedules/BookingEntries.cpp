/*
 * Two booking screens, timer and weekday, share a base that holds the camera list, the start-time,
 * duration and code combo boxes, and the way back to the reservation menu. Each derived
 * constructor adds its own labels and runs its Form_Load, which calls fillCommonControls. The base
 * connects the book button to the virtual cmdUPDREC_Click and the close button to cmdClose_Click.
 * A booking checks its input, makes the selected camera current through takeSelectedCamera, and
 * then sends one schedule-update request with flag "A" and the codes read from the combo boxes.
 * The timer screen recomputes its end label on every change of start or duration.
 */
#include "BookingEntries.h"

#include "BookingTimes.h"
#include "RecordingCamera.h"
#include "core/Messages.h"
#include "core/RequestChannel.h"
#include "core/ServiceAddresses.h"
#include "core/Settings.h"
#include "platform/base/Clock.h"
#include "screenkit/Commands.h"
#include "screenkit/Screens.h"

#include <QApplication>

namespace {

constexpr QSize kEntrySize(720, 470);
// The duration list offers 1 to this many hours, so a timer booking can end up to a day after its
// start.
constexpr int kLongestBookingHours = 24;

// The error a date text that is not a date raises.
const ErrorInfo kUnreadableDate{13, QStringLiteral("型が一致しません。")};

// Zero-padded numbers from first to last by step: (0, 30, 30) gives "00" and "30", and (0, 23, 1)
// gives "00" to "23".
QStringList twoDigitNumbers(int first, int last, int step) {
    QStringList texts;
    for (int n = first; n <= last; n += step) {
        texts.append(QStringLiteral("%1").arg(n, 2, 10, QLatin1Char('0')));
    }
    return texts;
}

} // namespace

BookingEntry::BookingEntry(const QString& objectName, const QString& caption,
                           const QString& heading, const QString& tooltip) {
    setObjectName(objectName);
    setFixedSize(kEntrySize);
    setWindowTitle(gAppName + caption);
    lblHeading->setText(heading);
    MakeHeading(lblHeading);
    cmdUPDREC->setToolTip(tooltip);
    lstCam->setRootIsDecorated(false);
    lstCam->setSelectionMode(QAbstractItemView::SingleSelection);
    addLabel(QStringLiteral("時間後までを録画"), 506, 142);
    addLabel(QStringLiteral("画質"), 340, 220);
    addLabel(QStringLiteral("画像サイズ"), 340, 254);
    addLabel(QStringLiteral("ﾌﾚｰﾑﾚｰﾄ"), 340, 288);
    // cmdUPDREC_Click is virtual, so even when it is connected in the base constructor, a click
    // reaches the derived screen's handler.
    connect(cmdClose, &QPushButton::clicked, this, &BookingEntry::cmdClose_Click);
    connect(cmdUPDREC, &QPushButton::clicked, this, &BookingEntry::cmdUPDREC_Click);
}

void BookingEntry::addLabel(const QString& text, int x, int y) {
    auto* label = new QLabel(text, this);
    label->setGeometry(x, y, 200, 26);
    // Each label is put beneath its siblings, so any control that overlaps it stays on top.
    label->lower();
}

void BookingEntry::fillCommonControls() {
    screens::removeCloseCommand(this);
    CentreOnDesignArea(this);
    FillCameraList(lstCam);
    cmbST_h->addItems(twoDigitNumbers(0, 23, 1));
    // The minute list holds only 00 and 30, so a start always falls on the full or the half hour.
    cmbST_m->addItems(twoDigitNumbers(0, 30, 30));
    const QDateTime now = program::now();
    // This must follow the filling of both time lists, because it selects among their texts.
    SetDefaultStart(now.toString(QStringLiteral("yyyyMMdd")), now.toString(QStringLiteral("HHmm")));
    for (int hours = 1; hours <= kLongestBookingHours; ++hours) {
        cmbTimeAF->addItem(QString::number(hours));
    }
    cmbQuality->addItems(
        {QStringLiteral("標準"), QStringLiteral("動き優先"), QStringLiteral("画質優先")});
    cmbSize->addItems({QStringLiteral("320x240"), QStringLiteral("640x480")});
    // FrameCountValue later turns the chosen text, by default 無制限, into the code that is sent.
    cmbFRcnt->addItems({QStringLiteral("1"), QStringLiteral("3"), QStringLiteral("無制限")});
    cmbFRcnt->setCurrentText(QStringLiteral("無制限"));
}

void BookingEntry::SetDefaultStart(const QString& date, const QString& time) {
    // Both lists fall back to 00:00 first, and that stays when DefaultStart offers no choice.
    cmbST_h->setCurrentIndex(0);
    cmbST_m->setCurrentIndex(0);
    const auto choice = DefaultStart(date, time, program::now().date());
    if (!choice) {
        return;
    }
    cmbST_h->setCurrentText(choice->hour);
    cmbST_m->setCurrentText(choice->minute);
}

int BookingEntry::durationHours() const {
    // The texts are "1" to "24", so toInt gives the hours directly.
    return cmbTimeAF->currentText().toInt();
}

QString BookingEntry::quality() const {
    // The codes are 1-based positions: the third quality, 画質優先, sends "3", and 640x480 sends "2".
    return QString::number(cmbQuality->currentIndex() + 1);
}

QString BookingEntry::size() const {
    return QString::number(cmbSize->currentIndex() + 1);
}

QString BookingEntry::frameCount() const {
    return FrameCountValue(cmbFRcnt->currentText());
}

bool BookingEntry::takeSelectedCamera() {
    const qint16 selected = SelectedCamera(lstCam);
    // A result of 0 means no camera is chosen; gCurRecCam is then left as it was.
    if (selected == 0) {
        ShowMessage(
            QStringLiteral("カメラを選択してください。\r\nしばらくたってから再度処理ください。"),
            dialogs::Icon::Information);
        return false;
    }
    // Both bookings call CurrentRecCamId only after this has succeeded.
    gCurRecCam = selected;
    return true;
}

void BookingEntry::cmdClose_Click() {
    if (RefuseCommand()) {
        return;
    }
    screens::switchTo(screens::name::frmRECResv, this);
}

frmRECrev::frmRECrev()
    : BookingEntry(QStringLiteral("frmRECrev"), QStringLiteral("タイマー録画予約"),
                   QStringLiteral("タイマー録画予約"),
                   QStringLiteral("タイマー録画を予約します。")) {
    addLabel(QStringLiteral("予約開始日時"), 340, 74);
    addLabel(QStringLiteral("開始時刻から"), 572, 108);
    addLabel(QStringLiteral("予約終了日時"), 340, 176);
    MonthView1->setToolTip(QStringLiteral("録画開始日付を選択"));
    MonthView1->hide();
    // Form_Load runs before the change signals are connected, so filling the controls fires none
    // of these handlers; that is why it calls showEnd itself.
    Form_Load();
    connect(cmbST_h, &QComboBox::currentIndexChanged, this, &frmRECrev::cmbST_h_Click);
    connect(cmbST_m, &QComboBox::currentIndexChanged, this, &frmRECrev::cmbST_m_Click);
    connect(cmbTimeAF, &QComboBox::currentIndexChanged, this, &frmRECrev::cmbTimeAF_Click);
    connect(txtFRdate, &QLineEdit::textChanged, this, &frmRECrev::txtFRdate_Change);
    connect(cmdCal, &QPushButton::clicked, this, &frmRECrev::cmdCal_Click);
    connect(MonthView1, &QCalendarWidget::clicked, this, &frmRECrev::MonthView1_DateClick);
    // A move of focus to no widget, or to a widget outside the calendar, is treated as the
    // calendar losing focus.
    connect(qApp, &QApplication::focusChanged, this, [this](QWidget*, QWidget* now) {
        if (MonthView1->isVisible() && (!now || !MonthView1->isAncestorOf(now))) {
            MonthView1_LostFocus();
        }
    });
}

frmRECrev::~frmRECrev() {
    // Hiding the closing screen moves the focus; by then this screen must hear nothing of it.
    disconnect(qApp, &QApplication::focusChanged, this, nullptr);
}

void frmRECrev::Form_Load() {
    fillCommonControls();
    txtFRdate->setText(DefaultStartDate(program::now()));
    showEnd();
}

QDateTime frmRECrev::start() const {
    return BookingStart(txtFRdate->text(), cmbST_h->currentText(), cmbST_m->currentText());
}

// The end follows every change of the start and the duration; it may fall on a later day.
// While the date text is not a date (as while it is being typed) no end is shown.
void frmRECrev::showEnd() {
    const QDateTime from = start();
    // The end is start plus the hours, and it may pass midnight: a start at 22:30 with 3 hours
    // shows 01:30 of the next day.
    lblEDtime->setText(
        from.isValid()
            ? from.addSecs(durationHours() * 3600LL).toString(QStringLiteral("yyyy/MM/dd HH:mm"))
            : QString());
}

void frmRECrev::cmbST_h_Click() {
    showEnd();
}
void frmRECrev::cmbST_m_Click() {
    showEnd();
}
void frmRECrev::cmbTimeAF_Click() {
    showEnd();
}
void frmRECrev::txtFRdate_Change() {
    showEnd();
}

void frmRECrev::cmdCal_Click() {
    // The calendar opens on today, not on the typed date, and is placed over the date field.
    MonthView1->setSelectedDate(program::now().date());
    MonthView1->move(txtFRdate->pos());
    MonthView1->raise();
    MonthView1->show();
    MonthView1->setFocus();
}

void frmRECrev::MonthView1_DateClick(QDate date) {
    txtFRdate->setText(date.toString(QStringLiteral("yyyy/MM/dd")));
    // Hiding the calendar before moving the focus means the focus handler finds it already hidden.
    MonthView1->hide();
    cmbST_h->setFocus();
}

void frmRECrev::MonthView1_LostFocus() {
    MonthView1->hide();
}

bool frmRECrev::CheckStartTime() {
    const QDateTime from = start();
    if (!from.isValid()) {
        // An unreadable date raises the type-mismatch error instead of a message box.
        ReportFormError(this, kUnreadableDate);
        return false;
    }
    // A start too close to now is refused; the message asks for a start at least 30 minutes ahead.
    if (!StartsLateEnough(from, program::now())) {
        ShowMessage(QStringLiteral("タイマー録画予約は30分後以降の開始時刻を設定してください。"),
                    dialogs::Icon::Critical, dialogs::Buttons::OkCancel);
        return false;
    }
    return true;
}

void frmRECrev::cmdUPDREC_Click() {
    // RefuseCommand is checked first, so a refused click runs no checks.
    if (RefuseCommand() || !CheckStartTime()) {
        return;
    }
    const QDateTime from = start();
    // The end sent is the same sum that showEnd displays.
    const QDateTime to = from.addSecs(durationHours() * 3600LL);
    if (!takeSelectedCamera()) {
        return;
    }
    // Both ends are sent as twelve digits, from year to minute, with no separators.
    const QString stamp = QStringLiteral("yyyyMMddHHmm");
    if (!SendRequest(Inet1, service::timerScheduleUpdateUrl({.cid = gCid,
                                                             .userId = gUserId,
                                                             .flag = QStringLiteral("A"),
                                                             .camId = CurrentRecCamId(),
                                                             .from = from.toString(stamp),
                                                             .to = to.toString(stamp),
                                                             .quality = quality(),
                                                             .size = size(),
                                                             .frameCount = frameCount()}))) {
        return;
    }
    // The screen stays open with its choices kept, ready for another booking.
    ShowMessage(QStringLiteral("タイマー録画登録しました。"), dialogs::Icon::Information);
}

frmSRECrev::frmSRECrev()
    : BookingEntry(QStringLiteral("frmSRECrev"), QStringLiteral("曜日録画予約"),
                   QStringLiteral("曜日録画予約"), QStringLiteral("曜日録画を予約します。")) {
    addLabel(QStringLiteral("開始時刻"), 340, 108);
    addLabel(QStringLiteral("から"), 572, 108);
    // Sunday comes first, so the index of each button is the weekday code it sends: Sunday 0 to
    // Saturday 6.
    const char* days[] = {"日", "月", "火", "水", "木", "金", "土"};
    for (int i = 0; i < 7; ++i) {
        lblYB[static_cast<size_t>(i)]->setText(QString::fromUtf8(days[i]));
    }
    Form_Load();
}

void frmSRECrev::Form_Load() {
    fillCommonControls();
    // Sunday starts checked; if no day were checked, youbi below would stay 0 as well.
    optYB[0]->setChecked(true);
}

void frmSRECrev::cmdUPDREC_Click() {
    if (RefuseCommand()) {
        return;
    }
    // The index of the first checked day becomes the weekday code.
    int youbi = 0;
    for (int i = 0; i < 7; ++i) {
        if (optYB[static_cast<size_t>(i)]->isChecked()) {
            youbi = i;
            break;
        }
    }
    // Start and end are time texts compared as strings; an end that sorts before the start is
    // refused as a booking that crosses into the next day.
    const QString from = cmbST_h->currentText() + cmbST_m->currentText();
    const QString to = WeekdayEnd(cmbST_h->currentText(), cmbST_m->currentText(), durationHours());
    if (to < from) {
        ShowMessage(QStringLiteral("曜日をまたがる予約はできません"), dialogs::Icon::Critical);
        return;
    }
    if (!takeSelectedCamera()) {
        return;
    }
    if (!SendRequest(Inet1, service::weekdayScheduleUpdateUrl({.cid = gCid,
                                                               .userId = gUserId,
                                                               .flag = QStringLiteral("A"),
                                                               .camId = CurrentRecCamId(),
                                                               .weekday = QString::number(youbi),
                                                               .from = from,
                                                               .to = to,
                                                               .quality = quality(),
                                                               .size = size(),
                                                               .frameCount = frameCount()}))) {
        return;
    }
    ShowMessage(QStringLiteral("曜日録画登録しました。"), dialogs::Icon::Information);
}
