/*
 * Copies JPEG data into an MP4 or MKV file with libavformat, without decoding. Muxer::open makes
 * the output context and its single video stream. The first picture added, from an AVI's stream
 * parameters or a JPEG's frame header, sets width and height and writes the header. Each later
 * picture becomes a key packet at its time in ms. AVI minute files are read either from memory,
 * through a custom AVIO context over a QByteArray, or from a path, and both ways end in
 * addAviFrom. finish writes the trailer and closes the file, and readFacts opens a written file
 * again to report what it holds.
 */
#include "VideoExport.h"

#include <QFile>

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/avutil.h>
#include <libavutil/mathematics.h>
}

#include <cstring>

namespace videoexport {

namespace {

// Time base of one millisecond, so that times in ms are used as they are.
constexpr AVRational kMs{1, 1000};

QString avError(int code) {
    char text[AV_ERROR_MAX_STRING_SIZE] = {};
    av_strerror(code, text, sizeof text);
    return QString::fromLocal8Bit(text);
}

// The width and height a JPEG picture's frame header gives, or nothing when it has none.
std::optional<std::pair<int, int>> jpegSize(const QByteArray& jpeg) {
    const auto* bytes = reinterpret_cast<const uchar*>(jpeg.constData());
    const qsizetype size = jpeg.size();
    // A JPEG starts with the start-of-image marker FF D8.
    if (size < 4 || bytes[0] != 0xFF || bytes[1] != 0xD8) {
        return std::nullopt;
    }
    qsizetype at = 2;
    // Each segment is FF, a marker byte, then a big-endian length that counts its own two bytes.
    while (at + 4 <= size) {
        if (bytes[at] != 0xFF) {
            return std::nullopt;
        }
        const uchar marker = bytes[at + 1];
        if (marker == 0xFF) {
            ++at; // fill byte
            continue;
        }
        const int length = (bytes[at + 2] << 8) | bytes[at + 3];
        // Start of frame markers, apart from the huffman table, arithmetic and restart ones.
        const bool frame =
            marker >= 0xC0 && marker <= 0xCF && marker != 0xC4 && marker != 0xC8 && marker != 0xCC;
        if (frame) {
            if (at + 9 > size) {
                return std::nullopt;
            }
            // The frame header's length is followed by a precision byte, then height and width,
            // each big-endian: 01 E0 is 480.
            const int height = (bytes[at + 5] << 8) | bytes[at + 6];
            const int width = (bytes[at + 7] << 8) | bytes[at + 8];
            return std::pair{width, height};
        }
        // Reaching the end of image or the start of scan first means there is no frame header. A
        // length under 2 would never move on.
        if (marker == 0xD9 || marker == 0xDA || length < 2) {
            return std::nullopt;
        }
        // Skips the marker's two bytes and its segment.
        at += 2 + length;
    }
    return std::nullopt;
}

// Reads an AVI file held in memory.
struct MemoryInput {
    // Not owned; the bytes must outlive every read through this input.
    const QByteArray* bytes = nullptr;
    qint64 at = 0;

    // Gives at most `wanted` bytes, and AVERROR_EOF once everything has been read.
    static int read(void* opaque, uint8_t* buffer, int wanted) {
        auto* self = static_cast<MemoryInput*>(opaque);
        const qint64 left = self->bytes->size() - self->at;
        if (left <= 0) {
            return AVERROR_EOF;
        }
        const int n = static_cast<int>(std::min<qint64>(left, wanted));
        std::memcpy(buffer, self->bytes->constData() + self->at, static_cast<size_t>(n));
        self->at += n;
        return n;
    }

    // AVSEEK_SIZE reports the whole size, and the AVSEEK_FORCE flag is ignored. Offsets outside 0
    // to size are refused with -1, leaving the position as it was.
    static int64_t seek(void* opaque, int64_t offset, int whence) {
        auto* self = static_cast<MemoryInput*>(opaque);
        const qint64 size = self->bytes->size();
        switch (whence & ~AVSEEK_FORCE) {
        case AVSEEK_SIZE:
            return size;
        case SEEK_SET:
            break;
        case SEEK_CUR:
            offset += self->at;
            break;
        case SEEK_END:
            offset += size;
            break;
        default:
            return -1;
        }
        if (offset < 0 || offset > size) {
            return -1;
        }
        self->at = offset;
        return offset;
    }
};

// An open input, closed on every way out.
struct InputCloser {
    AVFormatContext* context = nullptr;
    AVIOContext* io = nullptr;
    // With a custom io, closing the input leaves pb alone, so the io and its buffer are freed
    // here. The buffer is taken from io->buffer, because the context may have replaced the one
    // first given.
    ~InputCloser() {
        avformat_close_input(&context);
        if (io) {
            av_freep(&io->buffer);
            avio_context_free(&io);
        }
    }
};

struct PacketFree {
    void operator()(AVPacket* packet) const { av_packet_free(&packet); }
};
using Packet = std::unique_ptr<AVPacket, PacketFree>;

} // namespace

QString suffixOf(Container container) {
    // Any container but Mkv is treated as MP4.
    return container == Container::Mkv ? QStringLiteral(".mkv") : QStringLiteral(".mp4");
}

struct Muxer::State {
    AVFormatContext* output = nullptr;
    AVStream* stream = nullptr;
    bool headerWritten = false;
    bool finished = false;
    qint64 lastMs = -1; // the time of the packet written last
    Packet packet{av_packet_alloc()};

