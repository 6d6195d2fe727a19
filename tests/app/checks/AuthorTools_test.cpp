/*
 * Rebuilds the gather lists of Level_01 with the author tool, loads the written scene into a world
 * and compares the lists with the components found there. The result goes to a temporary file,
 * which is removed at the end.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "app/AuthorTools.h"
#include "engine/core/World.h"
#include "engine/data/SceneLoader.h"
#include "engine/platform/Log.h"
#include "game/core/LevelCheck.h"
#include "game/level/GatherAble_ActualObjs.h"
#include "game/level/GatherAble_Obj.h"
#include "game/level/Level_Base.h"
#include "tests/engine/platform/TempFolder.h"

namespace fs = std::filesystem;

TEST(AuthorTools, RebuiltGatherListsPairEveryCopyWithARealObject) {
    bh::Context context;
    bh::Log::setLevel(bh::LogLevel::Off);
    // The process-unique path comes first and the scene suffix is appended to it, so the output
    // lies beside that path, not in a folder.
    const fs::path out =
        bhtest::uniqueTempPath("bunhouse-author").string() + "-Level_01.scene.json";
    std::ostringstream report;
    ASSERT_EQ(app::rebuildGatherLists(context, "Level_01", out.string(), report), 0)
        << report.str();

    std::ifstream in(out);
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    bh::World world(context);
    auto scene = bh::SceneLoader::loadText(world, text, "Level_01", out.string());
    ASSERT_TRUE(scene.ok()) << scene.error();
    auto roots = componentsInScene<Level_Base>(**scene);
    ASSERT_EQ(roots.size(), 1u);
    Level_Base& level = *roots[0];
    // Each list must be as long as the number of such components in the scene; a shorter one would
    // have missed an object.
    EXPECT_EQ(level.All_Objs_GatherAble.size(), componentsInScene<GatherAble_Obj>(**scene).size());
    EXPECT_EQ(level.Actual_GatherAble_Objs.size(),
              componentsInScene<GatherAble_ActualObjs>(**scene).size());
    // Equal lengths are needed for a copy and its real object to pair up.
    EXPECT_EQ(level.All_Objs_GatherAble.size(), level.Actual_GatherAble_Objs.size());
    // The copies are put away until the truck throws them; the real objects stand.
    for (auto& c : level.All_Objs_GatherAble) EXPECT_FALSE(c->object().activeSelf());
    for (auto& r : level.Actual_GatherAble_Objs) EXPECT_TRUE(r->object().activeSelf());
    fs::remove(out);
}
