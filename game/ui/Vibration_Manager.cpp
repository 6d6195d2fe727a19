#include "game/ui/Vibration_Manager.h"

#include "engine/data/Register.h"

BH_REGISTER_COMPONENT(Vibration_Manager) {}
