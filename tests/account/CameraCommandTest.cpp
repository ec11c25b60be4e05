/*
 * Tests SendCameraCommand against the demo service. A refused right sends nothing, an allowed
 * right sends one request, and a refused connection still returns true after one reported box,
 * with gBusy cleared.
 */
#include "account/CameraCommand.h"
#include "DemoServiceSuite.h"
#include "account/SessionModel.h"
#include "core/RequestChannel.h"
#include "platform/base/Dialogs.h"
#include "platform/base/HttpTransfer.h"

#include <gtest/gtest.h>

namespace {

class CameraCommandTest : public testsupport::DemoServiceSuite {
protected:
    QString probeUrl() const { return demo->baseUrl() + QStringLiteral("main/probe.php?A=1"); }

    HttpTransfer inet;
    dialogs::Script script;
};

TEST_F(CameraCommandTest, CameraCommandsNeedTheRights) {
    // With gKengen at 3 the command is refused before any request reaches the demo service.
    gKengen = 3;
    EXPECT_FALSE(SendCameraCommand(inet, probeUrl()));
    EXPECT_TRUE(demo->requests().isEmpty());

    // At 0 exactly one request arrives, with no message box.
    gKengen = 0;
    EXPECT_TRUE(SendCameraCommand(inet, probeUrl()));
    ASSERT_EQ(demo->requests().size(), 1);
    EXPECT_EQ(demo->requests()[0].path, "/main/probe.php");
    EXPECT_TRUE(script.boxes.isEmpty());

    // A failed transfer is reported and still counts as sent.
    EXPECT_TRUE(SendCameraCommand(inet, testsupport::refusedBaseUrl() + "main/probe.php?A=1"));
    EXPECT_EQ(script.boxes.size(), 1);
    // gBusy must be clear again after the failed transfer.
    EXPECT_FALSE(gBusy);
}

} // namespace
