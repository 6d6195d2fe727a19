// The window front end's handling of what the outside world sends it, headless: window sizes no
// screen has (none at all, one pixel, a hundred thousand a side, negative) through the size a
// frame works with and the game's UI laid out at it, and a gamepad pulled out mid-game (the
// player stops, the handle goes, the next pad steers). Built with the front end only.
#if defined(BUNHOUSE_BUILT_DESKTOP)
#include <SDL.h>
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <memory>

#include "app/App.h"
#include "app/desktop/InputRouter.h"
#include "app/desktop/Window.h"
#include "engine/input/Input.h"
#include "engine/platform/Log.h"
#include "engine/ui/UISystem.h"
#include "tests/engine/platform/TempFolder.h"

namespace fs = std::filesystem;
using app::desktop::InputRouter;
using app::desktop::ViewSize;
using app::desktop::Window;

namespace {

TEST(FrontEnd, AnyReportedWindowSizeGivesAViewWithinBounds) {
    struct Case {
        int dw, dh, ww, wh;
        ViewSize want;
    };
    const int max = Window::kMaxSide;
    const Case cases[] = {
        {540, 960, 540, 960, {540, 960, 1, true}},
        {1080, 1920, 540, 960, {1080, 1920, 2, true}},
        {0, 0, 0, 0, {1, 1, 1, false}},
        {1, 1, 1, 1, {1, 1, 1, true}},
        {100000, 100000, 100000, 100000, {max, max, 1, true}},
        {-5, -7, -5, -7, {1, 1, 1, false}},
        {800, 0, 800, 0, {800, 1, 1, false}},
        {4, 4, 100000, 100000, {4, 4, 0.25f, true}},
        {100000, 100, 1, 1, {max, 100, 8, true}},
        {0, 600, 0, 300, {1, 600, 2, false}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.dw) + "x" + std::to_string(c.dh) + " in " +
                     std::to_string(c.ww) + "x" + std::to_string(c.wh));
        ViewSize v = Window::viewSize(c.dw, c.dh, c.ww, c.wh);
        EXPECT_EQ(v.width, c.want.width);
        EXPECT_EQ(v.height, c.want.height);
        EXPECT_FLOAT_EQ(v.pixelScale, c.want.pixelScale);
        EXPECT_EQ(v.drawable, c.want.drawable);
    }
}

/// A headless game on a fresh data folder, level 1 started.
struct Game {
    fs::path dir = bhtest::uniqueTempPath("bunhouse-frontend");
    std::unique_ptr<app::App> app;
    Game() {
        fs::remove_all(dir);
        fs::create_directories(dir);
        app::Options o;
        o.headless = true;
        o.dataDir = dir.string();
        app = std::make_unique<app::App>(o);
        EXPECT_TRUE(app->init());
        bh::Log::setLevel(bh::LogLevel::Error);
        EXPECT_TRUE(app->startGame());
        EXPECT_TRUE(app->runSeconds(3));
    }
    ~Game() {
        app.reset();
        fs::remove_all(dir);
    }
};

TEST(FrontEnd, TheGamesUiLaysOutAtAbsurdWindowSizesAndTheGameRunsOn) {
    Game g;
    bh::World& world = g.app->world();
    auto& ui = world.system<bh::UISystem>();
    const int sizes[][2] = {{0, 0}, {1, 1}, {100000, 100000}, {-3, -9}, {100000, 1}, {540, 960}};
    for (const auto& s : sizes) {
        SCOPED_TRACE(std::to_string(s[0]) + "x" + std::to_string(s[1]));
        // As the window's frame does it: the view, the UI's screen, its layout, a press.
        const ViewSize v = Window::viewSize(s[0], s[1], s[0], s[1]);
        ui.setScreenSize(static_cast<float>(v.width), static_cast<float>(v.height));
        ui.layout();
        const bh::Vec2 centre{v.width / 2.0f, v.height / 2.0f};
        ui.pointerDown(centre);
        ui.pointerMove(centre + bh::Vec2{3, 3});
        ui.pointerUp(centre);
        for (const bh::Canvas* c : ui.screenCanvases()) {
            const bh::Vec2 p = ui.screenToCanvas(*c, centre);
            EXPECT_TRUE(std::isfinite(p.x) && std::isfinite(p.y));
        }
        for (int i = 0; i < 30; ++i) g.app->frame();
        EXPECT_FALSE(g.app->loadFailed());
    }
}

