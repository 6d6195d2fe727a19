// The publisher's UTF-16 file reader (QL::FileHandler::ReadEncodedFile): any bytes, odd counts
// and lone surrogates included, read as text without a crash.
#include <fstream>

#include "engine/core/Context.h"
#include "engine/platform/Log.h"
#include "engine/platform/Utf8.h"
#include "fuzz/FuzzTarget.h"
#include "publisher/boot/FileHandler.h"

BH_FUZZ_TARGET(encoded_file) {
    bh::Context context;
    bh::Log::setLevel(bh::LogLevel::Off);
    const std::string path = (bhfuzz::scratchFolder() / "encoded.txt").string();
    std::ofstream(path, std::ios::binary | std::ios::trunc)
        .write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    std::string text = QL::FileHandler::ReadEncodedFile(path);
    BH_FUZZ_CHECK(text.size() <= size * 2 + 3, "more text than the bytes can give");
    BH_FUZZ_CHECK(bh::Utf8::isValid(text), "the text read is not valid UTF-8");
}
