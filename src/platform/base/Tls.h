#pragma once

#include "ErrorInfo.h"

#include <QList>
#include <QSslError>
#include <QString>
#include <QStringList>
#include <optional>

class QNetworkReply;

// How the program trusts the service's https certificates: the system's authorities, and an extra
// authority file the settings may name (an operator's private authority). A certificate that does
// not verify is refused, never accepted on the user's say; the refusal names the host and the
// reason in words a user reads.
namespace tls {

// Trusts the authorities of the PEM file besides the system's, for every request of the process
// from now on (QSslCertificate::verify() as well, which the engine's pages ask); an empty path
// trusts the system's only. An error, and the system's only, when the file holds no certificate.
std::optional<ErrorInfo> trustAuthorityFile(const QString& path);

// "サーバー「host」の証明書を確認できないため、接続しませんでした。" and the reasons of the errors.
QString refusal(const QString& host, const QList<QSslError>& errors);

// The same with the reasons in words, for a certificate the engine refused.
QString refusal(const QString& host, const QStringList& reasons);

// Remembers the certificate errors of reply, so that errorOf() can name them.
void watchCertificates(QNetworkReply* reply);
// The reply's failure as the program reports it: a refused certificate by its refusal(), any
// other by the network layer's code and text.
ErrorInfo errorOf(const QNetworkReply& reply);

} // namespace tls
