/*
 * Checks a typed password change and sends it. PasswordChangeProblem returns the message of the
 * first failing check. ChangePassword shows that message and stops, or else builds the service
 * address with the full company ID and shows how the request ended.
 */
#include "PasswordChange.h"

#include "core/Messages.h"
#include "core/RequestChannel.h"
#include "core/ServiceAddresses.h"
#include "core/Settings.h"

#include <utility>

QString PasswordChangeProblem(const PasswordChangeEntry& entry) {
    // Checked in this order; only the empty string counts as empty.
    const std::pair<bool, const char*> checks[] = {
        {entry.cid.isEmpty(), "会社ＩＤが入力されていません。"},
        {entry.userId.isEmpty(), "ユーザＩＤが入力されていません。"},
        {entry.current.isEmpty(), "現在のパスワードが入力されていません。"},
        {entry.new1.isEmpty(), "新パスワードが入力されていません。"},
        {entry.new2.isEmpty(), "新パスワード(確認)が入力されていません。"},
        {entry.new1 != entry.new2, "新パスワードとその確認入力が一致しません。"},
        {entry.current == entry.new1, "新パスワードと旧パスワードが同一です。"},
    };
    for (const auto& [failed, message] : checks) {
        if (failed) {
            return QString::fromUtf8(message);
        }
    }
    return {};
}

bool ChangePassword(HttpTransfer& inet, const PasswordChangeEntry& entry) {
    const QString problem = PasswordChangeProblem(entry);
    if (!problem.isEmpty()) {
        ShowMessage(problem, dialogs::Icon::Critical);
        return false;
    }
    // gSysId goes back in front of the typed company ID, because the dialog shows the ID without
    // it.
    const QString url = service::passwordChangeUrl({.cid = gSysId + entry.cid,
                                                    .userId = entry.userId,
                                                    .password = entry.current,
                                                    .newPassword1 = entry.new1,
                                                    .newPassword2 = entry.new2});
    if (!SendRequest(inet, url)) {
        ShowMessage(QStringLiteral("パスワードの変更に失敗しました。"), dialogs::Icon::Critical);
        return false;
    }
    ShowMessage(QStringLiteral("パスワードを変更しました。"), dialogs::Icon::Information);
    return true;
}
