/*
 * Loads one picture at a time by URL and puts it on a UI image. Initialize leads to startLoad,
 * which clears the old picture, tries the cache and only then starts a download sequence. The
 * download checks a body by decoding it, and its final handler stores the bytes, shows the texture
 * and runs the callback. The generation number ties these steps together: the final handler of a
 * superseded load sees that it has moved on and does nothing.
 */
#include "publisher/inhouse/ImageDownloader.h"

#include "engine/core/Object.h"
#include "engine/data/Register.h"
#include "engine/media/ImageDecoder.h"
#include "engine/platform/DataFolder.h"
#include "engine/platform/Log.h"
#include "engine/seq/Sequences.h"
#include "publisher/inhouse/InHouseReport.h"
#include "publisher/inhouse/MediaCache.h"
#include "publisher/inhouse/MediaDownload.h"

void ImageDownloader::Start() {
    if (!image) image = bh::Ref<bh::UIImage>(object().getComponent<bh::UIImage>());
    object().setActive(false);
}

void ImageDownloader::Initialize(const std::string& url, Callback callback) {
    imageURL = url;
    startLoad(std::move(callback));
}

// Looks the image up itself when needed, so a picture can be applied before Start has run. A null
// texture empties the image.
void ImageDownloader::ApplyImage(std::shared_ptr<bh::Texture2D> texture) {
    if (!image) image = bh::Ref<bh::UIImage>(object().getComponent<bh::UIImage>());
    if (image) image->texture = std::move(texture);
}

bool ImageDownloader::showCached(const Callback& callback) {
    MediaCache cache;
    const auto path = cache.find(imageURL, MediaKind::Image);
    if (path.empty()) return false;
    bh::Log::debug("Loading cached image from " + path.string());
    std::string bytes;
    auto texture = std::make_shared<bh::Texture2D>();
    std::string error;
    bh::FileResult read = bh::DataFolder::readRegularFile(path, kMaxBytes, bytes);
    if (read.ok() && bh::ImageDecoder::decode(bytes, *texture, error)) {
        ApplyImage(std::move(texture));
        state_ = "shown";
        source_ = "cache";
        if (callback) callback(true);
        return true;
    }
    // Only a file that was found but could not be read or decoded gets here; a plain miss returned
    // earlier without counting. Returning false sends startLoad on to the download.
    ++cacheRefusals_;
    bh::Log::warning("[QL] the cached picture " + path.filename().string() +
                     " does not read as a picture (" + (read.ok() ? error : read.message) +
                     "); it is deleted and downloaded again");
    cache.remove(imageURL, MediaKind::Image);
    return false;
}

void ImageDownloader::startLoad(Callback callback) {
    // Raised before anything else, so a load with generation 1 that answers after a second one has
    // started finds 2 and returns.
    const uint64_t generation = ++generation_;
    stopSequence(download_);
    ApplyImage(nullptr);
    bh::Log::debug("FileName: " + InHouseReport::fileNameOf(imageURL));
    state_ = "loading";
    source_.clear();
    error_.clear();
    if (showCached(callback)) return;
    bh::Ref<ImageDownloader> self(this);
    const std::string url = imageURL;
    // Shared by two of the handlers below: the check decodes a body into it and the final handler
    // takes the texture out, so the accepted bytes need no second decoding.
    auto decoded = std::make_shared<std::shared_ptr<bh::Texture2D>>();
    download_ = startSequence(inhouse::downloadWithRetries(
        *this, url, timeoutSeconds, kMaxBytes,
        [self, generation] { return self && self->generation_ == generation; },
        [decoded](const std::string& body, std::string& reason) {
            auto t = std::make_shared<bh::Texture2D>();
            if (!bh::ImageDecoder::decode(body, *t, reason)) return false;
            *decoded = std::move(t);
            return true;
        },
        [self, generation, url, decoded, callback](inhouse::Download d) {
            ImageDownloader* me = self.get();
            if (!me || me->generation_ != generation) return;
            if (!d.ok) {
                me->state_ = "failed";
                me->error_ = d.error;
                bh::Log::error("Error downloading image: " + d.error);
                return;
            }
            bh::Log::debug("Downloaded image from " + url);
            // The extension follows the format of the bytes themselves, whatever the URL ends in.
            const char* ext = bh::ImageDecoder::extensionOf(bh::ImageDecoder::formatOf(d.bytes));
            MediaCache().store(url, MediaKind::Image, ext, d.bytes);
            me->ApplyImage(std::move(*decoded));
            me->state_ = "shown";
            me->source_ = "download";
            // Comes last: the callback may start another load through Initialize, and nothing here
            // touches the component afterwards.
            if (callback) callback(true);
        }));
}

BH_REGISTER_COMPONENT(ImageDownloader) {
    type.field("imageURL", &ImageDownloader::imageURL);
    type.field("image", &ImageDownloader::image);
}
