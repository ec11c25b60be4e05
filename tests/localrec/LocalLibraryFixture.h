#pragma once

#include "ProgramFolder.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <QWidget>
#include <gtest/gtest.h>

class Grid;

namespace localrectest {

// A log line of a recording of camera in folder (30 seconds at 3 pictures a second).
QString logLine(const QString& camera, const QString& folder,
                const QString& start = QStringLiteral("202512131000"));

// A program folder with the recorder's log and a recording folder (gLRecDir) with recordings
// in it, as the recorder leaves them: numbered pictures and its index file.
class LocalLibrary : public testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // A recording folder below the recording folder holding files of the given sizes, marked
    // as the recorder's when it is one. Returns its path.
    QString recording(const QString& name, const QList<qint64>& sizes, bool indexed = true) const;
    // Writes "LRec.log": the lines joined by CR LF, with a CR LF at the end.
    void writeLog(const QStringList& lines) const;
    QByteArray log() const { return program.read(QStringLiteral("LRec.log")); }
    // Opens the list as the live screen's buttons do, in mode "L" or "D".
    static QWidget* openList(const char* mode);
    // The visible screen of that name, after a screen change has run.
    static QWidget* shown(const char* name);

    testsupport::ProgramFolder program;
    QTemporaryDir base;
};

// The texts of a grid row's cells 1 to 5.
QStringList rowTexts(const Grid& grid, int row);

} // namespace localrectest
