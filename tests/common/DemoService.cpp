/*
 * Runs the demo service as a child process for tests and lets them steer and inspect it. The
 * constructor starts it in a temporary data folder on port 0 with test hooks on, then takes the
 * chosen URL from its first output line. The destructor stops it with SIGTERM and falls back to
 * SIGKILL. Hooks are plain GET requests to /_test/ paths, used to read the request log and set
 * faults, camera outages, the clock and delays. The SQLite database is opened directly, with a new
 * connection for each call. Failures become gtest failures with empty results, not exceptions.
 */
#include "DemoService.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QUrl>
#include <arpa/inet.h>
#include <csignal>
#include <gtest/gtest.h>
#include <httplib.h>
#include <memory>
#include <netinet/in.h>
#include <sqlite3.h>
#include <sys/prctl.h>
#include <sys/socket.h>

namespace testsupport {
namespace {

// Start waits up to 30 s for the ready line. Stop waits 10 s after SIGTERM, and 10 s again after
// the kill.
constexpr int startDeadlineMs = 30000;
constexpr int stopDeadlineMs = 10000;

struct SqliteCloser {
    void operator()(sqlite3* db) const { sqlite3_close(db); }
};
using SqliteHandle = std::unique_ptr<sqlite3, SqliteCloser>;

// On failure it reports and returns null. The handle still closes whatever connection
// sqlite3_open_v2 left behind as it goes out of scope.
SqliteHandle openDatabase(const QString& file, int flags) {
    sqlite3* db = nullptr;
    const int result = sqlite3_open_v2(QFile::encodeName(file).constData(), &db, flags, nullptr);
    SqliteHandle handle(db);
    if (result != SQLITE_OK) {
        ADD_FAILURE() << "cannot open the demo database " << file.toStdString() << ": "
                      << sqlite3_errmsg(db);
        return nullptr;
    }
    // The service may be writing at the same moment.
    sqlite3_busy_timeout(db, 5000);
    return handle;
}

// Encodes reserved characters, so "a/b" is sent as "a%2Fb" inside a hook query.
QByteArray encoded(const QString& value) {
    return QUrl::toPercentEncoding(value);
}

} // namespace

// The port is chosen once per process and shared by every call. If no port can be held, the
// failure is reported and port 1 is used instead.
QString refusedBaseUrl() {
    // A socket bound but never listening holds the port for the whole test process, so nothing
    // else can take it and every connection to it is refused.
    static const quint16 port = [] {
        const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t length = sizeof(address);
        // Binding to port 0 lets the system pick a free port, which getsockname then reads back
        // into address.
        if (fd < 0 || ::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof(address)) != 0 ||
            ::getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length) != 0) {
            ADD_FAILURE() << "cannot hold a loopback port";
            return quint16(1);
        }
        return ntohs(address.sin_port);
    }();
    return QStringLiteral("http://127.0.0.1:%1/").arg(port);
}

// The KANSHIRO_DEMO_SERVICE environment variable, when set, replaces the build-time path.
QString demoServiceProgram() {
    return qEnvironmentVariable("KANSHIRO_DEMO_SERVICE",
                                QStringLiteral(KANSHIRO_DEMO_SERVICE_PATH));
}

QString startDemoServiceProcess(QProcess& process, const QStringList& args) {
    const QString program = demoServiceProgram();
    // Stderr passes straight to the test's own stderr, so only stdout is read here.
    process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    // A test that crashes takes its service along, instead of leaving it to hold the test's
    // output open (which keeps ctest waiting until its time-out).
    process.setChildProcessModifier([] { ::prctl(PR_SET_PDEATHSIG, SIGKILL); });
    process.start(program, args);
    const QDeadlineTimer deadline(startDeadlineMs);
    // Loops until a whole line is buffered. waitForReadyRead returns false on time-out or exit,
    // which ends the loop.
    while (!process.canReadLine() && process.waitForReadyRead(deadline.remainingTime())) {
    }
    const QString line = QString::fromUtf8(process.readLine()).trimmed();
    static const QRegularExpression ready(R"(^ready (https?://127\.0\.0\.1:\d+/)$)");
    const auto match = ready.match(line);
    if (!match.hasMatch()) {
        ADD_FAILURE() << "the demo service did not report ready, it said: " << line.toStdString();
        return {};
    }
    return match.captured(1);
}

