/*
 * Registers the component with an empty body, listing no fields.
 */
#include "publisher/ads/RewardedAdsButton.h"

#include "engine/data/Register.h"

BH_REGISTER_COMPONENT(RewardedAdsButton) {}
