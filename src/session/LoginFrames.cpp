#include "LoginFrames.h"

#include "platform/Widgets.h"

LoginFrames BuildLoginFrames(QWidget* screen, int width, int height, int innerTop,
                             int innerHeight) {
    screen->setFixedSize(width, height);
    LoginFrames frames{};
    frames.base =
        widgets::create<QFrame>(screen, QStringLiteral("LOGINBASE"), {0, 0, width, height});
    frames.base->setStyleSheet(QStringLiteral("#LOGINBASE { background: #e8eef5; }"));
    frames.inner = widgets::create<QFrame>(screen, QStringLiteral("LOGININNER"),
                                           {20, innerTop, width - 40, innerHeight});
    frames.inner->setFrameShape(QFrame::StyledPanel);
    frames.logo = widgets::create<QLabel>(screen, QStringLiteral("LogoImage"), {30, 10, 360, 90});
    return frames;
}
