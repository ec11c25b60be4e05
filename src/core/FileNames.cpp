/*
 * std::none_of rejects a name at its first slash, backslash or control character: "a/b" fails,
 * "a.b" passes.
 */
#include "FileNames.h"

#include <algorithm>

bool IsPlainFileName(const QString& name) {
    if (name.isEmpty() || name == u'.' || name == QLatin1String("..")) {
        return false;
    }
    return std::none_of(name.begin(), name.end(), [](QChar c) {
        return c == u'/' || c == u'\\' || c.category() == QChar::Other_Control;
    });
}
