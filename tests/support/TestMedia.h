#pragma once
// Media that tests make themselves: PNG and JPEG pictures (stb_image_write) and short videos
// (FFmpeg's MPEG-4 encoder in an MP4 file), each of one flat colour per picture or frame, so a
// test can tell by a pixel what it is shown. Nothing is downloaded or read from elsewhere.
#include <cstdint>
#include <string>
#include <vector>

namespace bhtest {

struct Rgb {
    uint8_t r = 0, g = 0, b = 0;
};

std::string makePng(int width, int height, Rgb colour);
std::string makeJpeg(int width, int height, Rgb colour);
/// A PNG of the given pixels (RGB, row by row, width * height * 3 bytes).
std::string makePngOf(int width, int height, const std::vector<uint8_t>& rgb);
/// An MP4 of `seconds` at `fps`, `width` x `height`; frame i has colours[i * size / frames].
/// With `movingBar`, a white bar crosses the frames from left to right over the whole video.
/// Empty when the encoder is not there (the message in `error`).
std::string makeVideo(int width, int height, int fps, double seconds,
                      const std::vector<Rgb>& colours, std::string* error = nullptr,
                      bool movingBar = false);

}  // namespace bhtest
