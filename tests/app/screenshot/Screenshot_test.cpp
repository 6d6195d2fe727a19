// The desktop front end's screenshot: `bunhouse --screenshot FILE --seconds N --level K` draws
// the start of a level offscreen. The same run is made again in this process, without a window,
// to know where the floor, the truck and the UI must appear; the picture must show them there.
// The game scene gets one extra panel of a known colour, so the UI check does not hang on what
// the game's panels show at that moment.
//
// Needs the desktop front end (skipped when it was not built). Without a display the front end
// draws through SDL's offscreen driver, so this runs in CI as it is.
#define STB_IMAGE_IMPLEMENTATION
#include <stb/stb_image.h>
#include <stdlib.h>
#include <sys/wait.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <set>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "app/App.h"
#include "engine/core/World.h"
#include "engine/render/Model.h"
#include "engine/render/RenderList.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UIImage.h"
#include "engine/ui/UISystem.h"

namespace {

namespace fs = std::filesystem;
constexpr int kWidth = 540, kHeight = 960;
// Two seconds into the level, the truck driving in: the boot scene's bar takes the first 1.5
// seconds of the run.
constexpr double kSeconds = 3.5;
constexpr int kLevel = 1;

struct Image {
    int w = 0, h = 0;
    std::vector<unsigned char> rgba;
    bool load(const std::string& path) {
        int n = 0;
        unsigned char* p = stbi_load(path.c_str(), &w, &h, &n, 4);
        if (!p) return false;
        rgba.assign(p, p + static_cast<size_t>(w) * static_cast<size_t>(h) * 4);
        stbi_image_free(p);
        return true;
    }
    bh::Color at(int x, int y) const {
        const unsigned char* p =
            &rgba[(static_cast<size_t>(y) * static_cast<size_t>(w) + static_cast<size_t>(x)) * 4];
        return {p[0] / 255.0f, p[1] / 255.0f, p[2] / 255.0f, 1};
    }
};

/// Hue and saturation stay under the lighting, brightness does not: compare colours by the
/// share of each channel.
bool sameShade(bh::Color a, bh::Color b, float tolerance = 0.07f) {
    float sa = a.r + a.g + a.b, sb = b.r + b.g + b.b;
    if (sa < 0.05f || sb < 0.05f) return sa < 0.05f && sb < 0.05f;
    return std::fabs(a.r / sa - b.r / sb) < tolerance &&
           std::fabs(a.g / sa - b.g / sb) < tolerance && std::fabs(a.b / sa - b.b / sb) < tolerance;
}

/// Runs `cmd` through the shell; returns its exit status.
int run(const std::string& cmd) {
    int st = std::system(cmd.c_str());
    return WIFEXITED(st) ? WEXITSTATUS(st) : -1;
}

class ScreenshotTest : public ::testing::Test {
  protected:
    void SetUp() override {
        char tmpl[] = "/tmp/bh-shot-XXXXXX";
        ASSERT_NE(mkdtemp(tmpl), nullptr);
        dir_ = tmpl;
        // The game's own assets, plus one screen canvas with a plain panel of a known colour at
        // a known place, so the UI is checked whatever the game scene's UI holds today.
        fs::copy(fs::path(BUNHOUSE_SOURCE_DIR) / "assets", dir_ / "assets",
                 fs::copy_options::recursive);
        const fs::path game = dir_ / "assets" / "scenes" / "Game.scene.json";
        std::ifstream in(game);
        nlohmann::json doc = nlohmann::json::parse(in);
        doc["objects"].push_back(nlohmann::json::parse(R"({
          "name": "ShotProbeCanvas",
          "components": [{"type": "Canvas", "fields": {"sortingOrder": 100}}, {"type": "RectTransform"}],
          "children": [{
            "name": "ShotProbePanel",
            "components": [
              {"type": "RectTransform", "fields": {"anchorMin": [0.5, 1], "anchorMax": [0.5, 1],
                                                   "anchoredPosition": [0, -420], "sizeDelta": [360, 160]}},
              {"type": "UIImage", "fields": {"sprite": "RoundedRect", "color": [0.15, 0.55, 0.95, 1]}}
            ]
          }]
        })"));
        in.close();
        std::ofstream(game) << doc.dump(1);
    }
    void TearDown() override {
        std::error_code ec;
        fs::remove_all(dir_, ec);
    }
    /// Takes the screenshot with `bunhouse`, or with the development viewer while `bunhouse`
    /// does not take screenshots yet (it then runs headless and writes no picture). Empty when
    /// no front end was built; a front end that fails is a test failure.
    /// `extra` flags and `seconds` change the run; `prepareData` fills the fresh data folder.
    std::string shoot(const std::string& extra = {}, double seconds = kSeconds,
                      const std::function<void(const fs::path&)>& prepareData = {}) {
#ifndef BUNHOUSE_BUILT_DESKTOP
        return {};  // a headless build (no SDL, no OpenGL) takes no pictures
#endif
        const std::string png = (dir_ / "shot.png").string();
        const std::string flags = " --log-level off --seed 1 --level " + std::to_string(kLevel) +
                                  " --seconds " + std::to_string(seconds) + " --screenshot " + png +
                                  extra;
        for (const char* bin : {"app/bunhouse", "app/desktop/bunhouse-view"}) {
            fs::path exe = fs::path(BUNHOUSE_BINARY_DIR) / bin;
            if (!fs::exists(exe)) continue;
            fs::remove_all(dir_ / "data");
            if (prepareData) {
                fs::create_directories(dir_ / "data");
                prepareData(dir_ / "data");
            }
            fs::remove(png);
            const fs::path out = dir_ / "out.txt";
            // Leaks inside the system's GL and SDL libraries are not ours to report.
            std::string cmd = "cd " + std::string(BUNHOUSE_SOURCE_DIR) +
                              " && ASAN_OPTIONS=detect_leaks=0 " + exe.string() + " --assets " +
                              (dir_ / "assets").string() + " --data-dir " +
                              (dir_ / "data").string() + flags + " > " + out.string() + " 2>&1";
            int rc = run(cmd);
            if (rc == 0 && fs::exists(png)) {
                binary_ = exe.filename().string();
                return png;
            }
            if (rc != 0) {
                std::ifstream in(out);
                std::string text((std::istreambuf_iterator<char>(in)),
                                 std::istreambuf_iterator<char>());
                // A machine with no usable graphics at all (no display and no offscreen GL) is
                // not a fault of the front end; anything else is.
                for (const char* noGraphics :
                     {"cannot open the display", "cannot create the window",
                      "cannot create an OpenGL 3.3 core context", "OpenGL 3.3 is not available"})
                    if (text.find(noGraphics) != std::string::npos) {
                        noGraphics_ = text;
                        return {};
                    }
                ADD_FAILURE() << exe << " failed with " << rc << ":\n" << text;
                return {};
            }
        }
        return {};
    }
    fs::path dir_;
    std::string binary_;
    std::string noGraphics_;  // why no picture could be taken on this machine, if so
};

}  // namespace

