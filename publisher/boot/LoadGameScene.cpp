/*
 * Requests one scene load when the component starts, replacing the current scene.
 */
#include "publisher/boot/LoadGameScene.h"

#include "engine/core/World.h"
#include "engine/data/Register.h"
#include "engine/data/SceneManager.h"
#include "engine/platform/Log.h"

void LoadGameScene::Start() {
    auto result = world().system<bh::SceneManager>().loadScene(sceneIndex, bh::LoadMode::Single);
    // A refused load is only logged and not tried again, so the current scene stays.
    if (!result) bh::Log::error(result.error());
}

BH_REGISTER_COMPONENT(LoadGameScene) {
    type.field("sceneIndex", &LoadGameScene::sceneIndex);
}
