/*
 * Packs and unpacks complete gzip streams in memory with zlib, keeping no state between calls;
 * compress() throws on failure, while decompress() returns false.
 */
#include "sdk/analytics/Gzip.h"

#include <zlib.h>

#include <stdexcept>

namespace ga {

namespace {
// 15 window bits plus 16: write and read the gzip header and trailer rather than zlib's.
constexpr int kGzipWindowBits = 15 + 16;
}  // namespace

std::string Gzip::compress(std::string_view data) {
    z_stream zs{};
    if (deflateInit2(&zs, Z_DEFAULT_COMPRESSION, Z_DEFLATED, kGzipWindowBits, 8,
                     Z_DEFAULT_STRATEGY) != Z_OK)
        throw std::runtime_error("gzip: deflateInit2 failed");
    std::string out;
    // deflateBound() gives the worst-case size, so a single deflate() call with Z_FINISH can
    // complete the stream.
    out.resize(deflateBound(&zs, static_cast<uLong>(data.size())) + 32);
    zs.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(data.data()));
    zs.avail_in = static_cast<uInt>(data.size());
    zs.next_out = reinterpret_cast<Bytef*>(out.data());
    zs.avail_out = static_cast<uInt>(out.size());
    int rc = deflate(&zs, Z_FINISH);
    out.resize(zs.total_out);
    deflateEnd(&zs);
    // Thrown only after deflateEnd(), so zlib's memory is released on this path too.
    if (rc != Z_STREAM_END) throw std::runtime_error("gzip: deflate did not finish");
    return out;
}

bool Gzip::decompress(std::string_view data, std::string& out, size_t limit) {
    out.clear();
    z_stream zs{};
    if (inflateInit2(&zs, kGzipWindowBits) != Z_OK) return false;
    zs.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(data.data()));
    zs.avail_in = static_cast<uInt>(data.size());
    char buf[16384];
    int rc = Z_OK;
    while (rc == Z_OK) {
        zs.next_out = reinterpret_cast<Bytef*>(buf);
        zs.avail_out = sizeof buf;
        rc = inflate(&zs, Z_NO_FLUSH);
        if (rc != Z_OK && rc != Z_STREAM_END) break;
        // Only the bytes written in this round: 20000 unpacked bytes arrive as 16384 and then
        // 3616.
        out.append(buf, sizeof buf - zs.avail_out);
        // Checked after each append, so `out` passes the limit by at most one buffer before
        // unpacking stops.
        if (out.size() > limit) {
            rc = Z_BUF_ERROR;
            break;
        }
        // A full buffer may mean more output is waiting inside zlib, so only spare room proves the
        // input ran out.
        if (rc == Z_OK && zs.avail_in == 0 && zs.avail_out != 0) {
            rc = Z_DATA_ERROR;  // input ended before the stream did
            break;
        }
    }
    inflateEnd(&zs);
    // Bytes left over after the gzip trailer also count as failure.
    return rc == Z_STREAM_END && zs.avail_in == 0;
}

}  // namespace ga
