#pragma once
// The card's picture surface: loads a picture URL through the media cache (publisher/inhouse/
// MediaCache.h) and shows it on the image of its object.
//
// A cached file is used when it decodes; one that does not is deleted and downloaded again. A
// download gets three tries (1 s, then 2 s apart), is at most 2 MiB, and counts only when it
// decodes as PNG or JPEG; the downloaded bytes are what the cache keeps. Each load carries a
// generation: a newer load makes any answer for an older one count for nothing. The callback
// gets true once the picture is on the image; a load that fails for good never calls it.
#include <functional>
#include <memory>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/render/Texture2D.h"
#include "engine/seq/Sequence.h"
#include "engine/ui/UIImage.h"

class ImageDownloader : public bh::Component {
    BH_COMPONENT(ImageDownloader)
  public:
    using Callback = std::function<void(bool)>;
    static constexpr size_t kMaxBytes = 2u << 20;
    static constexpr double kTimeoutSeconds = 10;

    std::string imageURL = "https://quillory.invalid/inhouse/placeholder.png";
    bh::Ref<bh::UIImage> image;
    /// Seconds each try may take (tests shorten it).
    double timeoutSeconds = kTimeoutSeconds;

    void Start() override;
    void Initialize(const std::string& url, Callback callback);
    /// Shows `texture` on the image (the previous one is let go).
    void ApplyImage(std::shared_ptr<bh::Texture2D> texture);

    /// For the driver and tests: "idle", "loading", "shown" or "failed", and where the picture
    /// came from ("cache" or "download").
    const std::string& state() const { return state_; }
    const std::string& source() const { return source_; }
    const std::string& lastError() const { return error_; }
    uint64_t generation() const { return generation_; }
    int cacheRefusals() const { return cacheRefusals_; }

  private:
    void startLoad(Callback callback);
    bool showCached(const Callback& callback);
    bh::SeqHandle download_;
    uint64_t generation_ = 0;
    std::string state_ = "idle";
    std::string source_;
    std::string error_;
    int cacheRefusals_ = 0;
};
