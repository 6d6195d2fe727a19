/*
 * Registers the component with the engine and exposes no fields.
 */
#include "publisher/ads/AdmobAppOpenImplementation.h"

#include "engine/data/Register.h"

BH_REGISTER_COMPONENT(AdmobAppOpenImplementation) {}
