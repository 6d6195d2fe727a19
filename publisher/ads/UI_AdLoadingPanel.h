#pragma once
// The full-screen panel with the game's logo that stays up for 2 seconds of real time before
// every interstitial and rewarded ad, then runs the show it was given. Requests that overlap
// each get their own 2 seconds; a panel hidden by someone else meanwhile runs the waiting shows
// at once, so a request is never left without its show (and its answer).
#include <functional>
#include <vector>

#include "engine/core/Handle.h"
#include "engine/seq/Sequence.h"
#include "publisher/analytics/UI_BasePanel.h"

namespace bh {
class UIImage;
}

class UI_AdLoadingPanel : public UI_BasePanel {
    BH_COMPONENT(UI_AdLoadingPanel)
  public:
    /// Real seconds the panel stays up before its show.
    static constexpr double kSeconds = 2.0;
    /// The last one awake (the persistent overlay's), for the facade.
    static inline bh::Ref<UI_AdLoadingPanel> live;

    bh::Ref<bh::UIImage> Logo;

    void Awake() override;
    void Start() override;
    void OnDisable() override;
    void Initialize() override;
    void SetForInterstitial(std::function<void()> callback);
    void SetForRewarded(std::function<void()> callback);
    size_t waiting() const { return pending_.size(); }

  private:
    struct Waiting {
        double due;
        std::function<void()> fn;
    };
    bh::Sequence Run();
    static void call(std::function<void()>& fn);
    std::vector<Waiting> pending_;
    bh::SeqHandle running_;
};
