/*
 * Encodes a QImage to JPEG in memory with libjpeg. encodeJpeg first brings any other pixel format
 * to RGB32, then hands the picture to a new Compressor for each call. The Compressor's constructor
 * routes libjpeg errors to an exception instead of an exit. encode feeds the image's own rows as
 * BGRX scanlines into an output buffer that libjpeg allocates. The destructor releases the libjpeg
 * state and that buffer, also after an exception thrown midway.
 */
#include "JpegEncoder.h"

#include <bit>
#include <cstdio>
#include <cstdlib>
#include <jpeglib.h>
#include <stdexcept>

namespace demo {
namespace {

// libjpeg reports errors through a callback that must not return: turn them into exceptions.
[[noreturn]] void throwError(j_common_ptr info) {
    char message[JMSG_LENGTH_MAX];
    (*info->err->format_message)(info, message);
    throw std::runtime_error(std::string("JPEG encoding failed: ") + message);
}

class Compressor {
public:
    Compressor() {
        // The error manager must be in place before jpeg_create_compress, which can itself report
        // errors through it.
        info_.err = jpeg_std_error(&errors_);
        errors_.error_exit = throwError;
        jpeg_create_compress(&info_);
    }
    ~Compressor() {
        jpeg_destroy_compress(&info_);
        free(buffer_);
    }
    Compressor(const Compressor&) = delete;
    Compressor& operator=(const Compressor&) = delete;

    std::string encode(const QImage& picture, int quality) {
        // With buffer_ null, libjpeg allocates and grows the output buffer itself; the destructor
        // frees it.
        jpeg_mem_dest(&info_, &buffer_, &size_);
        info_.image_width = static_cast<JDIMENSION>(picture.width());
        info_.image_height = static_cast<JDIMENSION>(picture.height());
        // QImage::Format_RGB32 is 0xffRRGGBB in native order: bytes B, G, R, X here.
        static_assert(std::endian::native == std::endian::little);
        info_.input_components = 4;
        // The fourth byte of each pixel is ignored, so the image's rows need no repacking.
        info_.in_color_space = JCS_EXT_BGRX;
        // jpeg_set_defaults picks its settings from in_color_space, so it must follow it, and it
        // resets quality, so quality is set after it.
        jpeg_set_defaults(&info_);
        jpeg_set_quality(&info_, quality, TRUE);
        jpeg_start_compress(&info_, TRUE);
        while (info_.next_scanline < info_.image_height) {
            // libjpeg takes a non-const row pointer but only reads from it.
            JSAMPROW row =
                const_cast<JSAMPROW>(picture.constScanLine(static_cast<int>(info_.next_scanline)));
            jpeg_write_scanlines(&info_, &row, 1);
        }
        jpeg_finish_compress(&info_);
        // size_ holds the encoded length only once jpeg_finish_compress has flushed the output.
        return std::string(reinterpret_cast<const char*>(buffer_), size_);
    }

private:
    jpeg_compress_struct info_{};
    jpeg_error_mgr errors_{};
    unsigned char* buffer_ = nullptr;
    unsigned long size_ = 0;
};

} // namespace

std::string encodeJpeg(const QImage& picture, int quality) {
    if (picture.format() != QImage::Format_RGB32) {
        // The recursion ends after one step, because the converted picture is RGB32.
        return encodeJpeg(picture.convertToFormat(QImage::Format_RGB32), quality);
    }
    Compressor compressor;
    return compressor.encode(picture, quality);
}

} // namespace demo
