// The time from the recorder's LRECST "0" to the client's screens released: the timer window
// watches the program folder, and the single view's local-recording controls act again. Each
// round opens the window over a stand-in of the single view with the controls by their names,
// writes "0" as the recorder does (under the folder's lock, through a rename) and waits for the
// release. The median and the longest of the rounds end the output.
#include "BenchSupport.h"
#include "core/Settings.h"
#include "localrec/LocalRecState.h"
#include "localrec/frmLrecTimer.h"
#include "lrec/Handshake.h"
#include "platform/base/Dialogs.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <algorithm>
#include <cstdio>
#include <vector>

namespace {

constexpr int kRounds = 21;

// A window named as the single view, with the controls a release acts on.
QWidget* standInSingleView() {
    auto* view = new QWidget;
    view->setObjectName(QStringLiteral("frmLive"));
    for (const char* name :
         {"cmdLocRec", "cmdLRecDel", "cmdLRecLook", "cmdRef", "imgEnd", "cmdLrecStop"}) {
        auto* control = new QPushButton(view);
        control->setObjectName(QString::fromLatin1(name));
        control->setEnabled(false);
    }
    view->show();
    return view;
}

} // namespace

int main(int argc, char** argv) {
    preferOffscreen();
    QTemporaryDir programDir;
    qputenv("KANSHIRO_PROGRAM_DIR", programDir.path().toUtf8());
    QApplication app(argc, argv);
    dialogs::Script noBoxes; // a box would be a fault: it is counted below
    QWidget* view = standInSingleView();
    auto* start = view->findChild<QPushButton*>(QStringLiteral("cmdLocRec"));
    std::vector<double> releases;
    for (int round = 0; round < kRounds; ++round) {
        handshake::writeState(programDir.path(), QStringLiteral("1"));
        gLocalRecState = 1;
        start->setEnabled(false);
        // The client itself stands for the recorder's process, which runs throughout.
        frmLrecTimer::open(view, {QCoreApplication::applicationPid(), programDir.path(),
                                  QStringLiteral("C001"), QDateTime::currentDateTime()});
        QTest::qWait(200); // the window settles before the recorder ends
        QElapsedTimer clock;
        clock.start();
        handshake::writeState(programDir.path(), QStringLiteral("0"));
        if (!QTest::qWaitFor([&] { return gLocalRecState == 0 && start->isEnabled(); }, 15000)) {
            std::fprintf(stderr, "round %d: the screens were not released\n", round);
            return 1;
        }
        releases.push_back(static_cast<double>(clock.nsecsElapsed()) / 1e6);
    }
    std::sort(releases.begin(), releases.end());
    std::printf("LRECST \"0\" to the screens released, %d rounds: median %.1f ms, max %.1f ms "
                "(goal: at most 1000 ms)\n",
                kRounds, releases[releases.size() / 2], releases.back());
    std::printf("message boxes: %lld\n", static_cast<long long>(noBoxes.boxes.size()));
    delete view;
    return noBoxes.boxes.isEmpty() ? 0 : 1;
}
