/*
 * Turns certificate failures of Qt network replies into messages for the user, and sets which
 * authorities the process trusts. When a reply's sslErrors signal fires, watchCertificates stores
 * a refusal text on the reply as a dynamic property. errorOf later reads that text back, so
 * watchCertificates must be connected before the reply reports its errors. trustAuthorityFile
 * rewrites the process-wide default SSL configuration, which later requests pick up.
 */
#include "Tls.h"

#include <QNetworkReply>
#include <QSslCertificate>
#include <QSslConfiguration>
#include <QStringList>

namespace tls {
namespace {

// The property of a reply that keeps its certificate errors for errorOf().
constexpr char kRefusalProperty[] = "kanshiroCertificateRefusal";
// The error number of a file of authorities that cannot be read.
constexpr int kAuthorityFileError = 53;

// Every issuer and trust problem shares one sentence; an unlisted error carries Qt's own error
// text.
QString reasonOf(const QSslError& error) {
    switch (error.error()) {
    case QSslError::UnableToGetIssuerCertificate:
    case QSslError::UnableToGetLocalIssuerCertificate:
    case QSslError::UnableToVerifyFirstCertificate:
    case QSslError::SelfSignedCertificate:
    case QSslError::SelfSignedCertificateInChain:
    case QSslError::CertificateUntrusted:
    case QSslError::InvalidCaCertificate:
        return QStringLiteral("証明書の発行元が信頼されていません");
    case QSslError::HostNameMismatch:
        return QStringLiteral("証明書がこのサーバーの名前のものではありません");
    case QSslError::CertificateExpired:
        return QStringLiteral("証明書の有効期限が切れています");
    case QSslError::CertificateNotYetValid:
        return QStringLiteral("証明書の有効期間がまだ始まっていません");
    case QSslError::CertificateRevoked:
        return QStringLiteral("証明書が失効しています");
    default:
        return QStringLiteral("証明書を検証できません（%1）").arg(error.errorString());
    }
}

} // namespace

std::optional<ErrorInfo> trustAuthorityFile(const QString& path) {
    // Until an extra authority is trusted the default configuration trusts the system's: nothing
    // to read at start-up then.
    static bool extraTrusted = false;
    // While no extra file has been trusted, an empty path leaves the default configuration
    // untouched; once one has been, an empty path rebuilds it from the system list alone.
    if (path.isEmpty() && !extraTrusted) {
        return std::nullopt;
    }
    extraTrusted = !path.isEmpty();
    QList<QSslCertificate> authorities = QSslConfiguration::systemCaCertificates();
    std::optional<ErrorInfo> error;
    if (!path.isEmpty()) {
        const QList<QSslCertificate> extra = QSslCertificate::fromPath(path, QSsl::Pem);
        // A file without a readable PEM certificate still reinstalls the configuration, with the
        // system authorities only, and returns the error.
        if (extra.isEmpty()) {
            error =
                ErrorInfo{kAuthorityFileError,
                          QStringLiteral("証明書の発行元のファイルを読み込めません。: ") + path};
        }
        authorities += extra;
    }
    QSslConfiguration configuration = QSslConfiguration::defaultConfiguration();
    configuration.setCaCertificates(authorities);
    QSslConfiguration::setDefaultConfiguration(configuration);
    return error;
}

QString refusal(const QString& host, const QList<QSslError>& errors) {
    QStringList reasons;
    for (const QSslError& error : errors) {
        // Errors that map to the same sentence are told once, so a self-signed certificate also
        // reported as untrusted gives one reason.
        if (const QString reason = reasonOf(error); !reasons.contains(reason)) {
            reasons.append(reason);
        }
    }
    return refusal(host, reasons);
}

QString refusal(const QString& host, const QStringList& reasons) {
    // The reasons are joined with 。 and closed by one, so two reasons A and B end the message as
    // "A。B。".
    return QStringLiteral("サーバー「%1」の証明書を確認できないため、接続しませんでした。%2。")
        .arg(host, reasons.join(QStringLiteral("。")));
}

void watchCertificates(QNetworkReply* reply) {
    // The reply is the connection's context, so the handler is dropped together with the reply.
    QObject::connect(reply, &QNetworkReply::sslErrors, reply,
                     [reply](const QList<QSslError>& errors) {
                         reply->setProperty(kRefusalProperty, refusal(reply->url().host(), errors));
                     });
}

ErrorInfo errorOf(const QNetworkReply& reply) {
    const QVariant refused = reply.property(kRefusalProperty);
    // Even for a refused certificate, the code stays the network layer's; only the text is
    // replaced.
    return {reply.error(), refused.isValid() ? refused.toString() : reply.errorString()};
}

} // namespace tls