void stopDemoServiceProcess(QProcess& process) {
    if (process.state() == QProcess::NotRunning) {
        return;
    }
    process.terminate();
    if (!process.waitForFinished(stopDeadlineMs)) {
        ADD_FAILURE() << "the demo service did not stop on SIGTERM";
        process.kill();
        process.waitForFinished(stopDeadlineMs);
    }
}

// Port 0 lets the service choose its own port, which the ready line reports. If starting fails,
// baseUrl_ stays empty, port_ becomes 0 and isReady reports false.
DemoService::DemoService(const QStringList& extraArgs) {
    if (!dir_.isValid()) {
        ADD_FAILURE() << "no temporary folder for the demo service";
        return;
    }
    baseUrl_ = startDemoServiceProcess(process_, QStringList{"--data", dataDir(), "--port", "0",
                                                             "--test-hooks", "--write-settings",
                                                             settingsFile()} +
                                                     extraArgs);
    // port(0) yields 0 for a URL without a port, including an empty one.
    port_ = QUrl(baseUrl_).port(0);
    // Its certificate's first name reaches it as well (a loopback one).
    if (const qsizetype names = extraArgs.indexOf("--tls-names");
        names >= 0 && names + 1 < extraArgs.size()) {
        hookHost_ = extraArgs[names + 1].section(u',', 0, 0);
    }
}

DemoService::~DemoService() {
    stopDemoServiceProcess(process_);
}

bool DemoService::isReady() const {
    return port_ > 0;
}

QString DemoService::baseUrl() const {
    return baseUrl_;
}

QString DemoService::dataDir() const {
    return dir_.path();
}

QString DemoService::authorityFile() const {
    return dir_.filePath("tls/authority.pem");
}

QString DemoService::settingsFile() const {
    return dir_.filePath("Inet.iniorg");
}

qint64 DemoService::processId() const {
    return process_.processId();
}

QString DemoService::databaseFile() const {
    return dir_.filePath("demo.sqlite");
}

// Connects to hookHost_ rather than the base URL's host, on the port from the ready line. URL
// encoding is off, so the path goes out exactly as given and callers must encode values
// themselves. Connect and read time-outs are 5 s and 10 s, and a missing or non-200 answer is a
// failure that yields an empty body.
QByteArray DemoService::hook(const QString& pathAndQuery) const {
    const QUrl base(baseUrl_);
    httplib::Client client(
        QStringLiteral("%1://%2:%3").arg(base.scheme(), hookHost_).arg(port_).toStdString());
    client.set_ca_cert_path(authorityFile().toStdString());
    client.set_url_encode(false);
    client.set_connection_timeout(5);
    client.set_read_timeout(10);
    const auto result = client.Get(pathAndQuery.toStdString());
    if (!result || result->status != 200) {
        ADD_FAILURE() << "demo service hook " << pathAndQuery.toStdString() << " failed";
        return {};
    }
    return QByteArray::fromStdString(result->body);
}

// Each log line is tab separated. Lines with fewer than seven fields are dropped, and fields 0–2
// and 4–6 fill a request in order, skipping field 3.
QList<DemoRequest> DemoService::requests() const {
    QList<DemoRequest> requests;
    const QString text = QString::fromUtf8(hook("/_test/requests"));
    for (const QString& line : text.split('\n', Qt::SkipEmptyParts)) {
        const QStringList fields = line.split('\t');
        if (fields.size() >= 7) {
            requests.append({fields[0], fields[1], fields[2], fields[4], fields[5], fields[6]});
        }
    }
    return requests;
}

// Returns the queries of every logged request to exactly this path, in log order, keeping
// duplicates.
QStringList DemoService::queriesTo(const QString& path) const {
    QStringList queries;
    for (const DemoRequest& request : requests()) {
        if (request.path == path) {
            queries.append(request.query);
        }
    }
    return queries;
}

