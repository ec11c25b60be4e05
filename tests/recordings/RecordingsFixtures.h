#pragma once

#include "account/NodeValues.h"
#include "core/RequestChannel.h"

#include <QByteArray>
#include <QString>

namespace recordingstest {

// Shows each fault a reader finds, as the loads show the first ones.
inline const servicedoc::Reporter kShowFaults = [](const ErrorInfo& error) { ReportError(error); };

// The bytes of a fixture document under tests/recordings/data.
QByteArray fixture(const QString& name);

} // namespace recordingstest

#include "DemoServiceSuite.h"

#include <QWidget>

namespace recordingstest {

// The recording screens against the demo service, logged in as 100002 (all functions), with
// the recording server of the service's settings and the recorded-data menu to go back to. The
// recordable cameras are C001, C002, C004, C005, C007 and C011.
class RecordingScreens : public testsupport::DemoServiceSuite {
protected:
    void SetUp() override;
    void TearDown() override;

    // Opens the named screen for camera n (from 1) of the recordable cameras, as the menu does.
    static QWidget* open(const char* name, qint16 camera = 1);
    // The visible screen of that name, after a screen change has run; a failure when none is.
    static QWidget* shown(const char* name);
    // Clicks a data row of the screen's grid (vsfgRec), as a person chooses a recording.
    static void chooseRow(QWidget* screen, int row);
};

} // namespace recordingstest
