#pragma once

#include "DemoService.h"

#include <gtest/gtest.h>

namespace testsupport {

// Base of the test suites that talk to the demo service: one service (without FTP) for the
// suite, started by its first test so that a failure to start fails that test instead of
// skipping the suite. Each test starts with no faults, an empty request record, the service as
// the web server (gServerHome) and "Kanshiro" as the application name. With the environment
// variable KANSHIRO_DEMO_TLS=1 the service speaks https, and its test authority is trusted.
class DemoServiceSuite : public ::testing::Test {
protected:
    static bool overHttps();
    static void TearDownTestSuite();
    void SetUp() override;

    static DemoService* demo;
};

} // namespace testsupport
