/*
 * Registers the component with the engine, along with its two string fields.
 */
#include "publisher/ads/AdmobRewardedImplementation.h"

#include "engine/data/Register.h"

BH_REGISTER_COMPONENT(AdmobRewardedImplementation) {
    type.field("adUnitId", &AdmobRewardedImplementation::adUnitId);
    type.field("ad_identifier", &AdmobRewardedImplementation::ad_identifier);
}