    // Closes the file if it is still open and frees the context. After a successful finish, pb is
    // already null.
    ~State() {
        if (output) {
            if (output->pb) {
                avio_closep(&output->pb);
            }
            avformat_free_context(output);
        }
    }

    // Writes the header once the stream's shape is known.
    bool start(int width, int height, QString& error) {
        // Only the first call sets the shape; later pieces keep the first piece's width and
        // height, whatever their own.
        if (headerWritten) {
            return true;
        }
        AVCodecParameters* parameters = stream->codecpar;
        parameters->codec_type = AVMEDIA_TYPE_VIDEO;
        parameters->codec_id = AV_CODEC_ID_MJPEG;
        parameters->codec_tag = 0; // each container its own: mp4v in MP4
        parameters->width = width;
        parameters->height = height;
        stream->time_base = kMs;
        // The muxer may choose a time base other than the 1/1000 asked for, so write rescales into
        // whatever stream->time_base holds afterwards.
        const int result = avformat_write_header(output, nullptr);
        if (result < 0) {
            error = QStringLiteral("ファイルの始まりを書けません (%1)").arg(avError(result));
            return false;
        }
        headerWritten = true;
        return true;
    }

    // Writes the packet's data at atMs; a time not after the last one moves on by 1 ms, since
    // the containers need rising times.
    bool write(const uint8_t* data, int size, qint64 atMs, qint64 durationMs, QString& error) {
        // With lastMs 1000, a packet at 1000 goes to 1001. The first packet, with lastMs -1, stays
        // at its own time when that is 0 or more.
        atMs = std::max(atMs, lastMs + 1);
        av_packet_unref(packet.get());
        if (av_new_packet(packet.get(), size) < 0) {
            error = QStringLiteral("メモリが足りません");
            return false;
        }
        std::memcpy(packet->data, data, static_cast<size_t>(size));
        packet->stream_index = stream->index;
        // Each MJPEG picture stands alone, so every packet is a key frame.
        packet->flags |= AV_PKT_FLAG_KEY;
        packet->pts = packet->dts = av_rescale_q(atMs, kMs, stream->time_base);
        // A duration of 0 or less becomes 1 ms.
        packet->duration = av_rescale_q(std::max<qint64>(durationMs, 1), kMs, stream->time_base);
        const int result = av_write_frame(output, packet.get());
        if (result < 0) {
            error = QStringLiteral("書き込みに失敗しました (%1)").arg(avError(result));
            return false;
        }
        // Updated only once the write has succeeded, so a failed packet does not move the clock.
        lastMs = atMs;
        return true;
    }
};

Muxer::Muxer(std::unique_ptr<State> state) : state_(std::move(state)) {}

Muxer::~Muxer() = default;

std::unique_ptr<Muxer> Muxer::open(const QString& path, Container container, const QString& title,
                                   const QDateTime& start, QString& error) {
    // Sets libav's logging for the whole process, not just this file.
    av_log_set_level(AV_LOG_ERROR);
    auto state = std::make_unique<State>();
    const char* format = container == Container::Mkv ? "matroska" : "mp4";
    const QByteArray file = QFile::encodeName(path);
    int result = avformat_alloc_output_context2(&state->output, nullptr, format, file.constData());
    // Also catches a failed packet allocation in the State.
    if (result < 0 || !state->packet) {
        error = QStringLiteral("書き出しを始められません (%1)").arg(avError(result));
        // Returning here destroys the state and with it the context made so far.
        return nullptr;
    }
    state->stream = avformat_new_stream(state->output, nullptr);
    if (!state->stream) {
        error = QStringLiteral("メモリが足りません");
        return nullptr;
    }
    av_dict_set(&state->output->metadata, "title", title.toUtf8().constData(), 0);
    if (start.isValid()) {
        // ISO 8601 in UTC with microseconds: the milliseconds plus "000", so 00:47:31.250 gives
        // "...T00:47:31.250000Z".
        const QString iso =
            start.toUTC().toString(QStringLiteral("yyyy-MM-ddTHH:mm:ss.zzz000")) + u'Z';
        av_dict_set(&state->output->metadata, "creation_time", iso.toLatin1().constData(), 0);
    }
    // Opening for writing replaces an existing file.
    result = avio_open(&state->output->pb, file.constData(), AVIO_FLAG_WRITE);
    if (result < 0) {
        error = QStringLiteral("ファイルを作れません (%1)").arg(avError(result));
        return nullptr;
    }
    return std::unique_ptr<Muxer>(new Muxer(std::move(state)));
}

bool Muxer::addAviFrom(AVFormatContext* input, qint64 atMs, QString& error) {
    // Reads ahead to fill in the stream's codec parameters, width and height among them.
    int result = avformat_find_stream_info(input, nullptr);
    if (result < 0) {
        error = QStringLiteral("録画ファイルを読めません (%1)").arg(avError(result));
        return false;
    }
    const int video = av_find_best_stream(input, AVMEDIA_TYPE_VIDEO, -1, -1, nullptr, 0);
    // Only MJPEG is taken, since the packets are copied as they are into the MJPEG stream.
    if (video < 0 || input->streams[video]->codecpar->codec_id != AV_CODEC_ID_MJPEG) {
        error = QStringLiteral("録画ファイルに MJPEG の映像がありません");
        return false;
    }
    const AVStream* in = input->streams[video];
    if (!state_->start(in->codecpar->width, in->codecpar->height, error)) {
        return false;
    }
    // Used for packets without a duration: 30 pictures a second gives 33 ms, and a file without a
    // rate gives 1000.
    const qint64 frameMs =
        in->avg_frame_rate.num > 0 ? av_rescale_q(1, av_inv_q(in->avg_frame_rate), kMs) : 1000;
    Packet packet(av_packet_alloc());
    while ((result = av_read_frame(input, packet.get())) >= 0) {
        // Packets of any other stream are dropped.
        if (packet->stream_index == video && packet->size > 0) {
            const qint64 time = packet->pts != AV_NOPTS_VALUE ? packet->pts : packet->dts;
            // A packet with neither pts nor dts counts as 0, and write then moves each such packet
            // on by 1 ms. In a time base of 1/30, pts 45 is 1500 ms, to which atMs is added.
            const qint64 ms = time == AV_NOPTS_VALUE ? 0 : av_rescale_q(time, in->time_base, kMs);
            const qint64 durationMs =
                packet->duration > 0 ? av_rescale_q(packet->duration, in->time_base, kMs) : frameMs;
            if (!state_->write(packet->data, packet->size, atMs + ms, durationMs, error)) {
                return false;
            }
            ++frames_;
        }
        av_packet_unref(packet.get());
    }
    // The loop ends on any negative result, and only end of file counts as a clean end.
    if (result != AVERROR_EOF) {
        error = QStringLiteral("録画ファイルを読めません (%1)").arg(avError(result));
        return false;
    }
    return true;
}

bool Muxer::addAvi(const QByteArray& bytes, qint64 atMs, QString& error) {
    constexpr int kBufferSize = 64 * 1024;
    // Declared before `input`, so it is destroyed after the io context that points at it.
    MemoryInput memory{&bytes, 0};
    InputCloser input;
    // A read-only context: write flag 0 and no write callback.
    auto* buffer = static_cast<unsigned char*>(av_malloc(kBufferSize));
    input.io = buffer ? avio_alloc_context(buffer, kBufferSize, 0, &memory, &MemoryInput::read,
                                           nullptr, &MemoryInput::seek)
                      : nullptr;
    input.context = avformat_alloc_context();
    if (!input.io || !input.context) {
        // Without an io the buffer is freed here; with one, InputCloser frees it through the io.
        av_free(input.io ? nullptr : buffer);
        error = QStringLiteral("メモリが足りません");
        return false;
    }
    input.context->pb = input.io;
    // With pb set and no URL, the input is read through MemoryInput. On failure the context is
    // freed and nulled, while the io is still freed by InputCloser.
    const int result = avformat_open_input(&input.context, nullptr, nullptr, nullptr);
    if (result < 0) {
        error = QStringLiteral("録画ファイルを読めません (%1)").arg(avError(result));
        return false;
    }
    return addAviFrom(input.context, atMs, error);
}

bool Muxer::addAviFile(const QString& path, qint64 atMs, QString& error) {
    InputCloser input;
    const int result =
        avformat_open_input(&input.context, QFile::encodeName(path).constData(), nullptr, nullptr);
    if (result < 0) {
        error = QStringLiteral("%1 を読めません (%2)").arg(path, avError(result));
        return false;
    }
    return addAviFrom(input.context, atMs, error);
}

bool Muxer::addJpeg(const QByteArray& jpeg, qint64 atMs, qint64 durationMs, QString& error) {
    // A picture without a frame header fails before anything is written.
    const auto size = jpegSize(jpeg);
    if (!size) {
        error = QStringLiteral("JPEG の画像ではありません");
        return false;
    }
    // The first picture added, when it is a JPEG, writes the header with its size.
    if (!state_->start(size->first, size->second, error) ||
        !state_->write(reinterpret_cast<const uint8_t*>(jpeg.constData()),
                       static_cast<int>(jpeg.size()), atMs, durationMs, error)) {
        return false;
    }
    ++frames_;
    return true;
}

QSize Muxer::pictureSize() const {
    // Empty until the header has been written.
    if (!state_->headerWritten) {
        return {};
    }
    return {state_->stream->codecpar->width, state_->stream->codecpar->height};
}

bool Muxer::finish(QString& error) {
    // Reaching the header alone is not enough: a file without a single picture fails and gets no
    // trailer.
    if (frames_ == 0 || !state_->headerWritten) {
        error = QStringLiteral("書き出す映像がありません");
        return false;
    }
    int result = av_write_trailer(state_->output);
    if (result < 0) {
        error = QStringLiteral("ファイルの終わりを書けません (%1)").arg(avError(result));
        return false;
    }
    // Closed here rather than in the destructor, so that an error while flushing is reported.
    result = avio_closep(&state_->output->pb);
    if (result < 0) {
        error = QStringLiteral("ファイルを閉じられません (%1)").arg(avError(result));
        return false;
    }
    state_->finished = true;
    return true;
}

qint64 Muxer::bytesWritten() const {
    // The output's current position, or 0 when no file is open.
    AVIOContext* io = state_->output ? state_->output->pb : nullptr;
    return io ? avio_tell(io) : 0;
}

std::optional<FileFacts> readFacts(const QString& path, QString& error) {
    InputCloser input;
    // A file read from a server ends with an error when the server stops answering, instead of
    // waiting for it for ever (the library's default).
    AVDictionary* options = nullptr;
    // 10000000 µs is 10 seconds.
    av_dict_set(&options, "rw_timeout", "10000000", 0); // µs
    int result =
        avformat_open_input(&input.context, QFile::encodeName(path).constData(), nullptr, &options);
    av_dict_free(&options);
    // result is reassigned, so the error gives whichever of the two steps failed.
    if (result < 0 || (result = avformat_find_stream_info(input.context, nullptr)) < 0) {
        error = avError(result);
        return std::nullopt;
    }
    const int video = av_find_best_stream(input.context, AVMEDIA_TYPE_VIDEO, -1, -1, nullptr, 0);
    if (video < 0) {
        error = QStringLiteral("no video stream");
        return std::nullopt;
    }
    FileFacts facts;
    const AVStream* stream = input.context->streams[video];
    facts.format = QString::fromLatin1(input.context->iformat->name);
    facts.codec = QString::fromLatin1(avcodec_get_name(stream->codecpar->codec_id));
    if (const uint32_t tag = stream->codecpar->codec_tag) {
        for (int i = 0; i < 4; ++i) {
            // The tag is read lowest byte first, which gives codes such as "mp4v".
            facts.tag += QChar(static_cast<char>((tag >> (8 * i)) & 0xFF));
        }
    }
    if (input.context->duration != AV_NOPTS_VALUE) {
        // The duration is in AV_TIME_BASE units (µs), turned into ms.
        facts.durationMs = av_rescale(input.context->duration, 1000, AV_TIME_BASE);
    }
    if (const AVDictionaryEntry* title =
            av_dict_get(input.context->metadata, "title", nullptr, 0)) {
        facts.title = QString::fromUtf8(title->value);
    }
    if (const AVDictionaryEntry* created =
            av_dict_get(input.context->metadata, "creation_time", nullptr, 0)) {
        facts.creationTime = QString::fromUtf8(created->value);
    }
    Packet packet(av_packet_alloc());
    // Reads until end of file or the first error, either way without an error.
    while (av_read_frame(input.context, packet.get()) >= 0) {
        if (packet->stream_index == video) {
            ++facts.frames;
            facts.packetMs << av_rescale_q(packet->pts, stream->time_base, kMs);
        }
        av_packet_unref(packet.get());
    }
    return facts;
}

} // namespace videoexport
