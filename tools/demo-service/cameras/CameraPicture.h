#pragma once

#include "CameraState.h"

#include <QImage>
#include <QSize>
#include <chrono>
#include <string>

namespace demo {

// What a camera writes on its picture about itself.
struct CameraLabel {
    std::string id;
    std::string name; // UTF-8
};

// A camera's picture: a scene of its own that moves with pan, tilt and zoom, blurred when the
// manual focus is off, brightened or darkened as a whole, with a caption band above (name and
// ID, then the clock) and a state band below (view, focus, brightness, last preset). The scene
// and the bands change only with the state, so a stream draws them once and then only the clock
// on each frame. Drawing needs a QGuiApplication (fonts) and may run on any thread.
class CameraPicture {
public:
    // Everything but the clock; an RGB32 image of the size.
    static QImage drawScene(const CameraLabel& label, const CameraState& state, QSize size);
    // Writes the time into the caption band of a picture drawScene made.
    static void drawClock(QImage& picture, std::chrono::system_clock::time_point time);
    // One frame of a stream: the scene with the time, as a JPEG of the quality (1..100).
    static std::string frameJpeg(const QImage& scene, std::chrono::system_clock::time_point time,
                                 int quality);
};

} // namespace demo
