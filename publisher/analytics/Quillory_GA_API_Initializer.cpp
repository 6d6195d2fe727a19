/*
 * Listens for the consent answer while enabled and decides whether analytics events may go out. An
 * answer passes from the status event to ATTUpdated, which checks the status, then the
 * configuration, then the template, and sets the static gate that Quillory_GA_Events reads. The
 * launch event and the notice to GA_Events_Tarn come last because both depend on the gate's final
 * value.
 */
#include "publisher/analytics/Quillory_GA_API_Initializer.h"

#include "engine/core/World.h"
#include "engine/data/Instantiate.h"
#include "engine/data/Register.h"
#include "engine/platform/Log.h"
#include "publisher/ads/AssignAdIds.h"
#include "publisher/analytics/GA_Events_Tarn.h"
#include "publisher/analytics/Quillory_GA_Events.h"
#include "publisher/boot/QL_WarningManager.h"
#include "sdk/analytics/GameAnalytics.h"

void Quillory_GA_API_Initializer::OnEnable() {
    // Invoke works on a copy of the subscriber list, so this handler can still be called after
    // Remove during the same Invoke. That is why it holds a Ref and tests it.
    bh::Ref<Quillory_GA_API_Initializer> self(this);
    token_ = QuilloryATTController::ATT_AuthorizationStatusUpdate.Add(
        [self](TrackingAuthorizationStatus s) {
            if (self) self->ATTUpdated(s);
        });
}

void Quillory_GA_API_Initializer::OnDisable() {
    // Action hands out tokens from 1 upwards, so 0 can stand for "not subscribed".
    if (token_) QuilloryATTController::ATT_AuthorizationStatusUpdate.Remove(token_);
    token_ = 0;
}

bool Quillory_GA_API_Initializer::takeTemplate(const AssignAdIds& ads) {
    GA_Prefeb = ads.GA_Prefeb;
    return !GA_Prefeb.empty();
}

void Quillory_GA_API_Initializer::ATTUpdated(TrackingAuthorizationStatus status) {
    ++answers_;
    AssignAdIds* ads = AssignAdIds::Instance();
    // True only when ads is non-null; the later uses of ads rest on this.
    const bool enabled = ads && ads->adsNetwork().GASeting.IsGameAnalyticsEnable;
    if (status != TrackingAuthorizationStatus::AUTHORIZED) {
        isAuthrizedToSendData = false;
        bh::Log::debug(std::string("[QL][GA] tracking consent is ") + sdk::toString(status) +
                       "; analytics stays off");
    } else if (!enabled) {
        isAuthrizedToSendData = false;
        bh::Log::debug("[QL][GA] analytics is off in the configuration");
    } else if (!takeTemplate(*ads)) {
        bh::Log::error("GA prefeb is null, please check");
        if (PresistanceCanvas::QL_WarningManager* w =
                PresistanceCanvas::QL_WarningManager::Instance.get())
            w->Prompt("GA prefeb is null");
    } else {
        // The object is kept in GA_Instantiated, so a further answer reuses it instead of making a
        // second one.
        if (!GA_Instantiated) {
            if (bh::Object* made = bh::instantiate(GA_Prefeb)) {
                world().dontDestroyOnLoad(*made);
                GA_Instantiated = made;
            }
        }
        auto* sdk = GA_Instantiated ? GA_Instantiated->getComponent<ga::GameAnalytics>() : nullptr;
        const GameAnlyticsSetting& keys = ads->adsNetwork().GASeting;
        // This platform counts with the Android family: its keys are the ones used. An SDK that
        // refuses to start (keys of the wrong form) has logged why; the gate opens all the same
        // and its events go nowhere.
        if (sdk && !ga::GameAnalytics::IsInitialized())
            sdk->Initialize({keys.GA_GameKey_Android, keys.GA_SecretKey_Android});
        if (!sdk) bh::Log::error("[QL][GA] the settings template has no GameAnalytics component");
        // A success, so not at error level where it would bury real errors.
        if (ga::GameAnalytics::IsInitialized()) bh::Log::debug("GA Initialize Successfully");
        isAuthrizedToSendData = true;
    }
    // Runs after every branch, and must stay below them: called earlier, it would test the gate
    // before this answer had set it.
    Quillory_GA_Events::OnGameLaunch();
    GA_Events_Tarn::ConsentAnswered(isAuthrizedToSendData);
}

BH_REGISTER_COMPONENT(Quillory_GA_API_Initializer) {
    type.field("GA_Prefeb", &Quillory_GA_API_Initializer::GA_Prefeb);
    type.field("GA_Instantiated", &Quillory_GA_API_Initializer::GA_Instantiated);
}
