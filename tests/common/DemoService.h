#pragma once

#include <QByteArray>
#include <QDateTime>
#include <QList>
#include <QProcess>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

namespace testsupport {

// One request the demo service received; path and query exactly as sent (not decoded). A
// request to one of its cameras names the camera ID, the user name sent and how the camera took
// the account ("none", "refused", "camera" or "admin"); these are empty for the web server.
struct DemoRequest {
    QString method;
    QString path;
    QString query;
    QString camera = {};
    QString account = {};
    QString grant = {};
};

// A made-up answer for one path: body (UTF-8 text, sent as Shift_JIS, or with raw any bytes
// sent unchanged), status, a delay before the answer, or a cut connection; the body may drip
// (one byte per interval) or be endless (repeated without end). A camera's paths are
// "/camera/" + camera ID + path; on its stream, stallAfter >= 0 holds the stream after that many
// frames while the fault is set. With pass, the path answers as it normally does after the delay;
// a recording's file (below the recording server's "rec/") then ends after cutAfter bytes unless
// cutAfter is -1, the connection dropped midway.
struct DemoFault {
    QByteArray body;
    int status = 200;
    int delayMs = 0;
    bool cut = false;
    bool raw = false;
    int dripMs = 0;
    bool endless = false;
    int stallAfter = -1;
    bool pass = false;
    qint64 cutAfter = -1;
};

// A loopback base URL "http://127.0.0.1:PORT/" where nothing listens: requests there are refused.
QString refusedBaseUrl();

// The service program the tests run: the one the build made, unless the environment variable
// KANSHIRO_DEMO_SERVICE names another.
QString demoServiceProgram();

// Starts the service binary (demoServiceProgram()) with the arguments and waits for its ready
// line; returns its base URL "http://127.0.0.1:PORT/" (or https), or an empty string (and a test
// failure) when it did not come up.
QString startDemoServiceProcess(QProcess& process, const QStringList& args);
// Stops a service started so: SIGTERM, then waits for it to end.
void stopDemoServiceProcess(QProcess& process);

// A running kanshiro-demo-service for one test: its own data folder, a free loopback port, test
// hooks on, and a master settings file pointing at it. Failures to reach it are reported as
// test failures.
class DemoService {
public:
    // Starts the service (demoServiceProgram()) and waits for its ready line.
    explicit DemoService(const QStringList& extraArgs = {});
    // Stops it (SIGTERM, wait) and removes its data folder.
    ~DemoService();
    DemoService(const DemoService&) = delete;
    DemoService& operator=(const DemoService&) = delete;

    bool isReady() const;
    QString baseUrl() const; // "http://127.0.0.1:PORT/" ("https" with "--tls")
    QString dataDir() const;
    QString settingsFile() const; // the master settings copy it wrote
    // The test authority of a service started with "--tls" (the file its settings name).
    QString authorityFile() const;
    qint64 processId() const;

    QList<DemoRequest> requests() const;
    // The queries of the recorded requests to the path ("/main/login.php"), in order.
    QStringList queriesTo(const QString& path) const;
    void clearRequests();
    void setFault(const QString& path, const DemoFault& fault);
    // Clears every fault and ends every camera's outage.
    void clearFaults();
    // Starts or ends an outage of the camera with this ID, or of every camera with "all": state
    // "frozen" (streams open, no pictures), "dropped" (every connection cut), "refused" (the
    // camera's port closed) or "none".
    void setCameraOutage(const QString& camera, const QString& state);
    // Sets the service's clock to the local time, running rate times as fast as the machine's.
    void setClock(const QDateTime& time, int rate = 1);
    // The recording server waits this long before it answers for each recording file.
    void setRecordingFileDelay(int ms);

    // A read-only look into its database: the text of each column of each row.
    QList<QStringList> query(const QString& sql) const;
    // Changes its database, for tests that need odd data.
    void execute(const QString& sql) const;
    // Replaces the version text its download area publishes.
    void setVersionText(const QByteArray& text);

private:
    QByteArray hook(const QString& pathAndQuery) const;
    QString databaseFile() const;

    QTemporaryDir dir_;
    QProcess process_;
    QString baseUrl_;
    QString hookHost_ = QStringLiteral("127.0.0.1"); // the name its test hooks are asked by
    int port_ = 0;
};

} // namespace testsupport
