#pragma once

#include "account/CameraLists.h"
#include "account/NodeValues.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <QtGlobal>

class Grid;
class HttpTransfer;
class QLabel;

// The timer and weekday recording lists: reading the service's list documents ("NO7", "NO15")
// and showing them in a grid. Mode 0 lists the bookings, mode 3 the recorded data.

inline constexpr int kBookingMode = 0;
inline constexpr int kRecordedMode = 3;

// One row of the timer list document.
struct TimerEntry {
    QString CamId;  // the current recording camera when the row was read
    QString FRTIME; // "yyyymmddHHnn"
    QString TOTIME;
    qint16 FRCNT = 0;
    qint16 QUALITY = 0;
    qint16 SIZE = 0;
    qint16 SENFLG = 0;
    qint16 SENREC1 = 0;
    qint16 SENREC2 = 0;
    qint16 RECSTATUS = 0; // 0 booked, 3 recorded
    qint32 RECSIZE = 0;   // KB, recorded-data mode only
    qint32 CNT = 0;       // recorded files, recorded-data mode only
};

// One row of the weekday list document; times of day are "HHNN", TOTIME "2400" is midnight.
struct WeekdayEntry {
    QString CamId;
    qint16 YOUBI = 0;
    QString FRTIME;
    QString TOTIME;
    qint16 FRCNT = 0;
    qint16 QUALITY = 0;
    qint16 SIZE = 0;
    qint16 SENFLG = 0;
    qint16 SENREC1 = 0;
    qint16 SENREC2 = 0;
    qint16 RECSTATUS = 0; // 0 booked, 3 booked and recorded
    qint32 RECSIZE = 0;
    qint32 CNT = 0;
};

// The last list read; grid row r shows entry r - 1.
extern QList<TimerEntry> gTimerList;
extern QList<WeekdayEntry> gWeekdayList;
// Per grid row (from 1) of the last list shown: CNT, TOTIME as received, YOUBI as text.
extern OneBasedList<qint32> gListCnt;
extern OneBasedList<QString> gListToTime;
extern OneBasedList<QString> gListYoubi;

// The rows of a timer list document in the mode: rows of that RECSTATUS; in mode 0 only those
// whose FRTIME is not before notBefore ("yyyymmddHHnn"). False when the bytes do not parse.
bool ReadTimerScheduleDocument(const QByteArray& bytes, int mode, const QString& notBefore,
                               const QString& camId, QList<TimerEntry>& list,
                               const servicedoc::Reporter& report);
// Mode 0: rows of RECSTATUS 0 or 3; mode 3: rows of RECSTATUS 3.
bool ReadWeekdayScheduleDocument(const QByteArray& bytes, int mode, const QString& camId,
                                 QList<WeekdayEntry>& list, const servicedoc::Reporter& report);

// Loads the document of kind into gTimerList / gWeekdayList for the current recording camera;
// in mode 0 a timer booking starting within 30 minutes of now is left out. False when it
// cannot be loaded.
bool ReadTimerScheduleFile(const QString& kind, int mode);
bool ReadWeekdayScheduleFile(const QString& kind, int mode);

// Asks the service for the camera's list, reads it and fills the grid and the size label.
// Failures are shown; the grid then keeps what it showed. True when the list is shown.
bool LoadTimerSchedule(HttpTransfer& inet, const QString& camId, Grid& grid, int mode,
                       QLabel* sizeLabel);
bool LoadWeekdaySchedule(HttpTransfer& inet, const QString& camId, Grid& grid, int mode,
                         QLabel* sizeLabel);
