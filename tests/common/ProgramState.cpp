/*
 * Puts the core's program-wide globals back so that each test starts alike, and installs a message
 * presenter that records a test failure for every box or picker nobody scripted. Resets that
 * higher layers register are kept in a static list and run last, in the order they were added.
 */
#include "ProgramState.h"

#include "account/SessionModel.h"
#include "core/RequestChannel.h"
#include "core/Settings.h"
#include "core/ViewState.h"
#include "platform/base/Clock.h"
#include "platform/base/Dialogs.h"
#include "platform/base/HttpTransfer.h"
#include "platform/base/ProgramServices.h"

#include <QList>
#include <gtest/gtest.h>

namespace testsupport {

namespace {

// A box, picker or browser window nobody scripted would wait for a person: the test fails at
// once instead, naming what would have been shown.
class FailingPresenter : public dialogs::Presenter {
public:
    dialogs::Answer msgBox(const dialogs::Box& box) override {
        ADD_FAILURE() << "unscripted message box \"" << box.title.toStdString()
                      << "\": " << box.text.toStdString();
        // The default answer is still returned, so the code under test can go on after the failure
        // has been recorded.
        return dialogs::defaultAnswer(box.buttons);
    }
    QString pickFolder(const QString& prompt, const QString&) override {
        ADD_FAILURE() << "unscripted folder picker: " << prompt.toStdString();
        return {};
    }
    QString pickSaveFile(const QString& title, const QString&, const QString&) override {
        ADD_FAILURE() << "unscripted save picker: " << title.toStdString();
        return {};
    }
    void openInNewBrowserWindow(const QUrl& url) override {
        ADD_FAILURE() << "unscripted browser window: " << url.toString().toStdString();
    }
};

QList<std::function<void()>>& extraResets() {
    // A function-local static is built on first use, so the list exists before any caller appends
    // to it, whatever order static objects are initialised in.
    static QList<std::function<void()>> resets;
    return resets;
}

void resetSettings() {
    for (QString* value :
         {&gServerHome, &gServer, &gRecHome, &gSysId, &gAppDown, &gAppName, &gLRecDir, &gFtpUser,
          &gFtpPassword, &gCamAdminUser, &gCamAdminPassword, &gCid, &gUserId, &gPassword}) {
        value->clear();
    }
}

void resetViewState() {
    ResetViewState();
    gViewMode = 0;
    gScreenSwitching = false;
    gAutoSwitch = false;
    gCurRecCam = 0;
}

} // namespace

void resetProgramState() {
    // There is one presenter for the whole process. Because it is static, it outlives every test
    // that may still reach it.
    static FailingPresenter presenter;
    dialogs::setPresenter(&presenter);
    gBusy = false;
    resetSettings();
    resetViewState();
    ClearAccountModel();
    HttpTransfer::setTimeouts(HttpTransfer::kDefaultConnectTimeoutMs,
                              HttpTransfer::kDefaultStallTimeoutMs,
                              HttpTransfer::kDefaultDeadlineMs);
    // Passing empty values drops whatever a previous test installed through these two setters.
    program::setEndHook({});
    program::setNow({});
    for (const auto& reset : extraResets()) {
        reset();
    }
}

void addProgramStateReset(std::function<void()> reset) {
    extraResets().append(std::move(reset));
}

} // namespace testsupport
