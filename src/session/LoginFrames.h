#pragma once

#include <QFrame>
#include <QLabel>

// The look the login screens share: a tinted base over the whole screen, the logo at the top
// and an inner panel around the fields.
struct LoginFrames {
    QFrame* base;
    QFrame* inner;
    QLabel* logo;
};

// Fixes the screen's size and lays the frames out; the inner panel spans innerHeight pixels
// from innerTop.
LoginFrames BuildLoginFrames(QWidget* screen, int width, int height, int innerTop, int innerHeight);
