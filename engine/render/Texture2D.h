#pragma once
// A picture in memory that the front end shows (an image's `texture`): RGBA bytes, 8 bits per
// channel, top row first. The simulation writes it; the renderer uploads it again whenever
// `version` changes and frees its copy once the last holder lets the texture go.
#include <cstdint>
#include <vector>

namespace bh {

struct Texture2D {
    int width = 0;
    int height = 0;
    std::vector<uint8_t> rgba;  ///< width * height * 4 bytes
    /// Raised on every change of the pixels.
    uint64_t version = 0;

    void resize(int w, int h) {
        width = w;
        height = h;
        rgba.assign(static_cast<size_t>(w) * static_cast<size_t>(h) * 4, 0);
        ++version;
    }
    bool empty() const { return width <= 0 || height <= 0; }
};

}  // namespace bh
