#include "VersionCheck.h"

#include "platform/base/ProgramServices.h"

#include <algorithm>
#include <optional>

namespace {

// The digits of a "V" + decimal digits text without their leading zeros (any length: they are
// compared as numbers by length first, then digit by digit).
std::optional<QString> versionNumber(const QString& text) {
    if (text.size() < 2 || text.front() != u'V') {
        return std::nullopt;
    }
    const QString digits = text.mid(1);
    if (!std::all_of(digits.begin(), digits.end(),
                     [](QChar c) { return c >= u'0' && c <= u'9'; })) {
        return std::nullopt;
    }
    qsizetype zeros = 0;
    while (zeros < digits.size() && digits[zeros] == u'0') {
        ++zeros;
    }
    return digits.mid(zeros);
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
    const auto published = versionNumber(fetched.trimmed());
    const auto running = versionNumber(local);
    if (!published || !running) {
        return false;
    }
    if (published->size() != running->size()) {
        return published->size() > running->size();
    }
    return *published > *running;
}
