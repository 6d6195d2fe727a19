#pragma once
// Frames of a local video file (Debian's FFmpeg: libavformat, libavcodec, libswscale), scaled
// into an RGBA texture of a fixed size. Only plain files of the usual containers are opened
// (MP4/MOV, Matroska/WebM, AVI): no playlists, no network protocols, so a file from a download
// can never make the decoder reach anything else.
//
// Opening reads the container's header and the stream's parameters and decodes nothing;
// frames are decoded only when asked for (decodeUntil), so a run that shows no picture pays
// for none.
#include <memory>
#include <string>

#include "engine/render/Texture2D.h"

namespace bh {

class VideoDecoder {
  public:
    /// Videos wider or higher than this are refused. Pixels.
    static constexpr int kMaxSide = 4096;

    VideoDecoder();
    ~VideoDecoder();
    VideoDecoder(const VideoDecoder&) = delete;
    VideoDecoder& operator=(const VideoDecoder&) = delete;

    /// Opens `path`; false with `error` for a file that is not a video of an allowed container
    /// with a decodable video stream.
    bool open(const std::string& path, std::string& error);
    void close();
    bool isOpen() const;

    /// Seconds (0 when the container does not say).
    double length() const;
    /// Frames per second (the stream's own; 0 when unknown).
    double frameRate() const;
    int width() const;
    int height() const;

    /// Decodes up to the frame shown at `seconds` (from the start) and writes it into `target`
    /// at the target's size (resized to the video's size when empty). Going back (a loop) seeks
    /// to the start. Returns whether a new frame went into `target`.
    bool decodeUntil(double seconds, Texture2D& target);
    /// Frames decoded since opening.
    long framesDecoded() const;

  private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace bh