void DemoService::clearRequests() {
    hook("/_test/clear");
}

void DemoService::setFault(const QString& path, const DemoFault& fault) {
    // Built by concatenation: the encoded values hold "%2F" and the like, which arg() would fill.
    hook("/_test/fault?path=" + encoded(path) + "&body=" + fault.body.toPercentEncoding() +
         "&status=" + QString::number(fault.status) +
         "&delay_ms=" + QString::number(fault.delayMs) + "&cut=" + (fault.cut ? "1" : "0") +
         "&raw=" + (fault.raw ? "1" : "0") + "&drip_ms=" + QString::number(fault.dripMs) +
         "&endless=" + (fault.endless ? "1" : "0") +
         "&stall_after=" + QString::number(fault.stallAfter) + "&pass=" + (fault.pass ? "1" : "0") +
         "&cut_after=" + QString::number(fault.cutAfter));
}

// Clears path faults first, then returns every camera to no outage through a second hook.
void DemoService::clearFaults() {
    hook("/_test/faults/clear");
    setCameraOutage("all", "none");
}

void DemoService::setCameraOutage(const QString& camera, const QString& state) {
    hook("/_test/camera-outage?camera=" + encoded(camera) + "&state=" + encoded(state));
}

// The time is sent as 14 digits with no separators.
void DemoService::setClock(const QDateTime& time, int rate) {
    hook("/_test/clock?time=" + time.toString("yyyyMMddHHmmss") + "&rate=" + QString::number(rate));
}

void DemoService::setRecordingFileDelay(int ms) {
    hook("/_test/recording-file-delay?ms=" + QString::number(ms));
}

// Each row is a list of column texts in column order, and a NULL column reads as an empty string.
// A prepare failure returns no rows, while an error partway through keeps the rows read so far.
QList<QStringList> DemoService::query(const QString& sql) const {
    QList<QStringList> rows;
    const auto db = openDatabase(databaseFile(), SQLITE_OPEN_READONLY);
    if (!db) {
        return rows;
    }
    sqlite3_stmt* statement = nullptr;
    if (sqlite3_prepare_v2(db.get(), sql.toUtf8().constData(), -1, &statement, nullptr) !=
        SQLITE_OK) {
        ADD_FAILURE() << "demo database query failed: " << sqlite3_errmsg(db.get());
        return rows;
    }
    int step;
    while ((step = sqlite3_step(statement)) == SQLITE_ROW) {
        QStringList& row = rows.emplaceBack();
        for (int column = 0; column < sqlite3_column_count(statement); ++column) {
            row.append(QString::fromUtf8(
                reinterpret_cast<const char*>(sqlite3_column_text(statement, column))));
        }
    }
    if (step != SQLITE_DONE) {
        ADD_FAILURE() << "demo database query failed: " << sqlite3_errmsg(db.get());
    }
    // The statement must be finalized before the handle closes the connection, or sqlite3_close
    // refuses with the statement still open.
    sqlite3_finalize(statement);
    return rows;
}

// Opened read-write without the create flag, so a missing database fails in openDatabase, which
// has already reported it.
void DemoService::execute(const QString& sql) const {
    const auto db = openDatabase(databaseFile(), SQLITE_OPEN_READWRITE);
    if (db &&
        sqlite3_exec(db.get(), sql.toUtf8().constData(), nullptr, nullptr, nullptr) != SQLITE_OK) {
        ADD_FAILURE() << "demo database change failed: " << sqlite3_errmsg(db.get());
    }
}

// Replaces download/ver.bin with exactly these bytes. The download folder must already exist,
// because QFile does not create folders.
void DemoService::setVersionText(const QByteArray& text) {
    QFile file(QDir(dataDir()).filePath("download/ver.bin"));
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) || file.write(text) != text.size()) {
        ADD_FAILURE() << "cannot write " << file.fileName().toStdString();
    }
}

} // namespace testsupport
