#pragma once
// A bonus pad. Its floating sign counts down ("Get Free Coins In 5 Sec" ... 2) and then offers
// "Get 25 Free Coins": from then on a player standing on the pad is offered the bonus for
// watching a rewarded ad. The sign pops up while the player is on the pad.
#include <cstdint>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/core/Object.h"
#include "engine/seq/Sequence.h"

namespace bh {
class UIText;
}

class BonusTrigger_UI_Canvas : public bh::Component {
    BH_COMPONENT(BonusTrigger_UI_Canvas)
  public:
    /// The sign's shown scale: a world canvas of 100 units a metre at just over 1 cm a unit.
    static constexpr float kSignScale = 1.0f / 98.0f;
    static constexpr float kCoinScale = 1.1f;
    /// The offer's text; it names 25 whatever the spawner pays, so the level data pays 25.
    static constexpr const char* kOfferText = "Get 25 Free Coins";
    static constexpr int32_t kOfferAmount = 25;

    bh::Ref<bh::Object> signObject;       ///< at 0 scale until the player steps on the pad
    bh::Ref<bh::Object> CoinVisual;       ///< the coin model on the pad
    float Ui_PopTime = 0;                 ///< seconds of the sign's pop
    bh::Ref<bh::UIText> _IntructionText;  ///< the countdown and offer text
    bool IsTimeUp = false;                ///< the countdown has ended; the offer is live
    bh::SeqHandle Ads_Coroutine_Obj;      ///< the running countdown
    int32_t Ads_Timer = 6;                ///< the countdown's start, in seconds
    int32_t t = 0;                        ///< the countdown's current value

    void Start() override;
    void OnTriggerEnter(bh::Collider& other) override;
    void OnTriggerStay(bh::Collider& other) override;
    void OnTriggerExit(bh::Collider& other) override;
    void OnDestroy() override { closeOffer(); }

    void Show_Ad_In_Few_Seconds();
    void Quit_CoRoutine();
    /// Shows the sign (and swells the coin); Deactivate shrinks them away.
    void Activate();
    void Deactivate();

    /// Whether the coin-bonus offer is open to the player on the pad, and how often it opened.
    bool offerOpen() const { return offerOpen_; }
    int offersMade() const { return offers_; }
    bool playerOnPad() const { return playerOn_; }
    /// The sign's text.
    std::string text() const;

  private:
    bh::Sequence countdown();
    void setText(const std::string& s);
    /// The coin-bonus panel follows the offer.
    void openOffer();
    void closeOffer();

    bool offerOpen_ = false;
    bool playerOn_ = false;
    int offers_ = 0;
};
