/*
 * Stores one local file on an FTP server without blocking the caller's events. upload() sets up
 * libcurl once and copies the current time-outs, then runs run() on a QThread of its own. run()
 * opens the file, builds the URL with remoteUrl() and performs one libcurl transfer. Meanwhile the
 * calling thread spins a local event loop inside a waits::Scope until the thread's finished
 * signal, then joins it and returns what run() left in the shared outcome.
 */
#include "FtpUpload.h"

#include "Waits.h"

#include <QEventLoop>
#include <QFile>
#include <QThread>
#include <QUrl>
#include <atomic>
#include <cstdio>
#include <curl/curl.h>
#include <memory>
#include <mutex>

namespace ftp {
namespace {

// Atomic because setTimeouts and upload may run on different threads; upload copies them at its
// start, so a change never reaches a transfer already running.
std::atomic<int> gConnectTimeoutMs = kDefaultConnectTimeoutMs;
std::atomic<int> gStallTimeoutMs = kDefaultStallTimeoutMs;

// libcurl's global set-up is not thread-safe: done once, from the first caller's thread.
void initialiseCurl() {
    static std::once_flag once;
    std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

struct FileCloser {
    void operator()(std::FILE* file) const { std::fclose(file); }
};
struct EasyCleanup {
    void operator()(CURL* curl) const { curl_easy_cleanup(curl); }
};

// Example: folder "/xml/A" and name "f.xml" give the path "/xml/A/f.xml", then "xml/A/f.xml", then
// the URL path "/%2Fxml/A/f.xml".
QString remoteUrl(const Upload& transfer) {
    QUrl url;
    url.setScheme(QStringLiteral("ftp"));
    url.setHost(transfer.host);
    url.setPort(transfer.port);
    QString folder = transfer.folder;
    if (!folder.endsWith(u'/')) {
        folder += u'/';
    }
    // libcurl takes a URL's path as relative to the folder the login lands in; a path that
    // starts with an encoded "/" is taken from the server's root, where the folder is.
    const QByteArray path = QUrl::toPercentEncoding(folder + transfer.remoteName, "/");
    const QByteArray fromRoot = path.startsWith('/') ? path.mid(1) : path;
    url.setPath(QStringLiteral("/%2F") + QString::fromLatin1(fromRoot), QUrl::TolerantMode);
    return url.toString(QUrl::FullyEncoded);
}

// The whole transfer, run off the caller's thread.
std::optional<ErrorInfo> run(const Upload& transfer, int connectMs, int stallMs) {
    const std::unique_ptr<std::FILE, FileCloser> file(
        std::fopen(QFile::encodeName(transfer.localFile).constData(), "rb"));
    if (!file) {
        return ErrorInfo{53, QStringLiteral("ファイルが見つかりません。: ") + transfer.localFile};
    }
    // The size is measured by seeking to the end, and the file is rewound so that libcurl reads it
    // from its first byte.
    std::fseek(file.get(), 0, SEEK_END);
    const long size = std::ftell(file.get());
    std::rewind(file.get());

    const std::unique_ptr<CURL, EasyCleanup> curl(curl_easy_init());
    if (!curl) {
        return ErrorInfo{7, QStringLiteral("FTP の準備ができません。")};
    }
    CURL* handle = curl.get();
    const QByteArray url = remoteUrl(transfer).toUtf8();
    const QByteArray user = transfer.user.toUtf8();
    const QByteArray password = transfer.password.toUtf8();
    // libcurl writes its detailed failure text here; it must outlive curl_easy_perform, and it
    // starts empty so an unwritten buffer can be told apart.
    char message[CURL_ERROR_SIZE] = {};
    curl_easy_setopt(handle, CURLOPT_URL, url.constData());
    curl_easy_setopt(handle, CURLOPT_PROTOCOLS_STR, "ftp");
    curl_easy_setopt(handle, CURLOPT_NOPROXY, "*");
    curl_easy_setopt(handle, CURLOPT_USERNAME, user.constData());
    curl_easy_setopt(handle, CURLOPT_PASSWORD, password.constData());
    curl_easy_setopt(handle, CURLOPT_UPLOAD, 1L);
    curl_easy_setopt(handle, CURLOPT_READDATA, file.get());
    curl_easy_setopt(handle, CURLOPT_INFILESIZE_LARGE, static_cast<curl_off_t>(size));
    // One change into the folder, as a client that sets the current folder and stores does;
    // the folder is never made.
    curl_easy_setopt(handle, CURLOPT_FTP_FILEMETHOD, static_cast<long>(CURLFTPMETHOD_SINGLECWD));
    curl_easy_setopt(handle, CURLOPT_FTP_CREATE_MISSING_DIRS,
                     static_cast<long>(CURLFTP_CREATE_DIR_NONE));
    curl_easy_setopt(handle, CURLOPT_TRANSFERTEXT, 0L); // binary (TYPE I)
    curl_easy_setopt(handle, CURLOPT_FTPPORT, nullptr); // passive
    // The transfer runs off the main thread, where libcurl must not use signals for its time-outs.
    curl_easy_setopt(handle, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(handle, CURLOPT_CONNECTTIMEOUT_MS, static_cast<long>(connectMs));
    // Whole seconds, rounded up: 30000 ms gives 30 and 1500 ms gives 2.
    curl_easy_setopt(handle, CURLOPT_SERVER_RESPONSE_TIMEOUT,
                     static_cast<long>((stallMs + 999) / 1000));
    // Fewer than 1 byte per second for the stall time gives up on the transfer.
    curl_easy_setopt(handle, CURLOPT_LOW_SPEED_LIMIT, 1L);
    curl_easy_setopt(handle, CURLOPT_LOW_SPEED_TIME, static_cast<long>((stallMs + 999) / 1000));
    curl_easy_setopt(handle, CURLOPT_ERRORBUFFER, message);
    const CURLcode result = curl_easy_perform(handle);
    if (result != CURLE_OK) {
        // The error buffer's text when libcurl wrote one, otherwise the generic text of the result
        // code.
        const QString text =
            message[0] ? QString::fromUtf8(message) : QString::fromUtf8(curl_easy_strerror(result));
        return ErrorInfo{static_cast<int>(result),
                         QStringLiteral("FTP 転送に失敗しました。: ") + text};
    }
    return std::nullopt;
}

} // namespace

std::optional<ErrorInfo> upload(const Upload& transfer) {
    initialiseCurl();
    std::optional<ErrorInfo> outcome;
    const int connectMs = gConnectTimeoutMs;
    const int stallMs = gStallTimeoutMs;
    // transfer is copied into the thread, but outcome is captured by reference; that is sound only
    // because worker->wait() comes before the return.
    std::unique_ptr<QThread> worker(QThread::create(
        [&outcome, transfer, connectMs, stallMs] { outcome = run(transfer, connectMs, stallMs); }));
    const waits::Scope waiting;
    QEventLoop loop;
    QObject::connect(worker.get(), &QThread::finished, &loop, &QEventLoop::quit);
    worker->start();
    // The signal is connected before start, so a quit is not lost; this only skips the loop when
    // the thread has already ended.
    if (!worker->isFinished()) {
        loop.exec();
    }
    // Joins the thread so that outcome is fully written and the QThread can be destroyed.
    worker->wait();
    return outcome;
}

void setTimeouts(int connectMs, int stallMs) {
    gConnectTimeoutMs = connectMs;
    gStallTimeoutMs = stallMs;
}

} // namespace ftp
