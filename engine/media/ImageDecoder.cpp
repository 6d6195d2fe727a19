#include "engine/media/ImageDecoder.h"

#include <stb_image.h>

#include <climits>
#include <cstdint>
#include <cstring>

namespace bh {

namespace {

// Whether the Huffman tables of a JPEG are fit for stb_image (Debian's, 2022), which checks
// neither of two things before it uses them: that a table's sixteen counts add up to at most
// 256 codes (it writes them into arrays of 257 and 256 entries; the counts may add up to 4080),
// and that each table a scan uses was defined (it decodes with whatever the memory held). The
// marker segments are walked as the decoder walks them, entropy-coded data skipped to the next
// marker, the tables between the scans of a progressive picture included.
bool jpegTablesFit(std::string_view b) {
    const auto* p = reinterpret_cast<const unsigned char*>(b.data());
    const size_t n = b.size();
    auto at = [&](size_t i) -> unsigned { return i < n ? p[i] : 0; };
    bool defined[2][4] = {};  // [DC, AC][table id]
    bool progressive = false;
    size_t i = 2;  // past the start-of-image marker
    while (i + 1 < n) {
        if (p[i] != 0xff) {  // entropy-coded data: on to the next marker
            ++i;
            continue;
        }
        const unsigned m = p[i + 1];
        if (m == 0xff) {  // fill byte
            ++i;
            continue;
        }
        if (m == 0x00 || m == 0x01 || m == 0xd8 || (m >= 0xd0 && m <= 0xd7)) {
            i += 2;  // a stuffed 0xff, or a marker without a segment
            continue;
        }
        if (m == 0xd9) return true;  // end of image
        const size_t length = (at(i + 2) << 8) | at(i + 3);
        if (m == 0xc2) progressive = true;
        if (m == 0xc4) {
            const size_t end = i + 2 + length;
            for (size_t t = i + 4; t < end && t < n;) {
                const unsigned kind = at(t) >> 4, id = at(t) & 15;
                unsigned codes = 0;
                for (size_t k = 1; k <= 16; ++k) codes += at(t + k);
                if (codes > 256) return false;
                if (kind <= 1 && id <= 3) defined[kind][id] = true;
                t += 17 + codes;
            }
        }
        if (m == 0xda) {
            const unsigned components = at(i + 4);
            const unsigned spectralStart = at(i + 5 + 2 * components);
            for (unsigned c = 0; c < components; ++c) {
                const unsigned tables = at(i + 6 + 2 * c);
                const bool dc = !progressive || spectralStart == 0;
                const bool ac = !progressive || spectralStart != 0;
                if (dc && (tables >> 4) <= 3 && !defined[0][tables >> 4]) return false;
                if (ac && (tables & 15) <= 3 && !defined[1][tables & 15]) return false;
            }
        }
        i += 2 + length;
    }
    return true;
}

// Whether every chunk of a PNG lies within the bytes. stb_image grows its buffer to a data
// chunk's declared length before it reads the chunk: 109 bytes that declare a chunk of 1 GiB
// had it ask for 2 GiB.
bool pngChunksFit(std::string_view b) {
    const auto* p = reinterpret_cast<const unsigned char*>(b.data());
    const size_t n = b.size();
    for (size_t i = 8; i + 8 <= n;) {
        const uint64_t length =
            (uint64_t{p[i]} << 24) | (p[i + 1] << 16) | (p[i + 2] << 8) | p[i + 3];
        if (length + 12 > n - i) return false;  // the length, the type, the data, the check
        if (std::memcmp(p + i + 4, "IEND", 4) == 0) return true;
        i += 12 + length;
    }
    return true;
}

}  // namespace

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
    if (formatOf(bytes) == ImageFormat::Png && !pngChunksFit(bytes)) {
        error = "unreadable picture: a chunk longer than the file";
        return false;
    }
    if (formatOf(bytes) == ImageFormat::Jpeg && !jpegTablesFit(bytes)) {
        error =
            "unreadable picture: a Huffman table of more than 256 codes, or none where a scan "
            "needs one";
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
