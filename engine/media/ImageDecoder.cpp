#include "engine/media/ImageDecoder.h"

#include <stb_image.h>

#include <climits>
#include <cstring>

namespace bh {

ImageFormat ImageDecoder::formatOf(std::string_view b) {
    static const unsigned char png[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
    if (b.size() >= 8 && std::memcmp(b.data(), png, 8) == 0) return ImageFormat::Png;
    if (b.size() >= 3 && static_cast<unsigned char>(b[0]) == 0xff &&
        static_cast<unsigned char>(b[1]) == 0xd8 && static_cast<unsigned char>(b[2]) == 0xff)
        return ImageFormat::Jpeg;
    return ImageFormat::Unknown;
}

const char* ImageDecoder::extensionOf(ImageFormat f) {
    switch (f) {
        case ImageFormat::Png:
            return "png";
        case ImageFormat::Jpeg:
            return "jpg";
        case ImageFormat::Unknown:
            break;
    }
    return "";
}

bool ImageDecoder::decode(std::string_view bytes, Texture2D& out, std::string& error) {
    if (formatOf(bytes) == ImageFormat::Unknown) {
        error = "not a PNG or JPEG picture";
        return false;
    }
    if (bytes.size() > static_cast<size_t>(INT_MAX)) {
        error = "picture too large";
        return false;
    }
    const auto* data = reinterpret_cast<const stbi_uc*>(bytes.data());
    const int length = static_cast<int>(bytes.size());
    int w = 0, h = 0, channels = 0;
    if (!stbi_info_from_memory(data, length, &w, &h, &channels)) {
        error = std::string("unreadable picture: ") + stbi_failure_reason();
        return false;
    }
    if (w <= 0 || h <= 0 || w > kMaxSide || h > kMaxSide) {
        error = "picture of " + std::to_string(w) + " x " + std::to_string(h) +
                " pixels; at most " + std::to_string(kMaxSide) + " a side";
        return false;
    }
    stbi_uc* pixels = stbi_load_from_memory(data, length, &w, &h, &channels, 4);
    if (!pixels) {
        error = std::string("unreadable picture: ") + stbi_failure_reason();
        return false;
    }
    out.width = w;
    out.height = h;
    out.rgba.assign(pixels, pixels + static_cast<size_t>(w) * static_cast<size_t>(h) * 4);
    ++out.version;
    stbi_image_free(pixels);
    return true;
}

}  // namespace bh
