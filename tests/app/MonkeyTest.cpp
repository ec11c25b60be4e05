// Thousands of random clicks, keys and typed texts over every screen reachable from the live
// screen, many of them while a request, a page fill or a screen change waits, against a demo
// service with slow replies and a stalled camera. The seed is printed; KANSHIRO_MONKEY_SEED
// replays a run.
#include "DemoServiceSuite.h"
#include "ProgramFolder.h"
#include "ScreenDriver.h"
#include "SessionLogin.h"
#include "admin/Registration.h"
#include "camsetup/Registration.h"
#include "core/RequestChannel.h"
#include "core/Settings.h"
#include "core/ViewState.h"
#include "live/Registration.h"
#include "platform/base/Dialogs.h"
#include "platform/base/HttpTransfer.h"
#include "platform/base/ProgramServices.h"
#include "platform/base/Waits.h"
#include "platform/gui/Widgets.h"
#include "schedules/Registration.h"
#include "screenkit/Screens.h"
#include "session/LoginFlow.h"
#include "snapshot/Registration.h"

#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QLineEdit>
#include <QTableWidget>
#include <QTest>
#include <QTimer>
#include <QTreeWidget>
#include <gtest/gtest.h>
#include <iostream>
#include <random>

namespace {

constexpr int kActions = 3000;
// The run stops early past this, so that it stays short also in the sanitizer build.
constexpr qint64 kBudgetMs = 90000;

// The screens of which exactly one stands at any time (the rest open beside one or over one).
const QStringList kMainScreens = {"frmLive",   "frmLive4",    "frmLive9",   "frmLive16",
                                  "frmCamSel", "frmCamNmUpd", "frmRECResv", "frmRECLook",
                                  "frmRECrev", "frmRECdata",  "frmSRECrev", "frmSRECdata",
                                  "frmUser",   "frmUserEach"};

// Commands the monkey leaves alone: the logout would end the program.
bool excluded(const QWidget* control) {
    return control->objectName() == QLatin1String("imgEnd");
}

unsigned seedOfRun() {
    const QByteArray given = qgetenv("KANSHIRO_MONKEY_SEED");
    return given.isEmpty() ? 20261213u : given.toUInt();
}

class Monkey {
public:
    explicit Monkey(unsigned seed) : m_random(seed) {}

    // One random action on a screen that is shown; returns false when no screen is.
    bool act() {
        QWidget* window = targetWindow();
        if (!window) {
            return false;
        }
        const QList<QWidget*> controls = controlsOf(window);
        ++m_depth;
        ++m_count;
        if (controls.isEmpty() || chance(10)) {
            pressKey(window);
        } else {
            use(controls[pick(controls.size())]);
        }
        --m_depth;
        return true;
    }

    // Acts now and then from inside the program's waits, one level deep; a modal screen is
    // always served, since only an action inside it can close it. The action runs from a timer
    // of its own: the ticking one is not fired again while its handler runs, and the action may
    // wait for long.
    void actInsideWaits(QObject* context) {
        // A menu that pops up (the calendar's month button) waits for a choice of its own.
        if (QWidget* popup = QApplication::activePopupWidget()) {
            popup->close();
        }
        if (!waits::running() || m_scheduled) {
            return;
        }
        if (modalScreen() || (m_depth < 2 && chance(30))) {
            m_scheduled = true;
            QTimer::singleShot(0, context, [this] {
                m_scheduled = false;
                act();
            });
        }
    }

    int count() const { return m_count; }
    const QStringList& trail() const { return m_trail; }

private:
    bool chance(int percent) { return pick(100) < percent; }
    int pick(qsizetype n) { return static_cast<int>(m_random() % static_cast<unsigned>(n)); }

    // A modal screen that is open (the snapshot): the only one that takes input.
    static QWidget* modalScreen() {
        for (QWidget* window : QApplication::topLevelWidgets()) {
            if (window->isVisible() && window->isModal()) {
                return window;
            }
        }
        return nullptr;
    }

    QWidget* targetWindow() {
        if (QWidget* modal = modalScreen()) {
            return modal;
        }
        QList<QWidget*> shown;
        for (QWidget* window : QApplication::topLevelWidgets()) {
            if (window->isVisible() && window->objectName().startsWith(QLatin1String("frm"))) {
                shown.append(window);
            }
        }
        return shown.isEmpty() ? nullptr : shown[pick(shown.size())];
    }

    static QList<QWidget*> controlsOf(QWidget* window) {
        QList<QWidget*> found;
        for (QWidget* child : window->findChildren<QWidget*>()) {
            const bool kind = qobject_cast<widgets::ClickableLabel*>(child) ||
                              qobject_cast<QAbstractButton*>(child) ||
                              qobject_cast<QComboBox*>(child) || qobject_cast<QLineEdit*>(child) ||
                              qobject_cast<QAbstractItemView*>(child);
            if (kind && child->isVisible() && child->isEnabled() && !excluded(child) &&
                child->window() == window) {
                found.append(child);
            }
        }
        return found;
    }

    void note(const QWidget* target, const QString& what) {
        m_trail.append(target->window()->objectName() + u'/' + target->objectName() + u' ' + what);
        if (m_trail.size() > 40) {
            m_trail.removeFirst();
        }
    }

