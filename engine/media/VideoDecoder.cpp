/*
 * Opens a local video through FFmpeg and plays its picture stream into a texture on demand. open()
 * builds the demuxer, decoder and buffers and keeps them only if every step succeeds;
 * decodeUntil() then pulls packets, decodes frames and converts those that are due to RGBA. One
 * decoded frame may wait between calls until its time comes. Going back in time restarts from the
 * beginning and decodes forward again. Without an open video the queries return 0 and
 * decodeUntil() returns false.
 */
#include "engine/media/VideoDecoder.h"

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/imgutils.h>
#include <libswscale/swscale.h>
}

#include <cmath>
#include <mutex>

namespace bh {

namespace {
// The demuxers a promotion video may use; anything else (playlists, concat lists, images,
// raw streams) is refused before it is read.
constexpr const char* kFormats = "mov,mp4,m4a,3gp,3g2,mj2,matroska,webm,avi";

std::string avError(int code) {
    char text[AV_ERROR_MAX_STRING_SIZE] = {};
    av_strerror(code, text, sizeof text);
    return text;
}
}  // namespace

// Owns the FFmpeg objects of one open video. The free functions accept null, so a half-built Impl
// can be destroyed at any point of a failed open().
struct VideoDecoder::Impl {
    AVFormatContext* format = nullptr;
    AVCodecContext* codec = nullptr;
    AVFrame* frame = nullptr;
    AVPacket* packet = nullptr;
    SwsContext* scaler = nullptr;
    int stream = -1;
    double timeBase = 0;
    // -1 means that no frame has been shown since opening or rewinding.
    double lastShown = -1;  // seconds of the last frame written out
    bool ended = false;
    bool pending = false;  // `frame` holds a decoded frame not shown yet
    double pendingAt = 0;
    long decoded = 0;

    ~Impl() {
        sws_freeContext(scaler);
        av_packet_free(&packet);
        av_frame_free(&frame);
        avcodec_free_context(&codec);
        avformat_close_input(&format);
    }

    /// The next decoded frame into `frame`; false at the end of the stream or on an error.
    bool next() {
        while (true) {
            // Asks the decoder before reading more, because one packet may yield several frames or
            // none. EAGAIN means that it needs another packet.
            int r = avcodec_receive_frame(codec, frame);
            if (r == 0) {
                ++decoded;
                return true;
            }
            if (r != AVERROR(EAGAIN) || ended) return false;
            r = av_read_frame(format, packet);
            // Any read failure counts as the end, not just the end of the file; frames still
            // buffered in the decoder come out first.
            if (r < 0) {
                ended = true;
                avcodec_send_packet(codec, nullptr);  // drain what the decoder holds
                continue;
            }
            // Packets of other streams, such as sound, are dropped, but each one must still be
            // unreferenced.
            if (packet->stream_index == stream) avcodec_send_packet(codec, packet);
            av_packet_unref(packet);
        }
    }

    // Seconds since the stream's own start: timestamp 13500 with start 4500 and a time base of
    // 1/90000 gives 0.1. A frame without a timestamp is placed one millisecond after the last one
    // shown.
    double secondsOf(const AVFrame* f) const {
        int64_t ts = f->best_effort_timestamp;
        if (ts == AV_NOPTS_VALUE) ts = f->pts;
        if (ts == AV_NOPTS_VALUE) return lastShown + 1e-3;
        const AVStream* s = format->streams[stream];
        int64_t start = s->start_time == AV_NOPTS_VALUE ? 0 : s->start_time;
        return static_cast<double>(ts - start) * timeBase;
    }

    void rewind() {
        av_seek_frame(format, stream, 0, AVSEEK_FLAG_BACKWARD);
        // Flushing discards frames from before the seek and lets a drained decoder accept packets
        // again.
        avcodec_flush_buffers(codec);
        av_frame_unref(frame);
        pending = false;
        ended = false;
        lastShown = -1;
    }

