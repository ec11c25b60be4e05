#include "RequestChannel.h"

#include "Messages.h"
#include "platform/base/HttpTransfer.h"
#include "platform/base/TextCodec.h"

#include <QFile>
#include <QSaveFile>
#include <QScopedValueRollback>
#include <QVariant>

bool gBusy = false;

const QString kBusyMessage =
    QStringLiteral("ただいま通信中です。\r\nしばらくたってから再度処理ください。");

namespace {

// Runs one GET on the component; the reporter has been told of a transfer failure.
bool transfer(HttpTransfer& inet, const QString& url, qint64 maxBytes = kReplyLimit) {
    const bool received = FetchBytes(inet, url, maxBytes);
    if (!received) {
        ReportError(*inet.error());
    }
    return received;
}

QString bodyText(const HttpTransfer& inet) {
    return textcodec::fromShiftJis(inet.body());
}

bool applyReplyRule(const QString& reply) {
    const ReplyVerdict verdict = JudgeReply(reply);
    if (!verdict.success) {
        ShowMessage(verdict.message, dialogs::Icon::Critical, dialogs::Buttons::OkCancel);
    }
    return verdict.success;
}

} // namespace

bool RefuseWhileBusy() {
    if (!gBusy) {
        return false;
    }
    ShowMessage(kBusyMessage, dialogs::Icon::Information);
    return true;
}

ReplyVerdict JudgeReply(const QString& reply) {
    const QString trimmed = textcodec::trimSpaces(reply);
    // Any white space before the "NO" of a refusal counts as nothing, line breaks included.
    if (reply.contains(QLatin1String("OK")) && !reply.trimmed().startsWith(QLatin1String("NO"))) {
        return {true, {}};
    }
    const qsizetype no = trimmed.indexOf(QLatin1String("NO"));
    return {false, no >= 0 ? trimmed.mid(no + 2) : trimmed.mid(1)};
}

bool FetchBytes(HttpTransfer& inet, const QString& url, qint64 maxBytes) {
    // gBusy gets back the value it had: a request made inside another command's busy time (the
    // audio query during a camera change) leaves the flag set for the rest of that command.
    const QScopedValueRollback busy(gBusy, true);
    return inet.get(url, maxBytes); // refused while another transfer runs on inet
}

bool SendRequest(HttpTransfer& inet, const QString& url) {
    QString reply;
    if (transfer(inet, url)) {
        reply = bodyText(inet);
    }
    return applyReplyRule(reply);
}

bool SendRequestReply(HttpTransfer& inet, const QString& url, QString& reply) {
    QString received;
    if (transfer(inet, url)) {
        received = bodyText(inet);
        reply = received;
    }
    return applyReplyRule(received);
}

QString FetchText(HttpTransfer& inet, const QString& url, qint64 maxBytes) {
    return transfer(inet, url, maxBytes) ? bodyText(inet) : QString();
}

bool FetchReply(HttpTransfer& inet, const QString& url, QString& reply) {
    reply = FetchText(inet, url);
    return true;
}

bool DownloadJpeg(HttpTransfer& inet, const QString& url, const QString& path) {
    QFile::remove(path);
    if (!FetchBytes(inet, url, kPictureLimit)) {
        return false;
    }
    const QByteArray& bytes = inet.body();
    if (bytes.isEmpty() || static_cast<unsigned char>(bytes.front()) != 0xFF) {
        return false;
    }
    QSaveFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size() && file.commit();
}

void ReportFormError(const QObject* form, const ErrorInfo& error) {
    ShowMessage(form->property("windowTitle").toString() + u':' + errorText(error),
                dialogs::Icon::Critical);
}

void ReportError(const ErrorInfo& error) {
    ShowMessage(errorText(error), dialogs::Icon::Critical);
}

QString EncodeUri(const QString& text) {
    return QString::fromLatin1(text.toUtf8().toPercentEncoding("!~*'()"));
}