    void use(QWidget* control) {
        if (auto* combo = qobject_cast<QComboBox*>(control)) {
            if (combo->count() > 0) {
                const int index = pick(combo->count());
                note(control, QStringLiteral("choose %1").arg(index));
                combo->setCurrentIndex(index);
            }
        } else if (auto* field = qobject_cast<QLineEdit*>(control)) {
            static const QStringList texts = {"",    "1",          "5",    "100001", "0000",
                                              "abc", "2026/12/20", "名前", "a&b=c",  "99999999"};
            const QString text = texts[pick(texts.size())];
            note(control, QStringLiteral("type %1").arg(text));
            field->setFocus();
            field->selectAll();
            field->del();
            if (text.toLatin1() == text.toUtf8()) {
                QTest::keyClicks(field, text); // keys, so key handlers run as they would
            } else {
                field->insert(text); // what an input method commits
            }
        } else if (auto* view = qobject_cast<QAbstractItemView*>(control)) {
            clickItem(view);
        } else {
            note(control, QStringLiteral("click"));
            QTest::mouseClick(control, Qt::LeftButton);
        }
    }

    void clickItem(QAbstractItemView* view) {
        const QAbstractItemModel* model = view->model();
        if (!model || model->rowCount() == 0) {
            return;
        }
        const QModelIndex index =
            model->index(pick(model->rowCount()), pick(std::max(1, model->columnCount())));
        note(view, QStringLiteral("item %1,%2").arg(index.row()).arg(index.column()));
        QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, view->visualRect(index).center());
    }

    void pressKey(QWidget* window) {
        static const QKeyCombination keys[] = {Qt::Key_Up,
                                               Qt::Key_Down,
                                               Qt::Key_Left,
                                               Qt::Key_Right,
                                               Qt::Key_PageUp,
                                               Qt::Key_PageDown,
                                               Qt::Key_Home,
                                               Qt::Key_Escape,
                                               Qt::Key_Return,
                                               Qt::Key_Tab,
                                               Qt::Key_Space,
                                               QKeyCombination(Qt::ControlModifier, Qt::Key_1),
                                               QKeyCombination(Qt::ControlModifier, Qt::Key_3)};
        const QKeyCombination key = keys[pick(std::size(keys))];
        note(window, QStringLiteral("key %1").arg(key.toCombined()));
        QWidget* target =
            QApplication::focusWidget() && QApplication::focusWidget()->window() == window
                ? QApplication::focusWidget()
                : window;
        QTest::keyClick(target, key.key(), key.keyboardModifiers());
    }

    std::mt19937 m_random;
    int m_depth = 0;
    bool m_scheduled = false;
    int m_count = 0;
    QStringList m_trail;
};

class MonkeyTest : public testsupport::DemoServiceSuite {
protected:
    void SetUp() override {
        DemoServiceSuite::SetUp();
        if (HasFatalFailure()) {
            return;
        }
        ASSERT_TRUE(testsupport::startSession(*demo, folder, QStringLiteral("100001"),
                                              QStringLiteral("1234")));
        QDir().mkpath(folder.filePath("xml")); // where the layout editor writes its file
        registerAdminScreens();
        registerLiveScreens();
        registerSnapshotScreens();
        registerCamSetupScreens();
        registerScheduleScreens();
        program::setEndHook([] { ADD_FAILURE() << "the program was ended"; });
    }

    void TearDown() override {
        testsupport::deleteWindows([](const QWidget*) { return true; });
    }

    // Slow replies where a wait invites clicks, and a camera that stalls after its first frames.
    void slowDown() {
        testsupport::DemoFault audio;
        audio.body = "Kind:1\r\nInputEnable:1\r\nOutputEnable:1\r\n";
        audio.delayMs = 250;
        demo->setFault(QStringLiteral("/camera/C001/Get"), audio);
        for (const char* script : {"/main/temprecscheupd.php", "/main/youbirecscheupd.php",
                                   "/main/preupdnew.php", "/main/snapget.php"}) {
            testsupport::DemoFault slow;
            slow.body = "OK";
            slow.delayMs = 200;
            demo->setFault(QString::fromLatin1(script), slow);
        }
        testsupport::DemoFault stall;
        stall.stallAfter = 2;
        demo->setFault(QStringLiteral("/camera/C005/nphMotionJpeg"), stall);
    }

    testsupport::ProgramFolder folder;
    dialogs::Script script;
};

TEST_F(MonkeyTest, RandomClicksDuringWaitsLeaveOneScreenAndNoFlagSet) {
    slowDown();
    const unsigned seed = seedOfRun();
    std::cout << "monkey seed " << seed << std::endl;
    ASSERT_NE(screens::switchTo(screens::name::frmLive, nullptr), nullptr);

    Monkey monkey(seed);
    QTimer inside;
    QObject::connect(&inside, &QTimer::timeout, &inside, [&] { monkey.actInsideWaits(&inside); });
    inside.start(5);
    QElapsedTimer clock;
    clock.start();
    while (monkey.count() < kActions && clock.elapsed() < kBudgetMs) {
        if (!monkey.act()) {
            ADD_FAILURE() << "no screen is shown";
            break;
        }
        // Back in the event loop: what a screen change retired goes now.
        QCoreApplication::processEvents();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        script.boxes.clear();
        script.answers.clear();
    }
    inside.stop();
    std::cout << "monkey actions " << monkey.count() << " in " << clock.elapsed() << " ms"
              << std::endl;

    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_FALSE(waits::running());
    EXPECT_FALSE(gBusy);
    EXPECT_FALSE(gScreenSwitching);
    QStringList standing;
    for (QWidget* window : QApplication::topLevelWidgets()) {
        if (window->isVisible() && kMainScreens.contains(window->objectName())) {
            standing.append(window->objectName());
        }
    }
    EXPECT_EQ(standing.size(), 1) << standing.join(u' ').toStdString() << "\nlast actions:\n"
                                  << monkey.trail().join(u'\n').toStdString();
}

} // namespace
