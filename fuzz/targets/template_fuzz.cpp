// Template files, instanced as a scene instances them: any text gives an object or an error
// naming the template's file, and a failed instance leaves nothing behind.
#include <filesystem>
#include <fstream>

#include "engine/core/Context.h"
#include "engine/core/World.h"
#include "engine/data/Assets.h"
#include "engine/data/SceneLoader.h"
#include "engine/platform/DataFolder.h"
#include "engine/platform/Log.h"
#include "fuzz/FuzzTarget.h"

namespace fs = std::filesystem;

BH_FUZZ_TARGET(template) {
    bh::Context context;
    bh::Log::setLevel(bh::LogLevel::Off);
    // A folder of assets with the shipped templates (which the input may use) and the input as
    // one more template.
    static const fs::path root = [] {
        fs::path r = bhfuzz::scratchFolder() / "template-assets";
        fs::create_directories(r / "scenes");
        fs::create_directories(r / "templates");
        for (auto& e : fs::directory_iterator(bhfuzz::assetsFolder() + "/templates"))
            fs::copy_file(e.path(), r / "templates" / e.path().filename(),
                          fs::copy_options::overwrite_existing);
        return r;
    }();
    std::ofstream(root / "templates" / "Fuzz.template.json", std::ios::binary | std::ios::trunc)
        .write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    context.assets().setRoot(root.string());
    bh::DataFolder::setDirectory(bhfuzz::scratchFolder() / "template-data");
    bh::World world(context);
    auto scene = bh::SceneLoader::loadText(world, R"({"objects": []})", "Host", "Host.scene.json");
    BH_FUZZ_CHECK(scene.ok(), "the empty host scene does not load");
    const size_t before = world.objectCount();
    auto made = bh::SceneLoader::instantiateTemplate(world, "Fuzz", nullptr, *scene);
    if (!made) {
        BH_FUZZ_CHECK(made.error().find("Fuzz.template.json") != std::string::npos,
                      "the error does not name the template's file: " + made.error());
        BH_FUZZ_CHECK(world.objectCount() == before, "a failed instance left objects behind");
    }
}
