#pragma once

#include <QImage>
#include <string>

namespace demo {

// Encodes an RGB32 picture as a baseline JPEG of the quality (1..100) with libjpeg-turbo, which
// reads Qt's pixel layout directly (no conversion pass) and encodes with its SIMD code.
std::string encodeJpeg(const QImage& picture, int quality);

} // namespace demo
