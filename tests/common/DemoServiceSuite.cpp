/*
 * Keeps one demo service for the whole suite in a static pointer: the first SetUp creates it,
 * TearDownTestSuite deletes it, and every SetUp readies that shared service for its test.
 */
#include "DemoServiceSuite.h"

#include "core/Settings.h"
#include "platform/base/Tls.h"

namespace testsupport {

DemoService* DemoServiceSuite::demo = nullptr;

bool DemoServiceSuite::overHttps() {
    return qEnvironmentVariable("KANSHIRO_DEMO_TLS") == QLatin1String("1");
}

void DemoServiceSuite::TearDownTestSuite() {
    delete demo;
    demo = nullptr;
}

void DemoServiceSuite::SetUp() {
    if (!demo) {
        demo = new DemoService(overHttps() ? QStringList{"--no-ftp", "--tls"}
                                           : QStringList{"--no-ftp"});
    }
    // A service that did not come up is kept, so each later test of the suite fails here as well.
    ASSERT_TRUE(demo->isReady());
    if (overHttps()) {
        // What the start-up does with the authority file the service's settings name.
        const auto error = tls::trustAuthorityFile(demo->authorityFile());
        ASSERT_FALSE(error) << error->description.toStdString();
    }
    demo->clearFaults();
    demo->clearRequests();
    gServerHome = demo->baseUrl();
    gAppName = QStringLiteral("Kanshiro");
}

} // namespace testsupport
