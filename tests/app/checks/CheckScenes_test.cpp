#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>

#include "app/CheckScenes.h"
#include "engine/core/Context.h"
#include "engine/data/Assets.h"
#include "engine/platform/Log.h"

namespace fs = std::filesystem;

// A copy of the shipped assets that a test may break.
class CheckScenesTest : public ::testing::Test {
  protected:
    void SetUp() override {
        bh::Log::setLevel(bh::LogLevel::Off);
        dir =
            fs::temp_directory_path() /
            ("bunhouse-check-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) +
             "-" + ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(dir);
        fs::copy(fs::path(BUNHOUSE_SOURCE_DIR) / "assets", dir, fs::copy_options::recursive);
        context.assets().setRoot(dir.string());
    }
    void TearDown() override { fs::remove_all(dir); }
    nlohmann::json readLevel(const char* name) {
        std::ifstream in(dir / "scenes" / (std::string(name) + ".scene.json"));
        return nlohmann::json::parse(in);
    }
    void writeLevel(const char* name, const nlohmann::json& doc) {
        std::ofstream(dir / "scenes" / (std::string(name) + ".scene.json")) << doc.dump(1);
    }
    /// The first component of `type` on the level root object.
    static nlohmann::json& rootComponent(nlohmann::json& doc, const char* type) {
        for (auto& c : doc["objects"][0]["components"])
            if (c["type"] == type) return c["fields"];
        throw std::runtime_error("no component");
    }
    static nlohmann::json* findComponent(nlohmann::json& node, const char* type) {
        if (node.contains("components"))
            for (auto& c : node["components"])
                if (c["type"] == type) return &c;
        if (node.contains("children"))
            for (auto& ch : node["children"])
                if (auto* hit = findComponent(ch, type)) return hit;
        return nullptr;
    }
    bh::Context context;
    fs::path dir;
};

TEST_F(CheckScenesTest, ShippedScenesAreClean) {
    std::ostringstream out;
    EXPECT_EQ(app::checkScenes(context, out), 0) << out.str();
}

TEST_F(CheckScenesTest, ReportsLevelDataErrorsWithFileObjectAndField) {
    nlohmann::json doc = readLevel("Level_01");
    rootComponent(doc, "Level_Base")["All_Objs_GatherAble"].erase(0);
    nlohmann::json* catalogue = findComponent(doc["objects"][0], "All_Raw_Material_Info");
    ASSERT_NE(catalogue, nullptr);
    auto& products = (*catalogue)["fields"]["allProducts"];
    products.push_back(products[0]);
    writeLevel("Level_01", doc);

    std::ostringstream out;
    EXPECT_EQ(app::checkScenes(context, out), 1);
    const std::string report = out.str();
    EXPECT_NE(report.find("scenes/Level_01.scene.json: object \"Level\", component "
                          "\"Level_Base\", field \"All_Objs_GatherAble\""),
              std::string::npos)
        << report;
    EXPECT_NE(report.find("component \"All_Raw_Material_Info\", field \"allProducts\": lists "
                          "Burger twice"),
              std::string::npos)
        << report;
}

TEST_F(CheckScenesTest, ALoadErrorIsReported) {
    std::ofstream(dir / "scenes" / "Level_03.scene.json")
        << "{\"scene\": \"Level_03\", \"objects\": [";
    std::ostringstream out;
    EXPECT_EQ(app::checkScenes(context, out), 1);
    EXPECT_NE(out.str().find("Level_03.scene.json"), std::string::npos) << out.str();
}
