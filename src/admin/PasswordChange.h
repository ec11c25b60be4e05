#pragma once

#include <QString>

class HttpTransfer;

// What the user typed on the password-change screen; the company ID without the system-kind
// code.
struct PasswordChangeEntry {
    QString cid, userId, current, new1, new2;
};

// The first failing input check of the password change, or an empty text when all pass.
QString PasswordChangeProblem(const PasswordChangeEntry& entry);

// The password change without the screen: the input checks, then the request for gSysId + the
// company ID. Every outcome is shown: the failed check, "パスワードを変更しました。", or the
// server's reason followed by "パスワードの変更に失敗しました。". True when changed.
bool ChangePassword(HttpTransfer& inet, const PasswordChangeEntry& entry);
