#pragma once

#include "platform/base/HttpTransfer.h"
#include "screenkit/Controls.h"

#include <QCalendarWidget>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTreeWidget>
#include <QWidget>

// What both booking entry screens share: the camera, the start of day, the duration, the
// recording codes, and the way back to the reservation menu. The screen stays open after a
// booking, for further bookings.
class BookingEntry : public QWidget {
    Q_OBJECT

public:
    KIT_CONTROL(QLabel, lblHeading, kit::Px({20, 12, 400, 30}));
    KIT_CONTROL(QLabel, lblCamera, kit::Px({20, 50, 300, 22}), QStringLiteral("カメラを選ぶ"));
    KIT_CONTROL(QTreeWidget, lstCam, kit::Px({20, 74, 300, 380}));
    KIT_CONTROL(QComboBox, cmbST_h, kit::Px({440, 108, 60, 26}));
    KIT_CONTROL(QComboBox, cmbST_m, kit::Px({506, 108, 60, 26}));
    KIT_CONTROL(QComboBox, cmbTimeAF, kit::Px({440, 142, 60, 26}));
    KIT_CONTROL(QComboBox, cmbQuality, kit::Px({440, 220, 120, 26}));
    KIT_CONTROL(QComboBox, cmbSize, kit::Px({440, 254, 120, 26}));
    KIT_CONTROL(QComboBox, cmbFRcnt, kit::Px({440, 288, 120, 26}));
    KIT_CONTROL(QPushButton, cmdUPDREC, kit::Px({440, 418, 110, 36}), QStringLiteral("予約"));
    KIT_CONTROL(QPushButton, cmdClose, kit::Px({560, 418, 110, 36}), QStringLiteral("閉じる"));
    HttpTransfer Inet1;

public slots:
    virtual void cmdUPDREC_Click() = 0;
    void cmdClose_Click();

protected:
    BookingEntry(const QString& objectName, const QString& caption, const QString& heading,
                 const QString& tooltip);
    // A caption beside the controls.
    void addLabel(const QString& text, int x, int y);
    // The common part of loading: the camera list, the times, the duration and the codes.
    void fillCommonControls();
    // Selects the default start of the day and time of day in cmbST_h and cmbST_m.
    void SetDefaultStart(const QString& date, const QString& time);
    // The duration chosen, in hours.
    int durationHours() const;
    // QUALITY, SIZE and FRCNT as the requests send them.
    QString quality() const;
    QString size() const;
    QString frameCount() const;
    // Makes the selected camera the current recording camera; false, after saying so, when none
    // is selected.
    bool takeSelectedCamera();
};

// The timer booking entry: a start date and time and a number of hours.
class frmRECrev : public BookingEntry {
    Q_OBJECT

public:
    frmRECrev();
    ~frmRECrev() override;

    KIT_CONTROL(QLineEdit, txtFRdate, kit::Px({440, 74, 110, 26}));
    KIT_CONTROL(QPushButton, cmdCal, kit::Px({556, 74, 90, 26}), QStringLiteral("カレンダー"));
    KIT_CONTROL(QLabel, lblEDtime, kit::Px({440, 176, 200, 26}));
    KIT_CONTROL(QCalendarWidget, MonthView1, kit::Px({440, 100, 280, 200}));

public slots:
    void cmbST_h_Click();
    void cmbST_m_Click();
    void cmbTimeAF_Click();
    void txtFRdate_Change();
    void cmdCal_Click();
    void MonthView1_DateClick(QDate date);
    void MonthView1_LostFocus();
    void cmdUPDREC_Click() override;

private:
    void Form_Load();
    bool CheckStartTime();
    // The start as the controls give it; invalid when the date cannot be read.
    QDateTime start() const;
    void showEnd();
};

// The weekday booking entry: a weekday, a time of day and a number of hours ending that day.
class frmSRECrev : public BookingEntry {
    Q_OBJECT

public:
    frmSRECrev();

    KIT_CONTROL(QGroupBox, Frame1, kit::Px({340, 330, 370, 70}),
                QStringLiteral("録画したい曜日を選択してください"));
    KIT_CONTROL_ARRAY(QRadioButton, optYB, 7, ([](int i) {
                          return kit::Px{352 + i * 50, 364, 20, 20};
                      }));
    KIT_CONTROL_ARRAY(QLabel, lblYB, 7, ([](int i) { return kit::Px{372 + i * 50, 362, 24, 24}; }));

public slots:
    void cmdUPDREC_Click() override;

private:
    void Form_Load();
};
