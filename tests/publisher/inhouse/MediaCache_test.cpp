// The media cache: every URL, however hostile its last segment, lands on a hash name inside the
// cache folder; storing replaces atomically; the folder keeps to its cap by evicting the least
// recently used files.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <thread>

#include "engine/core/Context.h"
#include "engine/platform/DataFolder.h"
#include "publisher/inhouse/InHouseReport.h"
#include "publisher/inhouse/MediaCache.h"
#include "publisher/inhouse/StoreLink.h"
#include "tests/engine/platform/TempFolder.h"

namespace {

namespace fs = std::filesystem;

// Each row is stored through one shared cache, and the checks after the loop then look at the
// folder as a whole. The progress file beside the cache folder is the witness: if a URL's own text
// ever chose the path, a row such as the one with ..%2F..%2F could overwrite "progress".
TEST(MediaCache, HostileNamesLandOnHashesInsideTheFolder) {
    bhtest::TempFolder data;
    data.write("AreaStatusFile_Unlock_0.json", "progress");
    MediaCache cache(data.path() / MediaCache::kFolderName);
    struct Case {
        const char* name;
        std::string url;
        MediaKind kind;
        // For a picture the URL's own ending plays no part: b.JPEG is stored with "jpg", and the
        // row ending in .json with "png".
        std::string extension;  // given by the caller (a picture's format, a video URL's)
        std::string expectedExtension;
    };
    const Case cases[] = {
        {"a plain picture", "https://h/media/a.png", MediaKind::Image, "png", "png"},
        {"a JPEG", "https://h/media/b.JPEG", MediaKind::Image, "jpg", "jpg"},
        {"dots", "https://h/media/..", MediaKind::Image, "png", "png"},
        {"escaped dots", "https://h/media/..%2F..%2FAreaStatusFile_Unlock_0.json", MediaKind::Image,
         "png", "png"},
        {"a progress file's name", "https://h/AreaStatusFile_Unlock_0.json", MediaKind::Image,
         "png", "png"},
        {"a query string", "https://h/pic?name=../../prefs.json", MediaKind::Image, "png", "png"},
        {"no name", "https://h/", MediaKind::Image, "png", "png"},
        {"a video", "https://h/v/clip.mp4?x=1", MediaKind::Video,
         MediaCache::extensionOfUrl("https://h/v/clip.mp4?x=1"), "mp4"},
        {"a video named .sh", "https://h/v/run.sh", MediaKind::Video,
         MediaCache::extensionOfUrl("https://h/v/run.sh"), "mp4"},
        {"a webm video", "https://h/v/x.WebM", MediaKind::Video,
         MediaCache::extensionOfUrl("https://h/v/x.WebM"), "webm"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The row's label doubles as the file's content, so store takes these bytes without their
        // being a real picture or video.
        const fs::path p = cache.store(c.url, c.kind, c.extension, c.name);
        ASSERT_FALSE(p.empty());
        // The hash covers the whole URL, query included. For videos the ending is held to known
        // ones: run.sh ends up as mp4, and x.WebM keeps its type in lower case.
        EXPECT_EQ(p.filename().string(), MediaCache::hashOf(c.url) + "." + c.expectedExtension);
        EXPECT_EQ(p.parent_path(), cache.folder());
        EXPECT_TRUE(cache.isInside(p));
        // The lookup gets no extension, so it has to reach the stored file from the URL and kind
        // alone.
        EXPECT_EQ(cache.find(c.url, c.kind), p);
        // A fixed length keeps the file name short however long the URL is.
        EXPECT_EQ(MediaCache::hashOf(c.url).size(), 64u);
    }
    EXPECT_EQ(data.read("AreaStatusFile_Unlock_0.json"), "progress");
    // Ten different URLs give ten files: none shared a name, and none was evicted under the
    // default cap.
    EXPECT_EQ(cache.contents().size(), std::size(cases));
    // This walks the real directory instead of contents(), so a temporary file that the cache's
    // own list might leave out would still show.
    for (const auto& entry : fs::directory_iterator(cache.folder()))
        EXPECT_EQ(entry.path().filename().string().find(".tmp-"), std::string::npos);
    EXPECT_FALSE(cache.isInside(data.path() / "AreaStatusFile_Unlock_0.json"));
    // This path begins with the cache folder's path but leads out of it, so comparing the leading
    // text would not be enough.
    EXPECT_FALSE(cache.isInside(cache.folder() / ".." / "AreaStatusFile_Unlock_0.json"));
    // Two URLs with the same last segment are two files.
    EXPECT_NE(MediaCache::fileNameFor("https://a/x.png", MediaKind::Image),
              MediaCache::fileNameFor("https://b/x.png", MediaKind::Image));
}

TEST(MediaCache, ALinkOutOfTheFolderIsNeitherFoundNorCounted) {
    bhtest::TempFolder data;
    data.write("secret.txt", "secret");
    MediaCache cache(data.path() / MediaCache::kFolderName);
    fs::create_directories(cache.folder());
    const std::string url = "https://h/a.png";
    // The link carries the very name the cache uses for this URL, so an empty find means the link
    // was refused, not that nothing was there.
    fs::create_symlink(data.path() / "secret.txt",
                       cache.folder() / MediaCache::fileNameFor(url, MediaKind::Image, "png"));
    EXPECT_TRUE(cache.find(url, MediaKind::Image).empty());
    EXPECT_TRUE(cache.contents().empty());
    // Storing replaces the link with a file of its own; the target stays as it was.
    ASSERT_FALSE(cache.store(url, MediaKind::Image, "png", "picture").empty());
    // Had store written through the link, this file would now read "picture".
    EXPECT_EQ(data.read("secret.txt"), "secret");
}

// The cap of 250 bytes holds two files of 100 bytes but not three, so the third store has to evict
// exactly one.
TEST(MediaCache, KeepsToItsCapByEvictingTheLeastRecentlyUsed) {
    bhtest::TempFolder data;
    MediaCache cache(data.path() / MediaCache::kFolderName, 250);
    auto store = [&](const std::string& url) {
        EXPECT_FALSE(cache.store(url, MediaKind::Image, "png", std::string(100, 'x')).empty());
        // Eviction goes by these times; two files with the same time would leave the choice
        // between them open.
        std::this_thread::sleep_for(std::chrono::milliseconds(15));  // distinct modification times
    };
    store("https://h/1.png");
    store("https://h/2.png");
    // A find counts as a use and changes the order of eviction: without this call file 1 would be
    // the oldest and would go instead of 2.
    EXPECT_FALSE(cache.find("https://h/1.png", MediaKind::Image).empty());  // 1 is used again
    std::this_thread::sleep_for(std::chrono::milliseconds(15));
    store("https://h/3.png");  // 300 bytes: the least recently used (2) goes
    EXPECT_FALSE(cache.find("https://h/1.png", MediaKind::Image).empty());
    EXPECT_TRUE(cache.find("https://h/2.png", MediaKind::Image).empty());
    EXPECT_FALSE(cache.find("https://h/3.png", MediaKind::Image).empty());
    // Files 1 and 3 remain, 200 bytes together.
    EXPECT_LE(cache.totalBytes(), 250u);
    // One file over the cap alone is kept (it is the one in use), the others go.
    ASSERT_FALSE(
        cache.store("https://h/big.png", MediaKind::Image, "png", std::string(400, 'y')).empty());
    // The 400 bytes of the new file exceed the cap by themselves, so evicting 1 and 3 cannot bring
    // the total under it, yet both go.
    EXPECT_EQ(cache.contents().size(), 1u);
}

// The whole string has to fit one of the two stores' forms; a correct beginning is not enough, as
// the rows with an added parameter, fragment or line break show.
TEST(StoreLink, OnlyTheStoresDocumentedFormsPass) {
    struct Case {
        std::string url;
        bool passes;
    };
    // In play.google.com.evil.example the store's name is only the start of another host, and
    // before an @ it is user information, not a host. A package id needs two or more parts, each
    // starting with a letter: com.q_1.a2 passes, pizza and 1com.q.p do not.
    const Case cases[] = {
        {"https://play.google.com/store/apps/details?id=com.quillory.pizza", true},
        {"https://play.google.com/store/apps/details?id=com.q_1.a2", true},
        {"https://apps.apple.com/app/id1234567890", true},
        {"https://apps.apple.com/us/app/pizza-shop/id1234567890", true},
        {"intent://details?id=com.x.y#Intent;scheme=market;end", false},
        {"market://details?id=com.quillory.pizza", false},
        {"file:///etc/passwd", false},
        {"javascript:alert(1)", false},
        {"JavaScript:alert(1)", false},
        {"http://play.google.com/store/apps/details?id=com.quillory.pizza", false},
        {"https://play.google.com.evil.example/store/apps/details?id=com.q.p", false},
        {"https://play.google.com@evil.example/store/apps/details?id=com.q.p", false},
        {"https://play.google.com:8443/store/apps/details?id=com.q.p", false},
        {"https://evil.example/store/apps/details?id=com.q.p", false},
        {"https://play.google.com/store/apps/details?id=com.q.p&url=https://evil.example", false},
        {"https://play.google.com/store/apps/details?id=com.q.p#x", false},
        {"https://play.google.com/store/apps/details?id=pizza", false},
        {"https://play.google.com/store/apps/details?id=com..p", false},
        {"https://play.google.com/store/apps/details?id=1com.q.p", false},
        {"https://play.google.com/store/apps/details?id=", false},
        {"https://play.google.com/store/apps/details?id=com.q.p\n", false},
        {"https://apps.apple.com/app/id", false},
        {"https://apps.apple.com/app/id12ab", false},
        {"https://apps.apple.com/us/app/Pizza/id12", false},
        {"https://apps.apple.com/us/app/pizza/id12/../../x", false},
        {"", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.url);
        EXPECT_EQ(StoreLink::isStoreLink(c.url), c.passes);
    }
}

TEST(InHouseReport, PartsKeepToTheAllowedCharactersAndLength) {
    struct Case {
        std::string in, out;
    };
    // Replacement goes byte by byte: é is two bytes in UTF-8 and gives two underscores. An empty
    // part becomes "none", so a report has no blank field, and 100 characters are cut to 64.
    const Case cases[] = {
        {"com.quillory.pizza", "com.quillory.pizza"},
        {"a:b:c", "a_b_c"},
        {"line\nbreak", "line_break"},
        {"{\"x\"}", "__x__"},
        {std::string(100, 'z'), std::string(64, 'z')},
        {"", "none"},
        {"é", "__"},
    };
    for (const Case& c : cases) EXPECT_EQ(InHouseReport::part(c.in), c.out) << c.in;
    EXPECT_EQ(InHouseReport::fileNameOf("https://h/media/a.png?v=2#x"), "a.png");
    // A URL without a last segment gives an empty name here; turning that into "none" is left to
    // part().
    EXPECT_EQ(InHouseReport::fileNameOf("https://h/"), "");
}

}  // namespace
