#pragma once

#include "platform/base/HttpTransfer.h"
#include "platform/gui/Grid.h"
#include "screenkit/Controls.h"
#include "screenkit/ScreenNames.h"

#include <QLabel>
#include <QPushButton>
#include <QTreeWidget>
#include <QWidget>

// The booking list screens: a camera's bookings, cancelling one, and the way to a new booking.
// The timer and the weekday list differ only in their texts, their list and their requests.
class BookingList : public QWidget {
    Q_OBJECT

public:
    KIT_CONTROL(QLabel, Picture1, kit::Px({0, 0, 900, 8}));
    KIT_CONTROL(QLabel, lblTitle, kit::Px({20, 16, 400, 30}));
    KIT_CONTROL(QLabel, lblCAM, kit::Px({20, 56, 300, 22}));
    KIT_CONTROL(QTreeWidget, lstCam, kit::Px({20, 80, 300, 360}));
    KIT_CONTROL(Grid, vsfgRec, kit::Px({340, 80, 540, 330}));
    KIT_CONTROL(QLabel, lblSize, kit::Px({340, 414, 540, 24}));
    KIT_CONTROL(QPushButton, cmdREC_New, kit::Px({340, 450, 130, 36}),
                QStringLiteral("新しく予約する"));
    KIT_CONTROL(QPushButton, cmdREC_upd, kit::Px({620, 450, 150, 36}));
    KIT_CONTROL(QPushButton, cmdClose, kit::Px({780, 450, 100, 36}), QStringLiteral("閉じる"));
    HttpTransfer objInet;

public slots:
    void lstCam_Click();
    void cmdREC_New_Click();
    void cmdREC_upd_Click();
    void cmdClose_Click();

public:
    // What sets one list screen apart from the other.
    struct Kind {
        const char* objectName;
        const char* caption; // after gAppName
        const char* title;   // lblTitle
        const char* cameraCaption;
        const char* cancelCaption;
        const char* newTooltip;
        const char* cancelTooltip;
        const char* cancelled; // shown after a cancel
        screens::Name entryScreen;
        // Loads the list of the camera in booking mode into the grid.
        bool (*load)(HttpTransfer&, const QString&, Grid&, int, QLabel*);
        // Sends the cancel of the booking shown in grid row r; true when the service took it.
        bool (*cancel)(HttpTransfer&, int row);
    };

protected:
    explicit BookingList(const Kind& kind);

private:
    void Form_Load();
    void reload();

    const Kind& kind_;
};

// The timer booking list.
class frmRECdata : public BookingList {
    Q_OBJECT

public:
    frmRECdata();
};

// The weekday booking list.
class frmSRECdata : public BookingList {
    Q_OBJECT

public:
    frmSRECdata();
};
