#include "platform/base/Waits.h"

#include <QCoreApplication>
#include <QEvent>
#include <QPointer>
#include <gtest/gtest.h>

namespace {

// What the event loop does once control is back in it.
void backInTheEventLoop() {
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

// An object retired inside nested waits stays until the outermost one has ended, then goes as
// soon as control is back in the event loop.
TEST(Waits, ARetiredObjectLivesUntilTheOutermostWaitEnds) {
    QPointer<QObject> object = new QObject;
    {
        const waits::Scope outer;
        {
            const waits::Scope inner;
            EXPECT_TRUE(waits::running());
            waits::retire(object);
            backInTheEventLoop();
            EXPECT_TRUE(object);
        }
        backInTheEventLoop();
        EXPECT_TRUE(object) << "the outer wait may still reach it";
    }
    EXPECT_FALSE(waits::running());
    EXPECT_TRUE(object) << "not inside the handler that ran the waits";
    backInTheEventLoop();
    EXPECT_FALSE(object);
}

// Retired with no wait running, an object goes when control is back in the event loop, and an
// object deleted meanwhile by its owner is passed over.
TEST(Waits, RetiredObjectsGoOnceEvenWhenTheirOwnerTookThemAlong) {
    QPointer<QObject> alone = new QObject;
    waits::retire(alone);
    EXPECT_TRUE(alone);
    backInTheEventLoop();
    EXPECT_FALSE(alone);

    auto* owner = new QObject;
    QPointer<QObject> child = new QObject(owner);
    {
        const waits::Scope waiting;
        waits::retire(child);
        delete owner;
    }
    backInTheEventLoop();
    EXPECT_FALSE(child);
}

} // namespace
