/*
 * Keeps the label texts as constants shared by the whole program, with no state per component.
 */
#pragma once
// The analytics labels of ad events (static strings only).
#include <string>

#include "engine/core/Component.h"

class AdInfo : public bh::Component {
    BH_COMPONENT(AdInfo)
  public:
    static inline const std::string appOpen = "app_open";
    static inline const std::string inter = "inter";
    static inline const std::string rwd = "rwd";
    static inline const std::string banner = "banner";
    static inline const std::string applovin = "applovin";
    static inline const std::string admob = "admob";
    static inline const std::string firebase = "firebase_0.7.1";
    static inline const std::string GA = "GA_0.7.1";
    // The facade's Identifier() spells the same text with a colon added, "ad_0.7.1:", so a version
    // change has to touch both.
    static inline const std::string Ad_Version = "ad_0.7.1";
};
