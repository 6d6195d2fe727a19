/*
 * Turns a video URL into a file the player can play, from the media cache or by a download that is
 * stored there first. `Initialize` begins a load and `ApplyVideo` hands the file to the player,
 * whose prepared and error events then finish it. `generation_` separates one load's download from
 * the next, while `wantPrepared_` decides whether player events are listened to. Failures are kept
 * in `state_` and `error_`; the callback is not called for them.
 */
#include "publisher/inhouse/VideoDownloader.h"

#include <cmath>

#include "engine/core/Object.h"
#include "engine/data/Register.h"
#include "engine/platform/Log.h"
#include "engine/seq/Sequences.h"
#include "publisher/inhouse/InHouseReport.h"
#include "publisher/inhouse/MediaCache.h"
#include "publisher/inhouse/MediaDownload.h"

void VideoDownloader::Start() {
    // `Initialize` may have come first and done the setup already; a second one would replace the
    // texture.
    if (!OneTime) setUp();
}

void VideoDownloader::setUp() {
    OneTime = true;
    renderTexture = std::make_shared<bh::Texture2D>();
    renderTexture->resize(kTextureSize, kTextureSize);
    // References assigned beforehand are kept; only missing ones are looked up on this object.
    if (!videoPlayer)
        videoPlayer = bh::Ref<bh::VideoPlayer>(object().getComponent<bh::VideoPlayer>());
    if (!rawImage) rawImage = bh::Ref<bh::UIImage>(object().getComponent<bh::UIImage>());
    object().setActive(true);
    // Player and image share one texture, so what the player draws is what the image shows.
    if (videoPlayer) videoPlayer->targetTexture = renderTexture;
    if (rawImage) rawImage->texture = renderTexture;
}

void VideoDownloader::Initialize(const std::string& url, Callback callback) {
    if (!OneTime) setUp();
    if (videoPlayer && !listening_) {
        // One listener for the surface's life; `wantPrepared_` stands for the subscription.
        listening_ = true;
        bh::Ref<VideoDownloader> self(this);
        videoPlayer->prepareCompleted.AddListener([self](bh::VideoPlayer& p) {
            if (self && self->wantPrepared_) self->OnVideoPrepared(p);
        });
        videoPlayer->errorReceived.AddListener([self](bh::VideoPlayer&, const std::string& e) {
            if (self && self->wantPrepared_) self->onPlayerError(e);
        });
    }
    wantPrepared_ = true;
    videoURL = url;
    // Raised before the download starts, which copies the new number; an older download then finds
    // itself unwanted.
    ++generation_;
    stopSequence(download_);
    // Each load gets its own single chance to replace a cached file that does not play.
    retriedCache_ = false;
    state_ = "loading";
    source_.clear();
    error_.clear();
    bh::Log::debug("FileName: " + InHouseReport::fileNameOf(videoURL));
    const auto path = MediaCache().find(videoURL, MediaKind::Video);
    if (!path.empty()) {
        source_ = "cache";
        ApplyVideo(path.string());
        // On a cache hit this runs before `Initialize` returns, so callers must have their state
        // ready before the call. The video may not be prepared yet; `isPrepared` tells that.
        if (callback) callback(true);
        bh::Log::debug("Loading cached image from " + path.string());
        return;
    }
    startDownload(std::move(callback));
}

// Also used by `onPlayerError` for a second fetch within the same load, so it reads `generation_`
// without raising it. The URL is copied because `videoURL` changes with the next load.
void VideoDownloader::startDownload(Callback callback) {
    const uint64_t generation = generation_;
    bh::Ref<VideoDownloader> self(this);
    const std::string url = videoURL;
    download_ = startSequence(inhouse::downloadWithRetries(
        *this, url, timeoutSeconds, kMaxBytes,
        [self, generation] { return self && self->generation_ == generation; },
        [](const std::string& body, std::string& reason) {
            // A captive portal's page or an error text answered with 200 is not cached as a
            // video (to be refused by the player only after it was written).
            if (body.empty())
                reason = "an empty body";
            else if (!looksLikeVideo(body))
                reason = "not a video file";
            // The reason doubles as the verdict: no reason means the body is accepted.
            return reason.empty();
        },
        [self, generation, url, callback](inhouse::Download d) {
            VideoDownloader* me = self.get();
            if (!me || me->generation_ != generation) return;
            // The caller gets no callback here; the card notices through `isPrepared` staying
            // false until its deadline.
            if (!d.ok) {
                me->state_ = "failed";
                me->error_ = d.error;
                bh::Log::error("Error downloading video: " + d.error);
                return;
            }
            // The player is given a path, not bytes, so a body that cannot be stored cannot be
            // played and the load fails.
            const auto path =
                MediaCache().store(url, MediaKind::Video, MediaCache::extensionOfUrl(url), d.bytes);
            if (path.empty()) {
                me->state_ = "failed";
                me->error_ = "the video could not be cached";
                return;
            }
            me->source_ = "download";
            me->retriedCache_ = true;  // a fresh file that fails is not fetched again now
            me->ApplyVideo(path.string());
            if (callback) callback(true);
            bh::Log::debug("Downloaded image from " + url);
        }));
}

bool VideoDownloader::looksLikeVideo(std::string_view b) {
    // The size test must come first: `substr(4, 4)` throws on a body shorter than 4 bytes.
    if (b.size() >= 8 && b.substr(4, 4) == "ftyp") return true;
    return b.size() >= 4 && b.substr(0, 4) == std::string_view("\x1a\x45\xdf\xa3", 4);
}

void VideoDownloader::ApplyVideo(const std::string& filePath) {
    if (!videoPlayer) return;
    videoPlayer->Stop();
    videoPlayer->url = filePath;
    videoPlayer->Play();
    bh::Log::debug("InHouseVideoLength_B_" +
                   std::to_string(static_cast<long>(videoPlayer->length())));
}

// Completes the load: `isPrepared` releases the card's timer, which reads the length next.
// Clearing `wantPrepared_` makes later player events go unheard until the next `Initialize`.
void VideoDownloader::OnVideoPrepared(bh::VideoPlayer& source) {
    bh::Log::debug("InHouseVideoLength_C_" + std::to_string(static_cast<long>(source.length())));
    isPrepared = true;
    state_ = "playing";
    source.Play();
    bh::Log::debug(std::string("InHouseVideoLength_D_") + (isPrepared ? "True" : "False"));
    wantPrepared_ = false;
}

void VideoDownloader::onPlayerError(const std::string& error) {
    // The file in the cache does not play: it goes, and (once per load) comes again.
    MediaCache().remove(videoURL, MediaKind::Video);
    if (!retriedCache_) {
        retriedCache_ = true;
        bh::Log::warning("[QL] the cached video does not play (" + error +
                         "); it is deleted and downloaded again");
        // No callback this time, because the cache hit already gave its true. `wantPrepared_`
        // stays set so that the new file's events are heard; if that file fails too,
        // `retriedCache_` leads to the final failure below.
        startDownload(nullptr);
        return;
    }
    wantPrepared_ = false;
    state_ = "failed";
    error_ = error;
    bh::Log::error("Error downloading video: the file does not play (" + error + ")");
}

BH_REGISTER_COMPONENT(VideoDownloader) {
    type.field("videoURL", &VideoDownloader::videoURL);
    type.field("videoPlayer", &VideoDownloader::videoPlayer);
    type.field("rawImage", &VideoDownloader::rawImage);
    type.field("OneTime", &VideoDownloader::OneTime);
    type.field("isPrepared", &VideoDownloader::isPrepared);
}
