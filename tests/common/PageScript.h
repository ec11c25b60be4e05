#pragma once

#include <QString>
#include <QVariant>

class QWebEnginePage;

namespace testsupport {

// Runs a script in the page and waits, at most ten seconds, for its result; an invalid value when
// none came.
QVariant evaluate(QWebEnginePage& page, const QString& script);

} // namespace testsupport
