#pragma once

#include <QSize>
#include <filesystem>
#include <string_view>

struct AVFormatContext;
struct AVPacket;

namespace demo {

// One MJPEG video in an AVI file, written with libavformat: each JPEG picture given becomes one
// frame as it is, without decoding or encoding, at a fixed number of frames a second.
class AviWriter {
public:
    // Creates the file and writes its header; throws when it cannot.
    AviWriter(const std::filesystem::path& file, QSize size, int frameRate);
    // Closes the file; one not finished is left incomplete.
    ~AviWriter();
    AviWriter(const AviWriter&) = delete;
    AviWriter& operator=(const AviWriter&) = delete;

    void add(std::string_view jpeg);
    // Writes the index and closes the file; throws when it cannot.
    void finish();
    int frames() const { return frames_; }

private:
    AVFormatContext* context_ = nullptr;
    AVPacket* packet_ = nullptr;
    int frameRate_;
    int frames_ = 0;
};

} // namespace demo
