#include "VersionCheck.h"

#include "platform/base/ProgramServices.h"

#include <optional>

namespace {

std::optional<qulonglong> versionNumber(const QString& text) {
    if (!text.startsWith('V')) {
        return std::nullopt;
    }
    bool ok = false;
    const qulonglong number = text.mid(1).toULongLong(&ok);
    return ok ? std::optional(number) : std::nullopt;
}

} // namespace

QString LocalVersionText() {
    const auto v = program::version();
    return QStringLiteral("V%1%2%3").arg(v.major).arg(v.minor).arg(v.revision);
}

QString VersionLabelText() {
    const auto v = program::version();
    return QStringLiteral("Ver %1.%2.%3").arg(v.major).arg(v.minor).arg(v.revision);
}

bool IsNewerVersion(const QString& fetched, const QString& local) {
    const QString published = fetched.trimmed();
    const auto publishedNumber = versionNumber(published);
    const auto localNumber = versionNumber(local);
    if (publishedNumber && localNumber) {
        return *publishedNumber > *localNumber;
    }
    return published > local;
}