    void write(Texture2D& target) {
        // Only an empty target takes the video's size; otherwise the picture is scaled to the size
        // the target already has.
        if (target.empty()) target.resize(codec->width, codec->height);
        // The cached context is reused while sizes and pixel format stay the same, and replaced
        // when a frame changes them.
        scaler = sws_getCachedContext(
            scaler, frame->width, frame->height, static_cast<AVPixelFormat>(frame->format),
            target.width, target.height, AV_PIX_FMT_RGBA, SWS_BILINEAR, nullptr, nullptr, nullptr);
        if (!scaler) return;
        uint8_t* planes[4] = {target.rgba.data(), nullptr, nullptr, nullptr};
        int strides[4] = {target.width * 4, 0, 0, 0};
        sws_scale(scaler, frame->data, frame->linesize, 0, frame->height, planes, strides);
        ++target.version;
    }
};

VideoDecoder::VideoDecoder() {
    // FFmpeg's own lines go nowhere: what matters reaches the log through our errors.
    static std::once_flag once;
    std::call_once(once, [] { av_log_set_level(AV_LOG_QUIET); });
}
VideoDecoder::~VideoDecoder() = default;

bool VideoDecoder::open(const std::string& path, std::string& error) {
    // Closing first means that a failed open leaves no video open, not the previous one.
    close();
    auto impl = std::make_unique<Impl>();
    AVDictionary* options = nullptr;
    av_dict_set(&options, "protocol_whitelist", "file", 0);
    av_dict_set(&options, "format_whitelist", kFormats, 0);
    int r = avformat_open_input(&impl->format, path.c_str(), nullptr, &options);
    // Options that the demuxer did not consume remain in the dictionary, so it is freed on success
    // and failure alike.
    av_dict_free(&options);
    if (r < 0) {
        error = "not a video file (" + avError(r) + ")";
        return false;
    }
    if ((r = avformat_find_stream_info(impl->format, nullptr)) < 0) {
        error = "unreadable video (" + avError(r) + ")";
        return false;
    }
    const AVCodec* codec = nullptr;
    impl->stream = av_find_best_stream(impl->format, AVMEDIA_TYPE_VIDEO, -1, -1, &codec, 0);
    if (impl->stream < 0 || !codec) {
        error = "no decodable video stream";
        return false;
    }
    AVStream* s = impl->format->streams[impl->stream];
    impl->codec = avcodec_alloc_context3(codec);
    if (!impl->codec || avcodec_parameters_to_context(impl->codec, s->codecpar) < 0 ||
        (r = avcodec_open2(impl->codec, codec, nullptr)) < 0) {
        error = "the video's codec does not open";
        return false;
    }
    if (impl->codec->width <= 0 || impl->codec->height <= 0 || impl->codec->width > kMaxSide ||
        impl->codec->height > kMaxSide) {
        error = "video of " + std::to_string(impl->codec->width) + " x " +
                std::to_string(impl->codec->height) + " pixels; at most " +
                std::to_string(kMaxSide) + " a side";
        return false;
    }
    impl->timeBase = av_q2d(s->time_base);
    impl->frame = av_frame_alloc();
    impl->packet = av_packet_alloc();
    if (!impl->frame || !impl->packet) {
        error = "out of memory";
        return false;
    }
    impl_ = std::move(impl);
    return true;
}

void VideoDecoder::close() {
    impl_.reset();
}

bool VideoDecoder::isOpen() const {
    return impl_ != nullptr;
}

double VideoDecoder::length() const {
    if (!impl_) return 0;
    const AVStream* s = impl_->format->streams[impl_->stream];
    // The container's duration counts in AV_TIME_BASE units, the stream's in its own time base.
    // The stream's is the fallback when the container gives none.
    if (impl_->format->duration > 0)
        return static_cast<double>(impl_->format->duration) / AV_TIME_BASE;
    if (s->duration > 0) return static_cast<double>(s->duration) * impl_->timeBase;
    return 0;
}

double VideoDecoder::frameRate() const {
    if (!impl_) return 0;
    AVRational r =
        av_guess_frame_rate(impl_->format, impl_->format->streams[impl_->stream], nullptr);
    return r.num > 0 && r.den > 0 ? av_q2d(r) : 0;
}

int VideoDecoder::width() const {
    return impl_ ? impl_->codec->width : 0;
}
int VideoDecoder::height() const {
    return impl_ ? impl_->codec->height : 0;
}
long VideoDecoder::framesDecoded() const {
    return impl_ ? impl_->decoded : 0;
}

bool VideoDecoder::decodeUntil(double seconds, Texture2D& target) {
    if (!impl_) return false;
    Impl& d = *impl_;
    // The small tolerance keeps rounding in the caller's clock from triggering a rewind.
    if (seconds + 1e-6 < d.lastShown) d.rewind();
    bool wrote = false;
    // A decoded frame that is not due yet waits in `frame` for a later call.
    while (true) {
        if (!d.pending) {
            if (!d.next()) break;
            d.pendingAt = d.secondsOf(d.frame);
            d.pending = true;
        }
        // The first frame after opening or rewinding is shown even if it is not due, so the target
        // gets a picture at once. With frames at 0, 0.04 and 0.08, asking for 0.05 writes the
        // first two and keeps the third; asking for 0.06 next writes nothing and returns false.
        if (d.lastShown >= 0 && d.pendingAt > seconds + 1e-6) break;
        // When several frames are due, each is written in turn and the latest one stays in the
        // target.
        d.write(target);
        d.lastShown = d.pendingAt;
        av_frame_unref(d.frame);
        d.pending = false;
        wrote = true;
    }
    return wrote;
}

}  // namespace bh