/// SDL's game controller layer with virtual pads (no device, no display needed).
class Gamepad : public ::testing::Test {
  protected:
    bh::Context context;
    void SetUp() override {
        if (SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) != 0)
            GTEST_SKIP() << "no game controller layer: " << SDL_GetError();
    }
    void TearDown() override { SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER); }

    /// Plugs in a virtual pad; returns its device index.
    static int plug() {
        SDL_VirtualJoystickDesc d{};
        d.version = SDL_VIRTUAL_JOYSTICK_DESC_VERSION;
        d.type = SDL_JOYSTICK_TYPE_GAMECONTROLLER;
        d.naxes = SDL_CONTROLLER_AXIS_MAX;
        d.nbuttons = SDL_CONTROLLER_BUTTON_MAX;
        d.name = "virtual pad";
        return SDL_JoystickAttachVirtualEx(&d);
    }
    /// Hands the router every event SDL has, as the window's loop does.
    static void deliver(InputRouter& router) {
        SDL_PumpEvents();
        SDL_Event e;
        while (SDL_PollEvent(&e)) router.handle(e, 1, true);
    }
    /// Tilts the pad of device `index` fully right (it must be open).
    static void tiltRight(int index) {
        SDL_Joystick* j = SDL_JoystickFromInstanceID(SDL_JoystickGetDeviceInstanceID(index));
        ASSERT_NE(j, nullptr);
        SDL_JoystickSetVirtualAxis(j, SDL_CONTROLLER_AXIS_LEFTX, 32767);
        SDL_JoystickUpdate();
    }
};

TEST_F(Gamepad, APadPulledOutMidGameStopsThePlayerAndThePadPluggedInBeforeItTakesOver) {
    InputRouter router;
    const int first = plug();
    ASSERT_GE(first, 0) << SDL_GetError();
    const SDL_JoystickID firstId = SDL_JoystickGetDeviceInstanceID(first);
    deliver(router);
    ASSERT_TRUE(router.hasGamepad());
    const int second = plug();  // plugged in while the first one steers
    ASSERT_GE(second, 0) << SDL_GetError();
    const SDL_JoystickID secondId = SDL_JoystickGetDeviceInstanceID(second);
    deliver(router);
    tiltRight(first);
    router.update();
    EXPECT_GT(bh::Input::joystick().x, 0.9f);

    // Pulled out while tilted: the player stops at the next frame, and the other pad is open.
    ASSERT_EQ(SDL_JoystickDetachVirtual(first), 0) << SDL_GetError();
    deliver(router);
    router.update();
    EXPECT_EQ(bh::Input::joystick().x, 0.0f);
    EXPECT_EQ(SDL_GameControllerFromInstanceID(firstId), nullptr) << "a handle of the gone pad";
    ASSERT_TRUE(router.hasGamepad());
    ASSERT_NE(SDL_GameControllerFromInstanceID(secondId), nullptr);
    int index = -1;
    for (int i = 0; i < SDL_NumJoysticks(); ++i)
        if (SDL_JoystickGetDeviceInstanceID(i) == secondId) index = i;
    ASSERT_GE(index, 0);
    tiltRight(index);
    router.update();
    EXPECT_GT(bh::Input::joystick().x, 0.9f);
    router.rumble(0.5f, 10);  // the haptics reach the open pad, not the gone one

    // The last one goes too: no pad, the player stands, and a new one steers again.
    ASSERT_EQ(SDL_JoystickDetachVirtual(index), 0);
    deliver(router);
    router.update();
    EXPECT_FALSE(router.hasGamepad());
    EXPECT_EQ(bh::Input::joystick().x, 0.0f);
    router.rumble(0.5f, 10);
    const int third = plug();
    ASSERT_GE(third, 0);
    deliver(router);
    ASSERT_TRUE(router.hasGamepad());
    tiltRight(third);
    router.update();
    EXPECT_GT(bh::Input::joystick().x, 0.9f);
}

}  // namespace
#endif
