/*
 * Runs a Python FTP server from the test data over a temporary root with one account, then uploads
 * a local file with ftp::upload into an absolute folder. The test checks the stored bytes under
 * the root and that nothing was made below the home folder.
 */
#include "platform/base/FtpUpload.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// The folder of an upload is taken from the server's root, also when the login lands in a
// folder of its own below it.
TEST(FtpUpload, TheFolderIsTakenFromTheServersRoot) {
    QTemporaryDir root;
    // Gives an upload that resolved the folder against home/kanshiro somewhere to go, which the
    // final check on home/kanshiro/xml rules out.
    ASSERT_TRUE(QDir(root.path()).mkpath(QStringLiteral("home/kanshiro")));
    ASSERT_TRUE(QDir(root.path()).mkpath(QStringLiteral("xml/VQR1000000001")));
    QTemporaryDir local;
    const QString file = local.filePath(QStringLiteral("100001_NO2.xml"));
    QFile written(file);
    ASSERT_TRUE(written.open(QIODevice::WriteOnly));
    written.write("<INETINF2/>");
    // Closing flushes the bytes before the upload reads the file.
    written.close();

    QProcess server;
    server.start(QStringLiteral("/usr/bin/python3"),
                 {QStringLiteral(KANSHIRO_TEST_DATA "/ftp_home_server.py"), root.path(),
                  QStringLiteral("uploader"), QStringLiteral("secret")});
    // The script's first output line is its port; its error output is shown when nothing arrives
    // in time.
    ASSERT_TRUE(server.waitForReadyRead(10000)) << server.readAllStandardError().toStdString();
    // An unreadable line converts to 0, which the next assertion rejects.
    const int port = server.readLine().trimmed().toInt();
    ASSERT_GT(port, 0);

    const auto failure = ftp::upload({.host = QStringLiteral("127.0.0.1"),
                                      .port = port,
                                      .user = QStringLiteral("uploader"),
                                      .password = QStringLiteral("secret"),
                                      .folder = QStringLiteral("/xml/VQR1000000001"),
                                      .remoteName = QStringLiteral("100001_NO2.xml"),
                                      .localFile = file});
    // The server is stopped before the checks, since an ASSERT below may leave the test early.
    server.kill();
    server.waitForFinished();
    // The message dereferences failure only when the expectation fails, that is when failure holds
    // an error.
    EXPECT_FALSE(failure) << failure->description.toStdString();
    QFile stored(root.filePath(QStringLiteral("xml/VQR1000000001/100001_NO2.xml")));
    ASSERT_TRUE(stored.open(QIODevice::ReadOnly));
    EXPECT_EQ(stored.readAll(), "<INETINF2/>");
    EXPECT_FALSE(QFile::exists(root.filePath(QStringLiteral("home/kanshiro/xml"))));
}

} // namespace
