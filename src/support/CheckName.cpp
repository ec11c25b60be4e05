#include "CheckName.h"

#include "core/Settings.h"
#include "platform/base/Dialogs.h"
#include "platform/base/TextCodec.h"

namespace {

// In the order they are tested: the half-width group, then the full-width and typographic one.
// ’ stands in the second group once: a second test of it could never refuse anything.
const QString kForbidden = QStringLiteral("<>:;'\\$\"") + QStringLiteral("：；’￥＄‘“”");

void refuse(const QString& reason) {
    dialogs::msgBox(reason, dialogs::Buttons::Ok, dialogs::Icon::Critical, gAppName);
}

} // namespace

bool CheckName(const QString& text, int maxBytes) {
    for (const QChar forbidden : kForbidden) {
        if (text.contains(forbidden)) {
            refuse(QStringLiteral("名称に") + forbidden + QStringLiteral("が含まれています。"));
            return false;
        }
    }
    if (2 * textcodec::trimSpaces(text).size() > maxBytes) {
        refuse(QStringLiteral("名称は") + QString::number(maxBytes / 2) +
               QStringLiteral("文字以内にしてください。"));
        return false;
    }
    return true;
}
