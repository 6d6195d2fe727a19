#include "publisher/analytics/Quillory_GA_API_Initializer.h"

#include "engine/data/Register.h"
#include "engine/platform/Log.h"
#include "publisher/ads/AssignAdIds.h"

void Quillory_GA_API_Initializer::OnEnable() {
    bh::Ref<Quillory_GA_API_Initializer> self(this);
    token_ = QuilloryATTController::ATT_AuthorizationStatusUpdate.Add(
        [self](TrackingAuthorizationStatus s) {
            if (self) self->ATTUpdated(s);
        });
}

void Quillory_GA_API_Initializer::OnDisable() {
    if (token_) QuilloryATTController::ATT_AuthorizationStatusUpdate.Remove(token_);
    token_ = 0;
}

void Quillory_GA_API_Initializer::ATTUpdated(TrackingAuthorizationStatus status) {
    ++answers_;
    AssignAdIds* ads = AssignAdIds::Instance();
    const bool enabled = ads && ads->adsNetwork().GASeting.IsGameAnalyticsEnable;
    if (status != TrackingAuthorizationStatus::AUTHORIZED) {
        isAuthrizedToSendData = false;
        bh::Log::debug(std::string("[QL][GA] tracking consent is ") + sdk::toString(status) +
                       "; analytics stays off");
    } else if (!enabled) {
        isAuthrizedToSendData = false;
        bh::Log::debug("[QL][GA] analytics is off in the configuration");
    } else {
        isAuthrizedToSendData = true;
        bh::Log::debug("GA Initialize Successfully");
    }
    if (isAuthrizedToSendData) bh::Log::debug("OnGameLaunch");
}

BH_REGISTER_COMPONENT(Quillory_GA_API_Initializer) {}
