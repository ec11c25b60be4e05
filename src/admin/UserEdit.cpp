/*
 * Checks a user's edited ID, password and name before the update goes out, and shows the first
 * failure in a critical box. IsDigits applies the ASCII-digit and length rules. ValidateUserEdit
 * runs the empty checks first, then the digit rules, and leaves the name to CheckName.
 */
#include "UserEdit.h"

#include "core/Messages.h"
#include "platform/base/TextCodec.h"
#include "support/CheckName.h"

#include <algorithm>

namespace {

constexpr int kUserIdDigits = 6;
constexpr int kPasswordDigits = 4;
// The display-name rule's limit for user names: 50 bytes, 25 characters.
constexpr int kUserNameBytes = 50;

// Shows the message and returns false, so each failing check ends in a single return.
bool refuse(const QString& message) {
    ShowMessage(message, dialogs::Icon::Critical);
    return false;
}

} // namespace

bool IsDigits(const QString& text, int length) {
    const bool digits = std::all_of(text.begin(), text.end(), [](QChar c) {
        return c >= QLatin1Char('0') && c <= QLatin1Char('9');
    });
    // For text "12345" with length 6, every character is a digit but the size differs, so the
    // result is false. A length of 0 skips the size check.
    return digits && (length == 0 || text.size() == length);
}

bool ValidateUserEdit(const QString& userId, const QString& password, const QString& name) {
    if (textcodec::trimSpaces(userId).isEmpty()) {
        return refuse(QStringLiteral("ユーザーＩＤが未入力です。"));
    }
    if (textcodec::trimSpaces(password).isEmpty()) {
        return refuse(QStringLiteral("パスワードが未入力です。"));
    }
    if (textcodec::trimSpaces(name).isEmpty()) {
        return refuse(QStringLiteral("ユーザー名が未入力です。"));
    }
    if (!IsDigits(userId, kUserIdDigits)) {
        return refuse(QStringLiteral("ユーザーＩＤは６桁の数字です。"));
    }
    if (!IsDigits(password, kPasswordDigits)) {
        return refuse(QStringLiteral("パスワードは４桁の数字です。"));
    }
    return CheckName(name, kUserNameBytes);
}