TEST_F(ScreenshotTest, TheStartOfALevelShowsTheFloorTheTruckAndTheUIWhereTheSceneHasThem) {
    std::string png = shoot();
    if (HasFailure()) return;
    if (png.empty() && !noGraphics_.empty())
        GTEST_SKIP() << "this machine has no usable graphics: " << noGraphics_;
    if (png.empty()) GTEST_SKIP() << "no front end that takes screenshots was built";
    RecordProperty("binary", binary_);

    Image img;
    ASSERT_TRUE(img.load(png));
    ASSERT_EQ(img.w, kWidth);
    ASSERT_EQ(img.h, kHeight);

    // Not blank: many colours, and no single colour covers nearly everything.
    std::set<uint32_t> colours;
    for (size_t i = 0; i < img.rgba.size(); i += 4 * 7)
        colours.insert((img.rgba[i] >> 3) << 10 | (img.rgba[i + 1] >> 3) << 5 |
                       (img.rgba[i + 2] >> 3));
    EXPECT_GT(colours.size(), 60u);

    // The same run here, headless, to know where things are.
    app::Options options;
    options.headless = true;
    options.level = kLevel;
    options.dataDir = (dir_ / "replay").string();
    options.logLevel = "off";
    options.assetsDir = (dir_ / "assets").string();
    app::App game(options);
    ASSERT_TRUE(game.init());
    ASSERT_TRUE(game.startGame());
    bh::World& world = game.world();
    auto& ui = world.system<bh::UISystem>();
    ui.setScreenSize(kWidth, kHeight);
    game.runSeconds(kSeconds);
    ui.layout();
    bh::RenderList list;
    list.build(world, static_cast<float>(kWidth) / kHeight,
               static_cast<float>(app::App::kFrameTime));
    ASSERT_TRUE(list.view().fromScene) << "the level has a camera";
    const bh::Mat4& vp = list.view().viewProjection;
    auto pixelOf = [&](bh::Vec3 p, int& x, int& y) {
        bh::Vec3 n = vp.transformPoint(p);
        if (n.z < -1 || n.z > 1) return false;
        x = static_cast<int>((n.x * 0.5f + 0.5f) * kWidth);
        y = static_cast<int>((0.5f - n.y * 0.5f) * kHeight);
        return x >= 2 && y >= 2 && x < kWidth - 2 && y < kHeight - 2;
    };

    // The floor: points across its top face show its colour (most of them; furniture stands on
    // some).
    bh::Object* floor = nullptr;
    world.forEachObject([&](bh::Object& o) {
        if (o.name == "Floor" && o.getComponent<bh::Model>()) floor = &o;
        return floor == nullptr;
    });
    ASSERT_NE(floor, nullptr) << "the level has an object named Floor with a model";
    const bh::Model* fm = floor->getComponent<bh::Model>();
    int seen = 0, matching = 0;
    for (float u = 0.1f; u < 1.0f; u += 0.2f)
        for (float v = 0.1f; v < 1.0f; v += 0.2f) {
            bh::Vec3 local =
                fm->offset + fm->rotation * bh::Vec3{(u - 0.5f) * fm->size.x, 0.5f * fm->size.y,
                                                     (v - 0.5f) * fm->size.z};
            int x, y;
            if (!pixelOf(floor->transformPoint(local), x, y)) continue;
            ++seen;
            matching += sameShade(img.at(x, y), fm->color);
        }
    ASSERT_GT(seen, 3) << "the floor is in view";
    EXPECT_GE(matching * 2, seen) << matching << " of " << seen << " floor points show the floor";

    // The truck: the centres of its visible parts show their colours.
    bh::Object* truck = world.findByPath("Level_0" + std::to_string(kLevel) + "/Level/StartTruck");
    ASSERT_NE(truck, nullptr);
    std::vector<bh::Model*> parts;
    truck->getComponentsInChildren(parts);
    int truckSeen = 0, truckMatching = 0;
    std::string misses;
    for (bh::Model* m : parts) {
        int x, y;
        if (m->size.x * m->size.y * m->size.z < 0.5f) continue;  // wheels and trims
        // The point of the part's box nearest the camera: on its visible side.
        bh::Mat4 shape = bh::Mat4::trs(m->object().position(), m->object().rotation(),
                                       m->object().lossyScale()) *
                         bh::Mat4::trs(m->offset, m->rotation, m->size);
        bh::Vec3 eye = shape.inverse().transformPoint(list.view().position);
        bh::Vec3 near{std::clamp(eye.x, -0.45f, 0.45f), std::clamp(eye.y, -0.45f, 0.45f),
                      std::clamp(eye.z, -0.45f, 0.45f)};
        if (!pixelOf(shape.transformPoint(near), x, y)) continue;
        ++truckSeen;
        bool ok = sameShade(img.at(x, y), m->color, 0.09f);
        truckMatching += ok;
        if (!ok)
            misses += " " + m->object().name + "@" + std::to_string(x) + "," + std::to_string(y);
    }
    ASSERT_GT(truckSeen, 0) << "the truck is in view";
    EXPECT_GE(truckMatching * 2, truckSeen)
        << truckMatching << " of " << truckSeen << " truck parts; not shown:" << misses;

    // The UI: opaque plain panels and buttons of the screen canvases show their colour at their
    // centre, unless something later in the UI covers it.
    int uiSeen = 0, uiMatching = 0;
    bool probeSeen = false;
    for (bh::Canvas* c : ui.screenCanvases()) {
        const auto& els = c->elements();
        for (size_t i = 0; i < els.size(); ++i) {
            auto* img0 = dynamic_cast<bh::UIImage*>(els[i].graphic);
            if (!img0 || els[i].alpha < 0.99f || img0->color.a < 0.99f) continue;
            const std::string& sprite = img0->sprite.name;
            if (!(sprite.empty() || sprite == "RoundedRect")) continue;
            bh::UIRect r = els[i].rect->canvasRect();
            if (r.width * c->scaleFactor() < 24 || r.height * c->scaleFactor() < 24) continue;
            bh::Vec2 centre = r.center();
            bool covered = false;
            for (size_t k = i + 1; k < els.size() && !covered; ++k)
                covered = els[k].graphic && els[k].rect->containsCanvasPoint(centre);
            if (covered) continue;
            bh::Vec2 p = ui.canvasToScreen(*c, centre);
            ++uiSeen;
            probeSeen = probeSeen || els[i].object->name == "ShotProbePanel";
            bh::Color got = img.at(static_cast<int>(p.x), static_cast<int>(p.y));
            bh::Color want = img0->color;
            uiMatching += std::fabs(got.r - want.r) < 0.08f && std::fabs(got.g - want.g) < 0.08f &&
                          std::fabs(got.b - want.b) < 0.08f;
        }
    }
    EXPECT_TRUE(probeSeen) << "the probe panel is laid out on screen";
    EXPECT_GE(uiMatching * 4, uiSeen * 3) << uiMatching << " of " << uiSeen << " UI panels";
}

