#pragma once

#include "platform/base/ErrorInfo.h"

#include <QString>
#include <QtGlobal>

class HttpTransfer;
class QObject;

// Every request to the service goes through these procedures: one GET, a wait that keeps the
// user interface running, and the reply convention of the procedure.

// True while a request procedure waits for its reply.
extern bool gBusy;

// "ただいま通信中です。" + CR LF + "しばらくたってから再度処理ください。"
extern const QString kBusyMessage;
// The busy rule: when a request runs, shows the busy message and returns true.
bool RefuseWhileBusy();

// Outcome of the reply rule for one reply text.
struct ReplyVerdict {
    bool success;
    QString message; // what a refusal shows
};
// Success when the reply contains "OK", unless it begins with "NO" after white space (a refusal
// whose reason happens to contain "OK"). A refusal shows the text after the first "NO", or
// the trimmed text from its second character on when there is no "NO".
ReplyVerdict JudgeReply(const QString& reply);

// What each kind of fetch accepts at most, in bytes; a longer body fails the transfer, reported
// as any transfer failure is.
inline constexpr qint64 kVersionFileLimit = 256;           // the published version text
inline constexpr qint64 kReplyLimit = 16 * 1024;           // script and camera replies
inline constexpr qint64 kPictureLimit = 8 * 1024 * 1024;   // pictures
inline constexpr qint64 kDocumentLimit = 64 * 1024 * 1024; // data documents (50 MB seen)

// The reply rule; a refusal is shown (critical, OK/Cancel) and gives false.
bool SendRequest(HttpTransfer& inet, const QString& url);
// As SendRequest; the raw reply is handed back unless the transfer failed.
bool SendRequestReply(HttpTransfer& inet, const QString& url, QString& reply);
// The raw body; empty after a reported transfer error (a body over maxBytes is one).
QString FetchText(HttpTransfer& inet, const QString& url, qint64 maxBytes = kReplyLimit);
// The raw body in reply; always true (a transfer error is reported and reply is emptied).
bool FetchReply(HttpTransfer& inet, const QString& url, QString& reply);
// One GET of a body of at most maxBytes, with gBusy set meanwhile; the body is inet.body().
// False, with nothing shown, when the transfer failed (inet.error() tells why).
bool FetchBytes(HttpTransfer& inet, const QString& url, qint64 maxBytes);
// Saves the body at path when it starts with byte 0xFF; any old file there is removed first.
bool DownloadJpeg(HttpTransfer& inet, const QString& url, const QString& path);

// The error reporters of every error trap (critical icon, title gAppName). The form's error
// names the form by its caption (its windowTitle).
void ReportFormError(const QObject* form, const ErrorInfo& error);
void ReportError(const ErrorInfo& error);

// A query value percent-encoded as a URI component (UTF-8; letters, digits and - _ . ! ~ * ' ( )
// unchanged), so that "&", "=", "#", "+" and spaces stay inside the value.
QString EncodeUri(const QString& text);
