#pragma once
// The ad revenue forwarder. Revenue reaches analytics through the SDK's own impression
// listener, so the forwarding calls do nothing.
#include <string>

#include "engine/core/Component.h"

class Firebase_Events : public bh::Component {
    BH_COMPONENT(Firebase_Events)
  public:
    void Send_FB_RevenData(const std::string& ad_platform, const std::string& ad_source,
                           const std::string& ad_unit_name, const std::string& ad_formate,
                           double value, const std::string& currency);
    /// Called by the AppLovin formats on every revenue notification, with their ad record.
    template <class AdRecord>
    void Send_FB_RevenData_MAX(const AdRecord&) {}
    /// `value` written as text with "," turned into ".", and read back.
    double GetValueInDecimalFormat(double value);
};
