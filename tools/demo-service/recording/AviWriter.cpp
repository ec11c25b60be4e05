/*
 * Writes an MJPEG AVI through libavformat by muxing ready JPEG pictures as packets, without
 * opening any codec. The constructor sets up the output context, its single video stream and the
 * header. add stamps each packet with its frame's time in the stream's time base, and finish
 * writes the trailer and closes the output. After that, the destructor only frees memory. Any
 * negative libav result becomes a std::runtime_error.
 */
#include "AviWriter.h"

#include <stdexcept>
#include <string>

extern "C" {
#include <libavformat/avformat.h>
#include <libavutil/error.h>
#include <libavutil/log.h>
}

namespace demo {
namespace {

// Turns a negative libav result into an exception whose text joins the failed step and the
// library's message; zero and positive results pass unchanged.
void check(int result, const char* what) {
    if (result < 0) {
        char reason[AV_ERROR_MAX_STRING_SIZE] = {};
        av_strerror(result, reason, sizeof reason);
        throw std::runtime_error(std::string(what) + ": " + reason);
    }
}

} // namespace

AviWriter::AviWriter(const std::filesystem::path& file, QSize size, int frameRate)
    : frameRate_(frameRate) {
    // The library's notes would go to standard error; its failures come back as results.
    av_log_set_level(AV_LOG_ERROR);
    check(avformat_alloc_output_context2(&context_, nullptr, "avi", file.c_str()),
          "cannot make an AVI file");
    packet_ = av_packet_alloc();
    AVStream* stream = avformat_new_stream(context_, nullptr);
    if (!packet_ || !stream) {
        throw std::runtime_error("cannot make an AVI stream");
    }
    // These parameters only describe the stream to the muxer; the pictures are never decoded, so
    // width, height and format must match the JPEGs given to add.
    AVCodecParameters* video = stream->codecpar;
    video->codec_type = AVMEDIA_TYPE_VIDEO;
    video->codec_id = AV_CODEC_ID_MJPEG;
    video->width = size.width();
    video->height = size.height();
    video->format = AV_PIX_FMT_YUVJ420P;
    stream->time_base = AVRational{1, frameRate};
    stream->avg_frame_rate = AVRational{frameRate, 1};
    // The output is opened before the header is written. avformat_write_header may replace the
    // stream's time base, which is why add reads it back.
    check(avio_open(&context_->pb, file.c_str(), AVIO_FLAG_WRITE), "cannot create the AVI file");
    check(avformat_write_header(context_, nullptr), "cannot write the AVI header");
}

AviWriter::~AviWriter() {
    // After finish, avio_closep has set pb to null, so a finished file is not closed a second time
    // here.
    if (context_ && context_->pb) {
        avio_closep(&context_->pb);
    }
    avformat_free_context(context_);
    av_packet_free(&packet_);
}

void AviWriter::add(std::string_view jpeg) {
    // The muxer may have chosen its own time base for the stream.
    const AVRational timeBase = context_->streams[0]->time_base;
    const AVRational frameTime{1, frameRate_};
    // The data is only read, and written out before the call returns.
    packet_->data = reinterpret_cast<uint8_t*>(const_cast<char*>(jpeg.data()));
    packet_->size = static_cast<int>(jpeg.size());
    packet_->stream_index = 0;
    // Every MJPEG frame stands alone, so each packet is marked as a key frame.
    packet_->flags = AV_PKT_FLAG_KEY;
    // Frame times are counted in units of 1/frameRate and rescaled. For example, at 5 frames a
    // second and a muxer time base of 1/10, frame 3 gets pts 6 and duration 2.
    packet_->pts = packet_->dts = av_rescale_q(frames_, frameTime, timeBase);
    packet_->duration = av_rescale_q(1, frameTime, timeBase);
    check(av_write_frame(context_, packet_), "cannot write an AVI frame");
    ++frames_;
}

void AviWriter::finish() {
    check(av_write_trailer(context_), "cannot finish the AVI file");
    check(avio_closep(&context_->pb), "cannot close the AVI file");
}

} // namespace demo
