/*
 * Turns the recorder's single argument into a RecordingOrder, checking the fields in order and
 * returning at the first bad one with a reason to show. The first four fields are cut off at the
 * first four commas and everything after the fourth comma is the stream address, so a comma in its
 * account survives. The account comes from the address's user part when it has one, else from the
 * values passed in, and is always stripped from the stored address.
 */
#include "RecordingOrder.h"

#include "platform/base/TextCodec.h"

#include <QStringList>
#include <algorithm>

namespace {

// The camera ID becomes part of a folder name: no separator, no control character, not a
// name of the folder itself or its parent.
bool plainNamePart(const QString& id) {
    if (id.isEmpty() || id == u"." || id == u"..") {
        return false;
    }
    return std::none_of(id.begin(), id.end(), [](QChar c) {
        return c == u'/' || c == u'\\' || c.category() == QChar::Other_Control;
    });
}

std::optional<int> wholeNumber(const QString& text) {
    bool ok = false;
    // Surrounding blanks are allowed (" 60 " reads as 60); text such as "1.5" fails and gives
    // nullopt.
    const int value = text.trimmed().toInt(&ok);
    return ok ? std::optional(value) : std::nullopt;
}

ParsedOrder refused(const QString& reason) {
    return {std::nullopt, reason};
}

} // namespace

ParsedOrder parseOrder(const QString& argument, const QString& user, const QString& password) {
    // The address comes last and is the only field that may hold a comma (in its account).
    QStringList fields;
    qsizetype from = 0;
    for (int i = 0; i < 4; ++i) {
        const qsizetype comma = argument.indexOf(u',', from);
        if (comma < 0) {
            return refused(QStringLiteral("expected folder,camera ID,minutes,pictures per "
                                          "second,stream address"));
        }
        fields << argument.mid(from, comma - from);
        from = comma + 1;
    }
    RecordingOrder order;
    order.folder = fields[0];
    // The folder is stored untrimmed; only an all-blank one is refused.
    if (order.folder.trimmed().isEmpty()) {
        return refused(QStringLiteral("no folder"));
    }
    // A round trip through Shift_JIS changes any character that encoding cannot hold, so
    // inequality means the name cannot be written.
    if (textcodec::fromShiftJis(textcodec::toShiftJis(order.folder)) != order.folder) {
        return refused(QStringLiteral("the folder's name cannot be written in Shift_JIS"));
    }
    order.cameraId = fields[1].trimmed();
    if (!plainNamePart(order.cameraId)) {
        return refused(QStringLiteral("the camera ID cannot be part of a folder name"));
    }
    const auto minutes = wholeNumber(fields[2]);
    if (!minutes || *minutes < 1 || *minutes > kMaxMinutes) {
        return refused(
            QStringLiteral("minutes must be a whole number from 1 to %1").arg(kMaxMinutes));
    }
    order.minutes = *minutes;
    const auto rate = wholeNumber(fields[3]);
    if (!rate || (*rate != 1 && *rate != 3)) {
        return refused(QStringLiteral("pictures per second must be 1 or 3"));
    }
    order.picturesPerSecond = *rate;
    // StrictMode makes malformed addresses invalid rather than silently repaired.
    const QUrl address(argument.mid(from).trimmed(), QUrl::StrictMode);
    if (!address.isValid() || (address.scheme() != u"http" && address.scheme() != u"https") ||
        address.host().isEmpty()) {
        return refused(QStringLiteral("the stream address is not an http address"));
    }
    // A user part in the address wins even when the environment also holds an account.
    if (!address.userName().isEmpty()) {
        order.user = address.userName(QUrl::FullyDecoded);
        order.password = address.password(QUrl::FullyDecoded);
    } else {
        order.user = user;
        order.password = password;
    }
    // The stored address carries no account, so nothing built from it can reveal one.
    order.stream = address.adjusted(QUrl::RemoveUserInfo);
    return {order, {}};
}
