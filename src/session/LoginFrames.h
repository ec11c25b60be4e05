#pragma once

#include <QFrame>
#include <QWidget>

// The look the login screens share: a tinted base over the whole screen, the logo at the top
// and an inner panel around the fields. Fixes the screen's size to the base's.
void StyleLoginFrames(QWidget* screen, QFrame* base, QFrame* inner);
