/*
 * Gives a login screen the shared look: a fixed size taken from the base frame, a tinted base and
 * a panel-shaped inner frame.
 */
#include "LoginFrames.h"

void StyleLoginFrames(QWidget* screen, QFrame* base, QFrame* inner) {
    screen->setFixedSize(base->size());
    base->setStyleSheet(QStringLiteral("#LOGINBASE { background: #e8eef5; }"));
    inner->setFrameShape(QFrame::StyledPanel);
}
