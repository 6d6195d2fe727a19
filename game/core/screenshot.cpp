/*
 * Captures the screen when S goes down or TakeAShot is set, naming the file after the world's
 * time.
 */
#include "game/core/screenshot.h"

#include <cstdio>

#include "engine/core/World.h"
#include "engine/data/Register.h"
#include "engine/input/Input.h"
#include "engine/platform/ScreenCapture.h"

std::string screenshot::fileName(double seconds) {
    char buf[64];
    // %g keeps six significant digits: 12.5 gives shot_12.5.png and 1234.567 gives
    // shot_1234.57.png.
    std::snprintf(buf, sizeof buf, "shot_%g.png", seconds);
    return buf;
}

void screenshot::Update() {
    const bool key = bh::Input::GetKeyDown(bh::Key::S);
    if (!key && !TakeAShot) return;
    TakeAShot = false;
    bh::ScreenCapture::CaptureScreenshot(fileName(world().time().time), 2);
}

BH_REGISTER_COMPONENT(screenshot) {
    type.field("TakeAShot", &screenshot::TakeAShot);
}