TEST_F(ScreenshotTest, TheVersionLabelIsOverTheGameAndUnderAFullScreenAd) {
    // The label: "QL_V_0.7.1" in opaque black at (5, 5), font size 30.
    auto blackInLabel = [](const Image& img) {
        int n = 0;
        for (int y = 5; y < 35; ++y)
            for (int x = 5; x < 165; ++x) {
                const bh::Color c = img.at(x, y);
                n += c.r + c.g + c.b < 0.05f;
            }
        return n;
    };
    std::string png = shoot(" --accept-terms", 4);
    if (HasFailure()) return;
    if (png.empty()) GTEST_SKIP() << "no pictures on this machine or build: " << noGraphics_;
    Image game;
    ASSERT_TRUE(game.load(png));
    EXPECT_GT(blackInLabel(game), 40) << "the label is drawn over the level";

    // AppLovin on from the local copy of the configuration, the inactivity ads after 1 s, and
    // an interstitial that runs for a minute: 14 s in, its card is up.
    const fs::path script = dir_ / "ads.txt";
    std::ofstream(script) << "duration interstitial 60\n";
    png = shoot(" --accept-terms --config-url https://127.0.0.1:1/none.json --ads-script " +
                    script.string(),
                14, [](const fs::path& data) {
                    std::ofstream(data / "AdsNetworkData.json") << R"({
                      "UseInactiveAds": true, "ShowAdAfterInactive": 1,
                      "appLovinSettings": {"IsAppLovinAdsEnable": true, "LovinID": "shot-key",
                                           "LovinInter": "shot-inter"}})";
                });
    if (HasFailure()) return;
    Image ad;
    ASSERT_TRUE(ad.load(png));
    EXPECT_EQ(blackInLabel(ad), 0) << "the ad covers the label";
}
