#pragma once
// Authorises analytics once per run, after tracking consent: when the configuration enables it
// and the SDK settings template is there, makes the settings object, starts the SDK with the
// configuration's keys and opens the gate of every sender.
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/data/Prefab.h"

class Quillory_GA_API_Initializer : public bh::Component {
    BH_COMPONENT(Quillory_GA_API_Initializer)
  public:
    /// The tracking-consent status that lets analytics start.
    static constexpr int kAuthorized = 3;

    static inline bool isAuthrizedToSendData = false;
    static bool IsAuthrizedToSendData() { return isAuthrizedToSendData; }

    bh::Prefab GA_Prefeb;                 ///< the SDK settings template
    bh::Ref<bh::Object> GA_Instantiated;  ///< the settings object made from it

    /// What this class reads of the live configuration's analytics settings.
    struct Configuration {
        bool IsGameAnalyticsEnable = false;
        std::string gameKey;
        std::string secretKey;
    };
    /// The configuration in force (set when the remote configuration is settled).
    static void setConfiguration(Configuration configuration);
    static const Configuration& configuration();

    /// The answer of the tracking-consent step (0 not determined, 1 restricted, 2 denied,
    /// 3 authorised). Only "authorised" starts analytics; OnGameLaunch is reported in every case
    /// and goes out only when authorised.
    void ATTUpdated(int status);

    /// Closes the gate and forgets the configuration (a new run in the same process: tests).
    static void reset();
};
