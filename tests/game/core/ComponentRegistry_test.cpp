// Every component class of the engine, the game and the publisher layer is in the registry, so
// the scene loader can make it. A class whose registration is missing, or sits in a file that
// the executables do not link, would otherwise only show when a scene names it.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <regex>
#include <set>
#include <string>

#include "engine/core/Context.h"
#include "engine/data/Registry.h"

namespace {

/// The registered names that the classes under `folders` declare with BH_COMPONENT(Type) or
/// BH_COMPONENT_NAMED(Type, "Name"), read from the source tree.
std::set<std::string> declaredComponents(std::initializer_list<const char*> folders) {
    namespace fs = std::filesystem;
    static const std::regex plain(R"re(^\s*BH_COMPONENT\(\s*(\w+)\s*\))re");
    static const std::regex named(R"re(^\s*BH_COMPONENT_NAMED\(\s*\w+\s*,\s*"([^"]+)"\s*\))re");
    std::set<std::string> names;
    for (const char* folder : folders) {
        for (const auto& entry :
             fs::recursive_directory_iterator(fs::path(BUNHOUSE_SOURCE_DIR) / folder)) {
            const std::string ext = entry.path().extension().string();
            if (!entry.is_regular_file() || (ext != ".h" && ext != ".cpp")) continue;
            std::ifstream in(entry.path());
            std::string line;
            std::smatch m;
            while (std::getline(in, line))
                if (std::regex_search(line, m, plain) || std::regex_search(line, m, named))
                    names.insert(m[1]);
        }
    }
    return names;
}

}  // namespace

TEST(ComponentRegistry, KnowsEveryDeclaredComponentClass) {
    const std::set<std::string> declared = declaredComponents({"engine", "game", "publisher"});
    // The scan itself works: it finds classes of each layer, plain and named.
    for (const char* known :
         {"Animator", "BoxCollider", "PoolingManager", "ostra.LevelManager", "LoadGameScene"})
        EXPECT_TRUE(declared.count(known)) << known << " not found by the scan";
    EXPECT_GT(declared.size(), 60u);
    bh::Context context;
    for (const std::string& name : declared)
        EXPECT_NE(context.registry().find(name), nullptr) << name << " is not registered";
}
