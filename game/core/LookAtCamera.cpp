/*
 * Turns its object towards a camera each frame; with none set, Start takes the first one the world
 * lists, and Update skips a dead handle.
 */
#include "game/core/LookAtCamera.h"

#include "engine/core/World.h"
#include "engine/data/Register.h"
#include "engine/render/Camera.h"

void LookAtCamera::Start() {
    if (MainCam) return;
    for (bh::Camera* c : world().findObjectsOfType<bh::Camera>()) {
        MainCam = &c->object();
        break;
    }
}

void LookAtCamera::Update() {
    if (bh::Object* cam = MainCam.get()) object().lookAt(cam->position());
}

BH_REGISTER_COMPONENT(LookAtCamera) {
    type.field("MainCam", &LookAtCamera::MainCam);
}
