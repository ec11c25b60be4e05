/*
 * Helpers that let the demo service's tests reach it over plain HTTP, edit its data and read its
 * cameras. Each call to get opens its own cpp-httplib client, and nothing is shared between calls.
 * camera reads a camera's account and port from the service's database. cameraState and command
 * then send get requests to that port on 127.0.0.1. readFrames streams a multipart reply through
 * FrameParser, which cuts out each frame as its bytes arrive and passes it to the optional
 * watcher.
 */
#include "DemoHttp.h"

#include <QFile>
#include <QSettings>
#include <QStringDecoder>
#include <QUrl>
#include <gtest/gtest.h>
#include <httplib.h>
#include <memory>
#include <sqlite3.h>

namespace demohttp {

Reply get(const QString& baseUrl, const std::string& target, const Account& account,
          std::chrono::seconds timeout) {
    const QUrl base(baseUrl);
    // Only the host and port of baseUrl are used, so any path in it is dropped and target alone is
    // sent.
    httplib::Client client(base.host().toStdString(), base.port());
    client.set_url_encode(false);
    // The connect wait is capped at 5 seconds, while the read wait uses the full time-out, so a
    // refused or absent service fails fast even with a long time-out.
    client.set_connection_timeout(std::min(timeout, std::chrono::seconds(5)));
    client.set_read_timeout(timeout);
    if (!account.user.empty()) {
        client.set_basic_auth(account.user, account.password);
    }
    const auto result = client.Get(target);
    if (!result) {
        // A failed request (refused, cut or timed out) returns a default Reply, so answered is
        // false and status is 0.
        return {};
    }
    return {true, result->status, result->body, result->get_header_value("Content-Type"),
            result->get_header_value("WWW-Authenticate")};
}

std::string encoded(const QString& value) {
    return QUrl::toPercentEncoding(value).toStdString();
}

std::string loginTarget(const QString& cid, const QString& userid, const QString& password) {
    return "/main/LoginChkNew1.php?CID=" + encoded(cid) + "&USERID=" + encoded(userid) +
           "&PWD=" + encoded(password);
}

QString fromShiftJis(const std::string& bytes) {
    QStringDecoder decoder("Shift_JIS");
    QString text = decoder(QByteArray::fromStdString(bytes));
    // A decode error gives an empty string rather than partly decoded text, so a test can tell
    // bytes that are not Shift_JIS from a body that decodes cleanly.
    return decoder.hasError() ? QString() : text;
}

void runServiceOn(const QString& dataDir, const std::function<void(const QString&)>& step) {
    QProcess process;
    const QString base =
        testsupport::startDemoServiceProcess(process, {"--data", dataDir, "--no-ftp"});
    // When the process gave no base URL, the step is skipped, but the stop below still runs so no
    // process is left behind.
    if (!base.isEmpty()) {
        step(base);
    }
    testsupport::stopDemoServiceProcess(process);
}

bool runSql(const QString& file, const QString& sql) {
    sqlite3* handle = nullptr;
    sqlite3_open(QFile::encodeName(file).constData(), &handle);
    // The guard closes the handle on both returns, including after a failed exec.
    const std::unique_ptr<sqlite3, decltype(&sqlite3_close)> db(handle, &sqlite3_close);
    if (sqlite3_exec(handle, sql.toUtf8().constData(), nullptr, nullptr, nullptr) != SQLITE_OK) {
        ADD_FAILURE() << sqlite3_errmsg(handle);
        return false;
    }
    return true;
}

DemoCamera camera(const testsupport::DemoService& service, const QString& id) {
    const QStringList row =
        service.query("SELECT uid, pwd, port FROM cameras WHERE camid = '" + id + "'").value(0);
    // With no matching row, value(0) yields an empty list, and the camera comes back with an empty
    // account and port 0.
    if (row.size() != 3) {
        return {id, {}, 0};
    }
    return {id, {row[0].toStdString(), row[1].toStdString()}, row[2].toInt()};
}

Account adminAccount(const testsupport::DemoService& service) {
    const QSettings settings(service.settingsFile(), QSettings::IniFormat);
    return {settings.value("SYSTEM/CAMADMINUSER").toString().toStdString(),
            settings.value("SYSTEM/CAMADMINPASS").toString().toStdString()};
}

std::map<std::string, std::string> cameraState(const DemoCamera& camera) {
    std::map<std::string, std::string> state;
    // The state body has one entry per line, either "key=value" or "feed WxH Q viewers=N
    // producing=0|1 frames=N".
    const std::string text = get(camera.baseUrl(), "/_test/state").body;
    size_t start = 0;
    while (start < text.size()) {
        const size_t end = text.find('\n', start);
        const std::string line = text.substr(start, end - start);
        const size_t split =
            line.starts_with("feed ") ? line.find(' ', line.find(' ', 5) + 1) : line.find('=');
        // A line with no split point, such as an empty last line, adds no entry.
        if (split != std::string::npos) {
            state[line.substr(0, split)] = line.substr(split + 1);
        }
        // When there is no further newline, the last line has been read and the loop ends.
        start = end == std::string::npos ? text.size() : end + 1;
    }
    return state;
}

bool command(const DemoCamera& camera, const std::vector<std::string>& directions) {
    for (const std::string& direction : directions) {
        // The directions are sent one by one and stop at the first one not answered with 200, so
        // the later ones are never sent. An unanswered request counts as a failure because its
        // status is 0.
        if (get(camera.baseUrl(), "/nphControlCamera?Direction=" + direction, camera.account)
                .status != 200) {
            return false;
        }
    }
    return true;
}

void resetCamera(const DemoCamera& camera) {
    // Whether each step succeeded is not checked.
    command(camera, {"HomePosition", "FocusAuto", "DefaultBrightness"});
}

namespace {

// Splits the multipart body into frames as it arrives.
class FrameParser {
public:
    FrameParser(std::vector<StreamFrame>& frames, const FrameWatcher& watcher)
        : frames_(frames), watcher_(watcher) {}

