#include "DemoHttp.h"

#include <QStringDecoder>
#include <QUrl>
#include <httplib.h>

namespace demohttp {

Reply get(const QString& baseUrl, const std::string& target, std::chrono::seconds timeout) {
    const QUrl base(baseUrl);
    httplib::Client client(base.host().toStdString(), base.port());
    client.set_url_encode(false);
    client.set_connection_timeout(std::min(timeout, std::chrono::seconds(5)));
    client.set_read_timeout(timeout);
    const auto result = client.Get(target);
    if (!result) {
        return {};
    }
    return {true, result->status, result->body, result->get_header_value("Content-Type")};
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
    return decoder.hasError() ? QString() : text;
}

} // namespace demohttp
