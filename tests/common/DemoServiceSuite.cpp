#include "DemoServiceSuite.h"

#include "core/Settings.h"

namespace testsupport {

DemoService* DemoServiceSuite::demo = nullptr;

void DemoServiceSuite::TearDownTestSuite() {
    delete demo;
    demo = nullptr;
}

void DemoServiceSuite::SetUp() {
    if (!demo) {
        demo = new DemoService({"--no-ftp"});
    }
    ASSERT_TRUE(demo->isReady());
    demo->clearFaults();
    demo->clearRequests();
    gServerHome = demo->baseUrl();
    gAppName = QStringLiteral("Kanshiro");
}

} // namespace testsupport