    void add(const char* data, size_t size) {
        buffer_.append(data, size);
        while (true) {
            // A part's head ends at the first blank line. Until one has fully arrived, nothing can
            // be parsed, and the bytes wait in buffer_ for the next chunk.
            const size_t headEnd = buffer_.find("\r\n\r\n");
            if (headEnd == std::string::npos) {
                return;
            }
            const std::string head = buffer_.substr(0, headEnd);
            // A head with no Content-Length is read as length 0 through header's "0" default.
            const size_t length = std::stoul(header(head, "Content-Length"));
            // A whole part is the head, the 4-byte blank line, the body and its 2-byte trailing
            // CRLF. A 60-byte head with a 1000-byte body therefore waits for 1066 buffered bytes.
            if (buffer_.size() < headEnd + 4 + length + 2) {
                return;
            }
            frames_.push_back({std::stoull(header(head, "X-Frame-Number")),
                               std::stoll(header(head, "X-Frame-Time")),
                               std::chrono::steady_clock::now(),
                               buffer_.substr(headEnd + 4, length)});
            // Removing the whole part, trailing CRLF included, leaves the buffer at the next
            // part's head so the loop can take several frames from one chunk.
            buffer_.erase(0, headEnd + 4 + length + 2);
            if (watcher_) {
                watcher_(frames_.back(), frames_.size());
            }
        }
    }

private:
    // Returns "0" when the header is missing, so the stoul and stoll calls above get a number.
    static std::string header(const std::string& head, const std::string& name) {
        const size_t at = head.find(name + ": ");
        if (at == std::string::npos) {
            return "0";
        }
        const size_t start = at + name.size() + 2;
        return head.substr(start, head.find("\r\n", start) - start);
    }

    std::vector<StreamFrame>& frames_;
    // Only a reference is kept, so the watcher passed to readFrames must outlive the parser, which
    // it does within that call.
    const FrameWatcher& watcher_;
    std::string buffer_;
};

} // namespace

std::vector<StreamFrame> readFrames(const DemoCamera& camera, const std::string& target,
                                    size_t count, int silenceSeconds, const FrameWatcher& watcher) {
    std::vector<StreamFrame> frames;
    FrameParser parser(frames, watcher);
    httplib::Client client("127.0.0.1", camera.port);
    client.set_url_encode(false);
    client.set_connection_timeout(5);
    // The read time-out limits each wait for more bytes, not the whole stream, so a steady stream
    // can run longer than silenceSeconds.
    client.set_read_timeout(silenceSeconds);
    client.set_basic_auth(camera.account.user, camera.account.password);
    client.Get(target, [&](const char* data, size_t size) {
        parser.add(data, size);
        // Returning false cancels the download once count frames are in.
        return frames.size() < count;
    });
    // One chunk can complete several frames, so the list can overshoot count and is trimmed back.
    // Frames past count were still passed to the watcher.
    if (frames.size() > count) {
        frames.resize(count);
    }
    return frames;
}

QImage decodeJpeg(const std::string& jpeg) {
    // QImage returns a null image when the bytes do not decode as JPEG.
    return QImage::fromData(QByteArray::fromStdString(jpeg), "JPEG");
}

} // namespace demohttp
