#pragma once
// Pictures from bytes: PNG and JPEG (stb_image), nothing else. The format is told by the first
// bytes, never by a file name.
#include <string>
#include <string_view>

#include "engine/render/Texture2D.h"

namespace bh {

enum class ImageFormat { Unknown, Png, Jpeg };

class ImageDecoder {
  public:
    /// Pictures wider or higher than this are refused (a few thousand pixels is plenty for a
    /// card; a bomb of a header would ask for gigabytes).
    static constexpr int kMaxSide = 4096;

    /// The format of `bytes` by its signature.
    static ImageFormat formatOf(std::string_view bytes);
    /// The usual file extension of a format ("png", "jpg"); "" for Unknown.
    static const char* extensionOf(ImageFormat f);
    /// Decodes `bytes` into `out` (RGBA). False, with `error` set and `out` untouched, for
    /// anything that is not a whole PNG or JPEG of at most kMaxSide pixels a side.
    static bool decode(std::string_view bytes, Texture2D& out, std::string& error);
};

}  // namespace bh
