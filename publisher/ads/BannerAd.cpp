/*
 * Registers BannerAd with the engine; it has no fields to bind.
 */
#include "publisher/ads/BannerAd.h"

#include "engine/data/Register.h"

BH_REGISTER_COMPONENT(BannerAd) {}
