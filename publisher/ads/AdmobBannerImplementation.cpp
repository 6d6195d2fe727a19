/*
 * Registers the banner component with the engine, without any fields.
 */
#include "publisher/ads/AdmobBannerImplementation.h"

#include "engine/data/Register.h"

BH_REGISTER_COMPONENT(AdmobBannerImplementation) {}
