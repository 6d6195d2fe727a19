/*
 * Builds small pictures and videos in memory and hands them back as the bytes of a finished file.
 * The still pictures are RGB buffers passed to stb, which writes its output through a callback
 * into a string. Videos take a longer path: each frame is painted straight into YUV planes,
 * encoded, muxed into a temporary MP4, and that file is then read back and removed. An empty
 * string is the sign of a failed video.
 */
#include "tests/support/TestMedia.h"

#include <stb_image_write.h>

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/imgutils.h>
#include <libavutil/opt.h>
}

#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>

namespace bhtest {

namespace {

// The sizes are widened before multiplying, so the byte count is not worked out in int.
std::vector<uint8_t> flat(int w, int h, Rgb c) {
    std::vector<uint8_t> px(static_cast<size_t>(w) * static_cast<size_t>(h) * 3);
    for (size_t i = 0; i < px.size(); i += 3) {
        px[i] = c.r;
        px[i + 1] = c.g;
        px[i + 2] = c.b;
    }
    return px;
}

// stb may deliver a file in several pieces, so each call adds to the string that `context` points
// at.
void append(void* context, void* data, int size) {
    static_cast<std::string*>(context)->append(static_cast<const char*>(data),
                                               static_cast<size_t>(size));
}

// BT.601 limited range, as the encoder's YUV 4:2:0 expects.
void toYuv(Rgb c, uint8_t& y, uint8_t& u, uint8_t& v) {
    // White gives 16 + 219.859 * 255 / 256, cut down to 235; black gives 16. The weights of u and
    // v each sum to zero, which centres greys on 128.
    y = static_cast<uint8_t>(16 + (65.738 * c.r + 129.057 * c.g + 25.064 * c.b) / 256);
    u = static_cast<uint8_t>(128 + (-37.945 * c.r - 74.494 * c.g + 112.439 * c.b) / 256);
    v = static_cast<uint8_t>(128 + (112.439 * c.r - 94.154 * c.g - 18.285 * c.b) / 256);
}

}  // namespace

std::string makePng(int width, int height, Rgb colour) {
    auto px = flat(width, height, colour);
    std::string out;
    stbi_write_png_to_func(append, &out, width, height, 3, px.data(), width * 3);
    return out;
}

std::string makePngOf(int width, int height, const std::vector<uint8_t>& rgb) {
    std::string out;
    stbi_write_png_to_func(append, &out, width, height, 3, rgb.data(), width * 3);
    return out;
}

// JPEG is lossy even at quality 95, so compare decoded pixels with a tolerance.
std::string makeJpeg(int width, int height, Rgb colour) {
    auto px = flat(width, height, colour);
    std::string out;
    stbi_write_jpg_to_func(append, &out, width, height, 3, px.data(), 95);
    return out;
}

std::string makeVideo(int width, int height, int fps, double seconds,
                      const std::vector<Rgb>& colours, std::string* error, bool movingBar) {
    auto fail = [&](const std::string& why) {
        if (error) *error = why;
        return std::string();
    };
    // The process id keeps test programs running side by side from writing to the same file.
    const std::filesystem::path file =
        std::filesystem::temp_directory_path() /
        ("bh-test-video-" + std::to_string(static_cast<long>(getpid())) + ".mp4");
    const AVCodec* codec = avcodec_find_encoder(AV_CODEC_ID_MPEG4);
    if (!codec) return fail("no MPEG-4 encoder");
    AVFormatContext* fmt = nullptr;
    if (avformat_alloc_output_context2(&fmt, nullptr, "mp4", file.c_str()) < 0 || !fmt)
        return fail("no MP4 muxer");
    AVStream* st = avformat_new_stream(fmt, nullptr);
    AVCodecContext* enc = avcodec_alloc_context3(codec);
    enc->width = width;
    enc->height = height;
    enc->time_base = AVRational{1, fps};
    enc->framerate = AVRational{fps, 1};
    enc->pix_fmt = AV_PIX_FMT_YUV420P;
    enc->gop_size = fps;
    enc->bit_rate = 400000;
    // Must be set before the encoder is opened: the MP4 header holds the codec's setup data once,
    // instead of repeating it in the stream.
    if (fmt->oformat->flags & AVFMT_GLOBALHEADER) enc->flags |= AV_CODEC_FLAG_GLOBAL_HEADER;
    std::string out;
    if (avcodec_open2(enc, codec, nullptr) >= 0 &&
        avcodec_parameters_from_context(st->codecpar, enc) >= 0 &&
        avio_open(&fmt->pb, file.c_str(), AVIO_FLAG_WRITE) >= 0) {
        st->time_base = enc->time_base;
        if (avformat_write_header(fmt, nullptr) >= 0) {
            AVFrame* frame = av_frame_alloc();
            frame->format = enc->pix_fmt;
            frame->width = width;
            frame->height = height;
            av_frame_get_buffer(frame, 0);
            AVPacket* pkt = av_packet_alloc();
            // Rounds to the nearest frame: 4.0 seconds at 25 fps gives 100.
            const int frames = static_cast<int>(seconds * fps + 0.5);
            // Takes out every packet that is ready, stopping when the encoder wants more input or
            // has been flushed.
            auto drain = [&] {
                while (avcodec_receive_packet(enc, pkt) == 0) {
                    // Writing the header may change the stream's time base, so timestamps counted
                    // in frames are converted here.
                    av_packet_rescale_ts(pkt, enc->time_base, st->time_base);
                    pkt->stream_index = st->index;
                    av_interleaved_write_frame(fmt, pkt);
                }
            };
            for (int i = 0; i < frames; ++i) {
                // The encoder may still hold a reference to the last frame's buffer, so it must
                // not be painted over directly.
                av_frame_make_writable(frame);
                // With 4 colours and 100 frames, frame 24 gives 96 / 100 = 0 and frame 25 gives 1.
                // As i stays below `frames`, the index stays in range.
                Rgb c = colours.empty() ? Rgb{128, 128, 128}
                                        : colours[static_cast<size_t>(i) * colours.size() /
                                                  static_cast<size_t>(frames)];
                uint8_t y, u, v;
                toYuv(c, y, u, v);
                for (int row = 0; row < height; ++row)
                    std::fill_n(frame->data[0] + row * frame->linesize[0], width, y);
                if (movingBar) {
                    // At width 256 and 100 frames, the last frame has x = 253, so the bar is
                    // trimmed from 8 to 3 pixels to stay within the row.
                    const int x = i * width / std::max(frames, 1);
                    for (int row = 0; row < height; ++row)
                        std::fill_n(frame->data[0] + row * frame->linesize[0] + x,
                                    std::min(8, width - x), 235);
                }
                // In 4:2:0 one u and one v sample cover a 2 x 2 block, hence the halved sizes.
                for (int row = 0; row < height / 2; ++row) {
                    std::fill_n(frame->data[1] + row * frame->linesize[1], width / 2, u);
                    std::fill_n(frame->data[2] + row * frame->linesize[2], width / 2, v);
                }
                frame->pts = i;
                avcodec_send_frame(enc, frame);
                drain();
            }
            // A null frame starts the flush, releasing packets the encoder held back; they must be
            // written before the trailer.
            avcodec_send_frame(enc, nullptr);
            drain();
            av_write_trailer(fmt);
            av_packet_free(&pkt);
            av_frame_free(&frame);
        }
        // Closing flushes buffered output, so it has to come before the file is read.
        avio_closep(&fmt->pb);
        std::ifstream in(file, std::ios::binary);
        out.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
    avcodec_free_context(&enc);
    avformat_free_context(fmt);
    std::error_code ec;
    std::filesystem::remove(file, ec);
    if (out.empty()) return fail("the encoder wrote nothing");
    return out;
}

}  // namespace bhtest
