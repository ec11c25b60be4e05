#include "ProgramFolder.h"

#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

namespace {

// Starts the real program in the given program folder and runtime folder.
std::unique_ptr<QProcess> startProgram(const QString& programDir, const QString& runtimeDir) {
    auto process = std::make_unique<QProcess>();
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("KANSHIRO_PROGRAM_DIR", programDir);
    env.insert("XDG_RUNTIME_DIR", runtimeDir);
    env.insert("QT_QPA_PLATFORM", "offscreen");
    process->setProcessEnvironment(env);
    process->start(QStringLiteral(KANSHIRO_PROGRAM), {});
    return process;
}

TEST(SingleInstance, ASecondCopyEndsAtOnceWhileTheFirstRuns) {
    testsupport::ProgramFolder folder;
    QTemporaryDir runtime;
    // Nothing is set up in the folder: the first copy reports that in a box and keeps running.
    auto first = startProgram(folder.path(), runtime.path());
    ASSERT_TRUE(first->waitForStarted());
    QTRY_VERIFY_WITH_TIMEOUT(QFile::exists(runtime.filePath("kanshiro.lock")), 30000);

    auto second = startProgram(folder.path(), runtime.path());
    ASSERT_TRUE(second->waitForFinished(30000));
    EXPECT_EQ(second->exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(second->exitCode(), 0);
    EXPECT_EQ(first->state(), QProcess::Running);

    first->kill();
    first->waitForFinished();
}

} // namespace
