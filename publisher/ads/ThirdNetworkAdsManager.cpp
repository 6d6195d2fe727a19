/*
 * Registers the component with AdsManagerBase as its base, adding no fields.
 */
#include "publisher/ads/ThirdNetworkAdsManager.h"

#include "engine/data/Register.h"

BH_REGISTER_COMPONENT_BASE(ThirdNetworkAdsManager, AdsManagerBase) {}
