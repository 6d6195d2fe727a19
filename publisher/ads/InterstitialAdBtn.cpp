/*
 * Registers InterstitialAdBtn with the engine and binds no fields.
 */
#include "publisher/ads/InterstitialAdBtn.h"

#include "engine/data/Register.h"

BH_REGISTER_COMPONENT(InterstitialAdBtn) {}
