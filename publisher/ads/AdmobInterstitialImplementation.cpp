/*
 * Registers the interstitial component with the engine, without any fields.
 */
#include "publisher/ads/AdmobInterstitialImplementation.h"

#include "engine/data/Register.h"

BH_REGISTER_COMPONENT(AdmobInterstitialImplementation) {}
