/*
 * Registers the component with the engine and exposes no fields.
 */
#include "publisher/ads/AdsInitializer.h"

#include "engine/data/Register.h"

BH_REGISTER_COMPONENT(AdsInitializer) {}
