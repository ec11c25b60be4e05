#include "ProgramFolder.h"
#include "platform/base/TextCodec.h"

#include <QProcess>
#include <gtest/gtest.h>

namespace {

using testsupport::ProgramFolder;

// The client writes the recording folder while the recorder writes its state, a thousand times
// each, in two processes: no write is lost and no reader ever sees a torn file.
TEST(SharedSettings, TheClientAndTheRecorderLoseNoKeyOfEachOther) {
    ProgramFolder folder;
    const QStringList kept = {"; settings",
                              "[SYSTEM]",
                              "SERVERHOME=http://127.0.0.1:8080/",
                              "NAME=監視システム",
                              "CID=VQR1000000001",
                              "[OTHER]",
                              "KEY=値"};
    const QString original = kept.mid(0, 5).join("\r\n") + "\r\nLRECDIR=/start/\r\nLRECST=1\r\n" +
                             kept.mid(5).join("\r\n") + "\r\n";
    folder.write("Inet.ini", original);

    QProcess client;
    QProcess recorder;
    client.start(KANSHIRO_RACE_WRITER, QStringList{"client", "1000"} + kept);
    recorder.start(KANSHIRO_RACE_WRITER, QStringList{"recorder", "1000"} + kept);
    for (QProcess* writer : {&client, &recorder}) {
        ASSERT_TRUE(writer->waitForFinished(300000));
        EXPECT_EQ(writer->exitStatus(), QProcess::NormalExit);
        EXPECT_EQ(writer->exitCode(), 0) << writer->readAllStandardError().constData();
    }

    QString expected = original;
    expected.replace("LRECDIR=/start/", "LRECDIR=/録画/1000/").replace("LRECST=1", "LRECST=1000");
    EXPECT_EQ(folder.read("Inet.ini"), textcodec::toShiftJis(expected));
}

} // namespace
