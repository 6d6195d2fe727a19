#pragma once
// The card's video surface: loads a video URL through the media cache and plays it, looping,
// into its 256 x 256 render target, which the surface's image shows.
//
// Downloads get three tries (1 s, then 2 s apart) and are at most 20 MiB. A cached file the
// player cannot open is deleted and downloaded again once; a downloaded one it cannot open is
// deleted, so a later card downloads it afresh. Loads carry a generation, as pictures do. The
// callback gets true when the video is handed to the player; `isPrepared` is set once it plays.
#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/media/VideoPlayer.h"
#include "engine/render/Texture2D.h"
#include "engine/seq/Sequence.h"
#include "engine/ui/UIImage.h"

class VideoDownloader : public bh::Component {
    BH_COMPONENT(VideoDownloader)
  public:
    using Callback = std::function<void(bool)>;
    static constexpr size_t kMaxBytes = 20u << 20;
    static constexpr double kTimeoutSeconds = 60;
    static constexpr int kTextureSize = 256;

    std::string videoURL = "https://quillory.invalid/inhouse/placeholder.mp4";
    bh::Ref<bh::VideoPlayer> videoPlayer;
    bh::Ref<bh::UIImage> rawImage;
    std::shared_ptr<bh::Texture2D> renderTexture;
    bool OneTime = false;
    /// The current video is ready and playing; the presenter clears it.
    bool isPrepared = false;
    bool onetime = false;  ///< not used
    /// Seconds each try may take (tests shorten it).
    double timeoutSeconds = kTimeoutSeconds;

    /// Whether `bytes` begin as a video file the player reads: an ISO media file (MP4, M4V,
    /// MOV: a box of type "ftyp" first) or a Matroska one (WebM, MKV: the EBML header).
    static bool looksLikeVideo(std::string_view bytes);

    void Start() override;
    bh::VideoPlayer* getVideoPlayer() const { return videoPlayer.get(); }
    void Initialize(const std::string& url, Callback callback);
    void ApplyVideo(const std::string& filePath);
    void OnVideoPrepared(bh::VideoPlayer& source);

    /// "idle", "loading", "playing" or "failed"; "cache" or "download".
    const std::string& state() const { return state_; }
    const std::string& source() const { return source_; }
    const std::string& lastError() const { return error_; }
    uint64_t generation() const { return generation_; }

  private:
    void setUp();
    void startDownload(Callback callback);
    void onPlayerError(const std::string& error);
    bh::SeqHandle download_;
    uint64_t generation_ = 0;
    bool listening_ = false;
    bool wantPrepared_ = false;
    bool retriedCache_ = false;
    std::string state_ = "idle";
    std::string source_;
    std::string error_;
};
