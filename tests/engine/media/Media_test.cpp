// Pictures and videos from bytes: which inputs decode, to what, and which are refused; a video's
// length, frame rate and frames at given times, looping back to the start.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>

#include "engine/media/ImageDecoder.h"
#include "engine/media/VideoDecoder.h"
#include "tests/engine/platform/TempFolder.h"
#include "tests/support/TestMedia.h"

namespace {

using bhtest::Rgb;

// Judges a picture by its centre pixel alone, which is enough for the one-colour pictures made
// here. For 40 x 30 the index is (15 * 40 + 20) * 4 = 2480, the red byte of that pixel. Colour may
// differ by the tolerance, since JPEG and video are lossy, but alpha must be exactly 255. An empty
// texture is never near, so no pixel is read from it.
bool near(const bh::Texture2D& t, Rgb c, int tolerance = 24) {
    if (t.empty()) return false;
    const size_t mid = (static_cast<size_t>(t.height / 2) * static_cast<size_t>(t.width) +
                        static_cast<size_t>(t.width / 2)) *
                       4;
    auto d = [&](int a, int b) { return std::abs(a - b) <= tolerance; };
    return d(t.rgba[mid], c.r) && d(t.rgba[mid + 1], c.g) && d(t.rgba[mid + 2], c.b) &&
           t.rgba[mid + 3] == 255;
}

// An input of the image fuzz target's corpus (fuzz/corpus/image).
std::string readFixture(const std::string& name) {
    // A fixture that can't be opened gives an empty string. The table then fails on the format,
    // because empty input is Unknown, so a lost file can't pass for a refused one.
    std::ifstream in(std::string(BUNHOUSE_SOURCE_DIR) + "/fuzz/corpus/image/" + name,
                     std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

TEST(ImageDecoder, DecodesPngAndJpegAndRefusesTheRest) {
    const std::string png = bhtest::makePng(40, 30, {200, 30, 40});
    const std::string jpeg = bhtest::makeJpeg(64, 32, {20, 180, 60});
    std::string bomb = png;  // a header that claims 100000 x 100000 pixels
    // A PNG's width is at bytes 16 to 19, after the 8-byte signature and the first chunk's length
    // and type. It is stored high byte first: 00 01 86 a0 is 100000.
    bomb[16] = 0, bomb[17] = 1, bomb[18] = static_cast<char>(0x86),
    bomb[19] = static_cast<char>(0xa0);
    // The height follows in the same form. At four bytes a pixel such a picture would need 40 GB,
    // so it has to be refused from its header.
    bomb[20] = 0, bomb[21] = 1, bomb[22] = static_cast<char>(0x86),
    bomb[23] = static_cast<char>(0xa0);
    // Size and colour are compared only for inputs that decode. The format is compared for refused
    // ones too.
    struct Case {
        const char* name;
        std::string bytes;
        bool decodes;
        int width, height;
        Rgb colour;
        bh::ImageFormat format;
    };
    const Case cases[] = {
        {"a PNG", png, true, 40, 30, {200, 30, 40}, bh::ImageFormat::Png},
        {"a JPEG", jpeg, true, 64, 32, {20, 180, 60}, bh::ImageFormat::Jpeg},
        {"a PNG cut in half", png.substr(0, png.size() / 2), false, 0, 0, {}, bh::ImageFormat::Png},
        {"a PNG signature and noise",
         png.substr(0, 8) + std::string(200, 'x'),
         false,
         0,
         0,
         {},
         bh::ImageFormat::Png},
        {"a header of 100000 pixels a side", bomb, false, 0, 0, {}, bh::ImageFormat::Png},
        {"an HTML page",
         "<html><body>portal</body></html>",
         false,
         0,
         0,
         {},
         bh::ImageFormat::Unknown},
        {"nothing", "", false, 0, 0, {}, bh::ImageFormat::Unknown},
        // Found by the image fuzz target: the decoder wrote past its table for this one, and
        // decoded the next one with a table it never read.
        {"a JPEG whose Huffman table counts 4080 codes",
         readFixture("crash_huffman_table_over_256_codes.jpg"),
         false,
         0,
         0,
         {},
         bh::ImageFormat::Jpeg},
        {"a PNG of 109 bytes whose data chunk claims 1 GiB (the decoder asked for 2 GiB)",
         readFixture("crash_data_chunk_longer_than_the_file.png"),
         false,
         0,
         0,
         {},
         bh::ImageFormat::Png},
        {"a JPEG whose scan uses a Huffman table it never defined",
         readFixture("crash_scan_with_undefined_huffman_table.jpg"),
         false,
         0,
         0,
         {},
         bh::ImageFormat::Jpeg},
        {"a GIF", "GIF89a\x01\x00\x01\x00\x00\x00\x00;", false, 0, 0, {}, bh::ImageFormat::Unknown},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Recognising a format is separate from decoding it: the PNG cut in half is still Png,
        // though decode refuses it.
        EXPECT_EQ(bh::ImageDecoder::formatOf(c.bytes), c.format);
        bh::Texture2D t;
        std::string error;
        // A wrong result here ends the whole test, so the cases after it don't run.
        ASSERT_EQ(bh::ImageDecoder::decode(c.bytes, t, error), c.decodes) << error;
        if (!c.decodes) {
            // A refusal must leave no half-filled picture behind and must give a reason.
            EXPECT_TRUE(t.empty());
            EXPECT_FALSE(error.empty());
            continue;
        }
        EXPECT_EQ(t.width, c.width);
        EXPECT_EQ(t.height, c.height);
        EXPECT_TRUE(near(t, c.colour));
    }
}

// Each test gets a folder and a freshly encoded clip of its own, so files written by one test are
// not there for the next.
class VideoDecoderTest : public ::testing::Test {
  protected:
    void SetUp() override {
        std::string error;
        // Two seconds at 10 frames per second: red, then blue.
        bytes = bhtest::makeVideo(64, 48, 10, 2.0, {{220, 20, 20}, {20, 20, 220}}, &error);
        // A fatal failure in SetUp keeps the test body from running, so a failed encode is
        // reported as such and not as a decoder error.
        ASSERT_FALSE(bytes.empty()) << error;
        dir.write("clip.mp4", bytes);
    }
    std::string path(const std::string& name) const { return (dir.path() / name).string(); }
    bhtest::TempFolder dir;
    std::string bytes;
};

TEST_F(VideoDecoderTest, OpensWithoutDecodingAndGivesTheFrameOfEachTime) {
    bh::VideoDecoder v;
    std::string error;
    ASSERT_TRUE(v.open(path("clip.mp4"), error)) << error;
    // The margin is one and a half frames of 0.1 s, as containers may count the last frame's
    // duration differently.
    EXPECT_NEAR(v.length(), 2.0, 0.15);
    EXPECT_NEAR(v.frameRate(), 10.0, 0.01);
    EXPECT_EQ(v.width(), 64);
    EXPECT_EQ(v.height(), 48);
    EXPECT_EQ(v.framesDecoded(), 0);  // opening decodes nothing

    bh::Texture2D target;
    target.resize(32, 32);  // frames are scaled to the target's size
    struct Step {
        double at;
        Rgb colour;
    };
    // The colour changes at 1.0 s, and the times keep well away from it, so being a frame off
    // doesn't matter. Going from 1.9 back to 0.2 makes the decoder start over.
    const Step steps[] = {{0.0, {220, 20, 20}},
                          {0.5, {220, 20, 20}},
                          {1.5, {20, 20, 220}},
                          {1.9, {20, 20, 220}},
                          {0.2, {220, 20, 20}}};  // the last: a loop
    for (const Step& s : steps) {
        SCOPED_TRACE(s.at);
        v.decodeUntil(s.at, target);
        EXPECT_EQ(target.width, 32);
        EXPECT_TRUE(near(target, s.colour, 40));
    }
    // The clip has 20 frames, and two passes plus two spare make 42. Decoding from the start for
    // each step would take about 1 + 6 + 16 + 20 + 3 = 46, so going forward must continue from the
    // last frame.
    EXPECT_LE(v.framesDecoded(), 2 * 20 + 2);
}

TEST_F(VideoDecoderTest, RefusesWhatIsNotAPlainVideoFile) {
    dir.write("list.m3u8", "#EXTM3U\n#EXTINF:1,\nhttps://127.0.0.1:1/x.ts\n");
    // The list names a clip that does open by itself, so only refusing the list format can make
    // this case pass.
    dir.write("concat.txt", "ffconcat version 1.0\nfile '" + path("clip.mp4") + "'\n");
    dir.write("half.mp4", bytes.substr(0, 200));
    dir.write("picture.png", bhtest::makePng(8, 8, {1, 2, 3}));
    dir.write("empty.mp4", "");
    // The last name is never written to the folder, which covers a path with no file.
    for (const char* name :
         {"list.m3u8", "concat.txt", "half.mp4", "picture.png", "empty.mp4", "missing.mp4"}) {
        SCOPED_TRACE(name);
        bh::VideoDecoder v;
        std::string error;
        EXPECT_FALSE(v.open(path(name), error));
        EXPECT_FALSE(error.empty());
        // A failed open must leave the decoder closed, not half open.
        EXPECT_FALSE(v.isOpen());
    }
}

}  // namespace
