#pragma once

#include <QRect>
#include <QString>
#include <QWidget>
#include <array>
#include <cstddef>
#include <utility>

// Declaring the controls of a screen. In the screen's class one line gives a control its
// member, its objectName (the member's name) and its place:
//
//     KIT_CONTROL(QPushButton, cmdLogin, kit::Px({135, 255, 110, 34}), QStringLiteral("ログイン"));
//     KIT_CONTROL_ARRAY(QLabel, Label1, 3, ([](int i) { return kit::Px{40, 130 + i * 40, 90, 26};
//     }));
//
// (Braces and lambdas go in parentheses, so that their commas do not split the macro's
// arguments.) The controls are created as the screen object is built, in the order declared
// (later ones lie on top); arguments after the place go to the control's constructor before
// its parent.
namespace kit {

// A place in pixels.
struct Px {
    int x, y, width, height;
};
// A place in twips, as layouts on a 1024 x 768 screen are measured: 15 twips to a pixel.
struct Twips {
    int x, y, width, height;
};

inline constexpr int kTwipsPerPixel = 15;

inline QRect toRect(const Px& place) {
    return {place.x, place.y, place.width, place.height};
}
inline QRect toRect(const Twips& place) {
    return {place.x / kTwipsPerPixel, place.y / kTwipsPerPixel, place.width / kTwipsPerPixel,
            place.height / kTwipsPerPixel};
}

// Creates a control W of the screen, named and placed.
template <typename W, typename Place, typename... Args>
W* make(QWidget* screen, const QString& name, const Place& place, Args&&... args) {
    auto* control = new W(std::forward<Args>(args)..., screen);
    control->setObjectName(name);
    control->setGeometry(toRect(place));
    return control;
}

// Creates a control array: controls named name_0 ... name_(N-1), control i placed at place(i).
template <typename W, std::size_t N, typename PlaceOf, typename... Args>
std::array<W*, N> makeArray(QWidget* screen, const char* name, PlaceOf placeOf,
                            const Args&... args) {
    std::array<W*, N> controls{};
    for (std::size_t i = 0; i < N; ++i) {
        const int index = static_cast<int>(i);
        controls[i] = make<W>(screen, QStringLiteral("%1_%2").arg(QLatin1String(name)).arg(index),
                              placeOf(index), args...);
    }
    return controls;
}

} // namespace kit

#define KIT_CONTROL(Type, member, place, ...)                                                      \
    Type* member =                                                                                 \
        ::kit::make<Type>(this, QStringLiteral(#member), place __VA_OPT__(, ) __VA_ARGS__)

#define KIT_CONTROL_ARRAY(Type, member, count, placeOf, ...)                                       \
    std::array<Type*, count> member =                                                              \
        ::kit::makeArray<Type, count>(this, #member, placeOf __VA_OPT__(, ) __VA_ARGS__)
