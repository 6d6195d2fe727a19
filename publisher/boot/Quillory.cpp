/*
 * Carries the boot from the settled configuration to the start of the ads. InitStart asks for
 * tracking consent; the completion event, subscribed in OnEnable, leads to
 * InitializeAllAdNetWorks, which hands over to AssignAdIds. The subscription has to be in place
 * before InitStart is called, or the answer could come with nobody listening.
 */
#include "publisher/boot/Quillory.h"

#include "engine/core/Object.h"
#include "engine/core/World.h"
#include "engine/data/Register.h"
#include "engine/platform/Log.h"
#include "engine/seq/Sequences.h"
#include "publisher/ads/AssignAdIds.h"
#include "publisher/analytics/QuilloryATTController.h"

namespace QL {

void Quillory::Awake() {
    if (Quillory* live = Instance.get(); live && live != this) {
        world().destroy(object());
        return;
    }
    Instance = this;
    world().dontDestroyOnLoad(object());
}

void Quillory::OnEnable() {
    // A duplicate that lost in Awake must not subscribe, or one consent answer would start the ad
    // networks twice.
    if (Instance.get() != this) return;
    bh::Ref<Quillory> self(this);
    consentToken_ = QuilloryATTController::onAutharizationComplete.Add([self] {
        if (self) self->InitializeAllAdNetWorks();
    });
}

void Quillory::OnDisable() {
    // A token of 0 means no subscription, as in a duplicate, so there is nothing to remove.
    if (consentToken_) QuilloryATTController::onAutharizationComplete.Remove(consentToken_);
    consentToken_ = 0;
}

void Quillory::InitStart() {
    ++initStartCount_;
    bh::Log::debug("StartQuillory_A");
    ATT_IOS();
}

void Quillory::ATT_IOS() {
    QuilloryATTController::ShowATT();
    bh::Log::debug("ATT_IOS Received");
}

void Quillory::InitializeAllAdNetWorks() {
    // Counts requests to start: it goes up even when no AssignAdIds exists and nothing is
    // initialised.
    ++adNetworkStarts_;
    bh::Log::debug("InitializeAllAdNetWorks");
    if (AssignAdIds* ads = AssignAdIds::Instance()) ads->InitializeAllRequiredNetworks();
    bh::Log::debug("InitAdsRoutine_AAAA");
}

bh::Sequence Quillory::_Start() {
    co_await bh::waitSeconds(3);
    bh::Log::debug("StartQuillory_A");
    ATT_IOS();
}

}  // namespace QL

BH_REGISTER_RECORD_NAMED(QL::ImpURLs, "QL.ImpURLs") {
    type.field("moreGames", &QL::ImpURLs::moreGames);
    type.field("privacypolicy", &QL::ImpURLs::privacypolicy);
    type.field("TermsOfUse", &QL::ImpURLs::TermsOfUse);
}

BH_REGISTER_COMPONENT(QL::Quillory) {
    type.field("impURLs", &QL::Quillory::impURLs);
}
