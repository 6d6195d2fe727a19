#include "publisher/analytics/Quillory_GA_API_Initializer.h"

#include "engine/core/Object.h"
#include "engine/core/World.h"
#include "engine/data/Instantiate.h"
#include "engine/data/Register.h"
#include "engine/platform/Log.h"
#include "publisher/analytics/Quillory_GA_Events.h"
#include "sdk/analytics/GameAnalytics.h"

namespace {
Quillory_GA_API_Initializer::Configuration& current() {
    static Quillory_GA_API_Initializer::Configuration c;
    return c;
}
}  // namespace

void Quillory_GA_API_Initializer::setConfiguration(Configuration configuration) {
    current() = std::move(configuration);
}

const Quillory_GA_API_Initializer::Configuration& Quillory_GA_API_Initializer::configuration() {
    return current();
}

void Quillory_GA_API_Initializer::reset() {
    isAuthrizedToSendData = false;
    current() = Configuration{};
}

void Quillory_GA_API_Initializer::ATTUpdated(int status) {
    const Configuration& config = current();
    if (status != kAuthorized) {
        bh::Log::debug("[QL][GA] tracking consent not given (status " + std::to_string(status) +
                       "): analytics stays off");
        isAuthrizedToSendData = false;
    } else if (config.IsGameAnalyticsEnable) {
        if (!GA_Prefeb.empty()) {
            if (!GA_Instantiated) {
                if (bh::Object* made = bh::instantiate(GA_Prefeb)) {
                    world().dontDestroyOnLoad(*made);
                    GA_Instantiated = made;
                }
            }
            auto* sdk =
                GA_Instantiated ? GA_Instantiated->getComponent<ga::GameAnalytics>() : nullptr;
            if (sdk && (ga::GameAnalytics::IsInitialized() ||
                        sdk->Initialize({config.gameKey, config.secretKey}))) {
                bh::Log::error("GA Initialize Successfully");
                isAuthrizedToSendData = true;
            } else {
                bh::Log::error("[QL][GA] the analytics SDK did not start: analytics stays off");
                isAuthrizedToSendData = false;
            }
        } else {
            bh::Log::error("GA prefeb is null, please check");
        }
    } else {
        isAuthrizedToSendData = false;
    }
    Quillory_GA_Events::OnGameLaunch();
}

BH_REGISTER_COMPONENT(Quillory_GA_API_Initializer) {
    type.field("GA_Prefeb", &Quillory_GA_API_Initializer::GA_Prefeb);
    type.field("GA_Instantiated", &Quillory_GA_API_Initializer::GA_Instantiated);
}
