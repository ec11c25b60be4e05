#pragma once

#include <QDateTime>

// The program's local clock. Everything that compares with the current time asks here, so a
// test can set the time it runs at.
namespace program {

// The current local date and time, or the time a test set.
QDateTime now();
// Makes now() answer this time from now on; an invalid time gives the real clock back.
void setNow(const QDateTime& time);

} // namespace program
