#pragma once

#include "account/NodeValues.h"
#include "core/RequestChannel.h"
#include "platform/base/Dialogs.h"

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <gtest/gtest.h>
#include <ostream>
#include <string>

// Readable texts in failure messages.
inline void PrintTo(const QString& text, std::ostream* out) {
    *out << '"' << text.toStdString() << '"';
}

namespace accounttest {

// The title every message box of the tests carries.
inline const QString kAppName = QStringLiteral("Kanshiro");

// Shows each fault a reader finds, as the login load shows the first ones.
inline const servicedoc::Reporter kShowFaults = [](const ErrorInfo& error) { ReportError(error); };

// The bytes of a fixture document under tests/account/data.
QByteArray fixture(const QString& name);

// Expects exactly one reported error per element name, in order: a critical box titled
// kAppName whose text is "エラー発生" + CR LF + number and description naming that element.
void expectReadErrors(const dialogs::Script& script, const QStringList& elements);

// Names each case of a table after its fixture file ("login_no_company.xml": loginnocompany).
struct FileCaseName {
    template <typename Case>
    std::string operator()(const ::testing::TestParamInfo<Case>& info) const {
        std::string name = info.param.file;
        name = name.substr(0, name.find('.'));
        std::erase(name, '_');
        return name;
    }
};

} // namespace accounttest
