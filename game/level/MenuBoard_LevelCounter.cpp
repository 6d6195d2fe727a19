/*
 * Fills the board's text at Start from the saved zero-based level index: a saved 0, or no saved
 * value, shows "1". Without a text reference nothing is written.
 */
#include "game/level/MenuBoard_LevelCounter.h"

#include <string>

#include "engine/data/Register.h"
#include "engine/platform/PlayerPrefs.h"
#include "engine/render/Text3D.h"

void MenuBoard_LevelCounter::SetLevelMumber() {
    if (Level_Number_Txt)
        Level_Number_Txt->text = std::to_string(bh::PlayerPrefs::GetInt("LevelPref", 0) + 1);
}

BH_REGISTER_COMPONENT(MenuBoard_LevelCounter) {
    type.field("Level_Number_Txt", &MenuBoard_LevelCounter::Level_Number_Txt);
}
