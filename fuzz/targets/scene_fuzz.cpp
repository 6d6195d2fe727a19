// Scene files, with the whole registry of component types and the shipped templates: any text
// loads or is refused with an error naming the file, and a scene that loads writes out and
// loads again.
#include "engine/core/Context.h"
#include "engine/core/World.h"
#include "engine/data/Assets.h"
#include "engine/data/SceneLoader.h"
#include "engine/data/SceneWriter.h"
#include "engine/platform/DataFolder.h"
#include "engine/platform/Log.h"
#include "fuzz/FuzzTarget.h"

BH_FUZZ_TARGET(scene) {
    bh::Context context;
    bh::Log::setLevel(bh::LogLevel::Off);
    context.assets().setRoot(bhfuzz::assetsFolder());
    bh::DataFolder::setDirectory(bhfuzz::scratchFolder() / "scene-data");
    bh::World world(context);
    auto scene =
        bh::SceneLoader::loadText(world, bhfuzz::text(data, size), "Fuzz", "Fuzz.scene.json");
    if (!scene) {
        BH_FUZZ_CHECK(scene.error().rfind("Fuzz.scene.json", 0) == 0,
                      "the error does not start with the file's name: " + scene.error());
        return;
    }
    bh::Json written = bh::SceneWriter::write(**scene);
    bh::World second(context);
    auto again = bh::SceneLoader::loadDocument(second, written, "Fuzz", "written.scene.json");
    BH_FUZZ_CHECK(again.ok(), "a written scene does not load: " + again.error());
}
