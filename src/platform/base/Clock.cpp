/*
 * Holds a settable test time in a function-local static; now() returns it while it is valid, else
 * the real clock.
 */
#include "Clock.h"

namespace program {

namespace {

QDateTime& setTime() {
    static QDateTime time;
    return time;
}

} // namespace

QDateTime now() {
    return setTime().isValid() ? setTime() : QDateTime::currentDateTime();
}

void setNow(const QDateTime& time) {
    setTime() = time;
}

} // namespace program
