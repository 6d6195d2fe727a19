// Picture decoding as the media cache's reader and the downloader use it (ImageDecoder): any
// bytes give a picture of at most the decoder's side, with one RGBA pixel per place, or a
// refusal that leaves the texture as it was; only bytes with a PNG or JPEG signature decode.
#include <string>

#include "engine/media/ImageDecoder.h"
#include "fuzz/FuzzTarget.h"

// In the libFuzzer program the decoder's own code (Debian's stb_image header) is compiled in
// here, so that its branches count as coverage and the sanitizers see inside it; the program's
// definitions take the place of the shared library's. The replay runner uses the library.
//
// Three checks of the undefined-behaviour sanitizer are left out there, as their reports are no
// fault of ours to mend and stop the run: a copy of a PNG's first data chunk of no bytes with
// memcpy(NULL, ..., 0) (legal chunks; every C library does nothing for it), and the shifts and
// the arithmetic of a JPEG's entropy decoding past the end of its data (the bit buffer's shift
// by more than 31 on a cut stream gives wrong pixels of a broken picture). Memory errors (the
// address sanitizer) and reads past an array (the bounds check) are still caught inside it.
#if defined(BUNHOUSE_LIBFUZZER)
#pragma clang diagnostic push
#pragma clang diagnostic ignored "-Weverything"
#pragma clang attribute push(                                                               \
    __attribute__((no_sanitize("nonnull-attribute", "shift", "signed-integer-overflow"))), \
    apply_to = function)
#define STB_IMAGE_IMPLEMENTATION
#include <stb_image.h>
#pragma clang attribute pop
#pragma clang diagnostic pop
#endif

BH_FUZZ_TARGET(image) {
    const std::string_view bytes = bhfuzz::text(data, size);
    bh::Texture2D texture;
    texture.width = 3;
    texture.height = 5;
    const uint64_t version = texture.version;
    std::string error;
    const bool decoded = bh::ImageDecoder::decode(bytes, texture, error);
    const bh::ImageFormat format = bh::ImageDecoder::formatOf(bytes);
    if (!decoded) {
        BH_FUZZ_CHECK(!error.empty(), "a refusal without a reason");
        BH_FUZZ_CHECK(texture.width == 3 && texture.height == 5 && texture.rgba.empty() &&
                          texture.version == version,
                      "a refused picture changed the texture");
        return;
    }
    BH_FUZZ_CHECK(format != bh::ImageFormat::Unknown, "bytes without a signature decoded");
    BH_FUZZ_CHECK(*bh::ImageDecoder::extensionOf(format) != '\0', "a format without an extension");
    BH_FUZZ_CHECK(
        texture.width >= 1 && texture.height >= 1 && texture.width <= bh::ImageDecoder::kMaxSide &&
            texture.height <= bh::ImageDecoder::kMaxSide,
        "a picture of " + std::to_string(texture.width) + " x " + std::to_string(texture.height));
    BH_FUZZ_CHECK(texture.rgba.size() ==
                      static_cast<size_t>(texture.width) * static_cast<size_t>(texture.height) * 4,
                  "the pixels do not fill the picture");
    BH_FUZZ_CHECK(texture.version != version, "a decoded picture did not move the version on");
}
