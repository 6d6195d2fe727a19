/*
 * Registers PrompAdsBase and binds its image and button references by field name.
 */
#include "publisher/ads/PrompAdsBase.h"

#include "engine/data/Register.h"
#include "engine/ui/UIButton.h"
#include "engine/ui/UIImage.h"

BH_REGISTER_COMPONENT(PrompAdsBase) {
    type.field("PromoImage", &PrompAdsBase::PromoImage);
    type.field("AdClickBtn", &PrompAdsBase::AdClickBtn);
}
