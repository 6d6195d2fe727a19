/*
 * Runs the game on the desktop in one of three ways: a PNG written after a given game time, a
 * render benchmark, or interactive play in a window. runDesktop picks the mode, and the chosen
 * function opens the window and renderer, gives the UI system its screen size, then alternates
 * game.frame() with frame.render(). The first two step the game without regard to real time, while
 * play turns elapsed time into fixed frames through FrameClock. The renderer is declared after the
 * window in each mode, so it is destroyed first. Errors go to stderr and give exit code 1.
 */
#include "app/desktop/Desktop.h"

#include <SDL.h>
#include <epoxy/gl.h>
#include <imgui.h>
#include <stb_image_write.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <ctime>
#include <iostream>
#include <vector>

#include "app/FrameClock.h"
#include "app/desktop/ConsoleView.h"
#include "app/desktop/FrameRenderer.h"
#include "app/desktop/InputRouter.h"
#include "app/desktop/SoundEffects.h"
#include "app/desktop/Window.h"
#include "engine/platform/Haptics.h"
#include "engine/platform/ScreenCapture.h"
#include "engine/platform/UrlOpener.h"
#include "engine/ui/UISystem.h"
#include "publisher/boot/QL_VersionDisplay.h"
#include "sdk/mediation/MediationScreen.h"

namespace app {

using desktop::FrameRenderer;
using desktop::InputRouter;
using desktop::ViewSize;
using desktop::Window;
using desktop::WindowOptions;

namespace {

using Clock = std::chrono::steady_clock;

// Wall time in milliseconds from a steady clock, so a change of the system's date does not disturb
// it.
double msSince(Clock::time_point t) {
    return std::chrono::duration<double, std::milli>(Clock::now() - t).count();
}

// The window is opened before the renderer starts, since OpenGL calls need a context. Either
// failure is printed here, so callers just return 1. A hidden window may also fall back to
// offscreen drawing; a visible one may not.
bool openWindow(Window& window, FrameRenderer& frame, const DesktopOptions& o, bool hidden,
                bool vsync) {
    WindowOptions wo;
    wo.width = o.width;
    wo.height = o.height;
    wo.hidden = hidden;
    wo.allowOffscreen = hidden;
    wo.vsync = vsync;
    std::string error;
    if (!window.open("Bunhouse", wo, error)) {
        std::cerr << "bunhouse: " << error << "\n";
        return false;
    }
    if (!frame.init(error)) {
        std::cerr << "bunhouse: the renderer cannot start: " << error << "\n";
        return false;
    }
    return true;
}

/// The publisher's version labels, on the immediate-mode pass: at (5, 5), font size 30, opaque
/// black, over the game's and the publisher's canvases; the mediation SDK's ads cover them, as
/// an ad network's own views cover the whole game.
void drawVersionLabels(bh::World& world, ImDrawList& dl, float pixelScale) {
    // Position and font size both grow with pixelScale: at 2 the label sits at (10, 10) with size
    // 60, and so keeps its apparent size on a high-density display.
    for (QL_VersionDisplay* v : world.findObjectsOfType<QL_VersionDisplay>()) {
        if (v->label.empty()) continue;
        dl.AddText(nullptr, QL_VersionDisplay::kFontSize * pixelScale,
                   {QL_VersionDisplay::kX * pixelScale, QL_VersionDisplay::kY * pixelScale},
                   IM_COL32(0, 0, 0, 255), v->label.c_str());
    }
}

// Runs the bulk of the time without drawing, then draws the final stretch and writes the last
// picture. Success prints one line of JSON to stdout, apart from the messages on stderr.
int takeScreenshot(App& game, const DesktopOptions& o) {
    Window window;
    FrameRenderer frame;
    if (!openWindow(window, frame, o, true, false)) return 1;
    bh::World& world = game.world();
    world.system<bh::UISystem>().setScreenSize(static_cast<float>(o.width),
                                               static_cast<float>(o.height));
    // The last few frames are drawn too, so walking characters are caught mid-stride.
    constexpr int kWarmFrames = 8;
    // With o.seconds at or below eight frames the lead is 0, and the loop further down does all
    // the stepping.
    double lead = std::max(0.0, o.seconds - kWarmFrames * App::kFrameTime);
    if (!game.runSeconds(lead)) {
        std::cerr << "bunhouse: " << game.takeLoadFailures() << "\n";
        return 1;
    }
    std::vector<unsigned char> pixels;
    // The overlays of a window too: the version label and the log console when it is open.
    desktop::ConsoleView console;
    // The UI is laid out against 540 by 960 and the tighter side decides: 1080 by 1920 gives 2,
    // while 1920 by 1080 gives 1080 / 960 = 1.125.
    const float scale = static_cast<float>(std::min(o.width / 540.0, o.height / 960.0));
    frame.setScreenPass([&](ImDrawList& dl) { drawVersionLabels(world, dl, 1.0f); },
                        sdk::MediationScreen::kSortingOrder);
    const FrameRenderer::Overlay overlay = [&] { console.draw(world, {}, std::max(scale, 0.5f)); };
    // The small margin absorbs rounding in the summed frame times. Without it a clock a hair short
    // of the goal would run one frame too many. With o.seconds at 0 the loop is skipped and the
    // starting state is pictured.
    double end = o.seconds - 1e-9;
    while (world.time().time < end && !game.loadFailed()) {
        game.frame();
        frame.render(world, o.width, o.height, static_cast<float>(App::kFrameTime), overlay);
    }
    if (game.loadFailed()) {
        std::cerr << "bunhouse: " << game.takeLoadFailures() << "\n";
        return 1;
    }
    // Draws the final state once more, this time into memory. The rows are written as they come,
    // with no vertical flip, unlike in saveWindowShot.
    frame.renderToPixels(world, o.width, o.height, static_cast<float>(App::kFrameTime), pixels,
                         overlay);
    if (!stbi_write_png(o.screenshot.c_str(), o.width, o.height, 4, pixels.data(), o.width * 4)) {
        std::cerr << "bunhouse: cannot write the screenshot " << o.screenshot << "\n";
        return 1;
    }
    std::cout << "{\"ok\": true, \"screenshot\": \"" << o.screenshot << "\", \"width\": " << o.width
              << ", \"height\": " << o.height << ", \"time\": " << world.time().time << "}\n";
    return 0;
}

// Measures full frames, simulation and drawing together, and prints mean, 99th percentile and CPU
// cost. Vsync is off so that the swap does not wait for the display and hide the real cost.
int benchRender(App& game, const DesktopOptions& o) {
    Window window;
    FrameRenderer frame;
    if (!openWindow(window, frame, o, false, false)) return 1;
    bh::World& world = game.world();
    world.system<bh::UISystem>().setScreenSize(static_cast<float>(o.width),
                                               static_cast<float>(o.height));
    // Plays the game forward first, five seconds unless a time was given, so that the timed frames
    // show a running scene.
    if (!game.runSeconds(o.seconds > 0 ? o.seconds : 5.0)) {
        std::cerr << "bunhouse: " << game.takeLoadFailures() << "\n";
        return 1;
    }
    int w = 0, h = 0;
    std::vector<double> times, sim;
    times.reserve(static_cast<size_t>(o.frames));
    sim.reserve(static_cast<size_t>(o.frames));
    // A few frames first, so buffers and shader variants are ready before timing.
    for (int i = 0; i < 10; ++i) {
        window.drawableSize(w, h);
        frame.render(world, w, h, static_cast<float>(App::kFrameTime));
        window.swap();
    }
    // Waits for the GPU to finish the warm-up frames, so their work is not charged to the first
    // timed one.
    glFinish();
    // CPU time used by the whole process, summed over its threads, so it can exceed the wall time:
    // two threads busy for 5 ms each count as 10 ms.
    auto cpuSeconds = [] {
        timespec ts{};
        clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &ts);
        return static_cast<double>(ts.tv_sec) + static_cast<double>(ts.tv_nsec) * 1e-9;
    };
    double cpu0 = cpuSeconds();
    for (int i = 0; i < o.frames; ++i) {
        SDL_Event e;
        // Empties the event queue without acting on it, so that the window keeps responding to the
        // system. This happens before the timer starts.
        while (SDL_PollEvent(&e)) {
        }
        auto t0 = Clock::now();
        game.frame();
        sim.push_back(msSince(t0));
        window.drawableSize(w, h);
        frame.render(world, w, h, static_cast<float>(App::kFrameTime));
        window.swap();
        // GL calls can return before the GPU has done the work. Waiting here puts the drawing
        // itself into the frame's time, not just the submission of commands.
        glFinish();
        times.push_back(msSince(t0));
    }
    // Takes the vector by value because it sorts it, leaving the caller's order alone. The
    // percentile is an element, not an interpolation: with 250 frames the index is 247, the third
    // slowest. An empty vector gives 0 for both results.
    auto stats = [](std::vector<double> v, double& mean, double& p99) {
        mean = 0;
        for (double x : v) mean += x;
        mean /= static_cast<double>(std::max<size_t>(v.size(), 1));
        std::sort(v.begin(), v.end());
        p99 = v.empty() ? 0
                        : v[std::min(v.size() - 1,
                                     static_cast<size_t>(0.99 * static_cast<double>(v.size())))];
    };
    double cpuPerFrame = (cpuSeconds() - cpu0) * 1000.0 / std::max(o.frames, 1);
    double mean, p99, simMean, simP99;
    stats(times, mean, p99);
    stats(sim, simMean, simP99);
    // glGetString can return null, which the print below replaces with a question mark.
    const auto* renderer = reinterpret_cast<const char*>(glGetString(GL_RENDERER));
    std::printf(
        "bench-render: %dx%d, %d frames, frame mean %.2f ms (%.0f fps), p99 %.2f ms; simulation "
        "mean "
        "%.2f ms; CPU time of all threads %.2f ms a frame; %d draw calls, %zu instances, %d "
        "objects; %s on %s\n",
        w, h, o.frames, mean, mean > 0 ? 1000.0 / mean : 0.0, p99, simMean, cpuPerFrame,
        frame.drawCalls(), frame.list().instanceCount(), frame.list().stats().objects,
        renderer ? renderer : "?", window.driver().c_str());
    return 0;
}

/// F12: the window's picture as "bunhouse-<frame>.png" in the working folder.
void saveWindowShot(int w, int h, int64_t frame) {
    std::vector<unsigned char> rows(static_cast<size_t>(w) * static_cast<size_t>(h) * 4);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadBuffer(GL_BACK);
    glReadPixels(0, 0, w, h, GL_RGBA, GL_UNSIGNED_BYTE, rows.data());
    // The alpha left in the framebuffer comes from blending and would make parts of the PNG
    // see-through, so every fourth byte is set to opaque.
    for (size_t i = 3; i < rows.size(); i += 4) rows[i] = 255;
    std::string name = "bunhouse-" + std::to_string(frame) + ".png";
    // GL's first row is the bottom one.
    stbi_flip_vertically_on_write(1);
    bool ok = stbi_write_png(name.c_str(), w, h, 4, rows.data(), w * 4) != 0;
    // The flip setting is global to stb_image_write. It is put back because saveRequestedShot
    // writes its rows unflipped through the same library.
    stbi_flip_vertically_on_write(0);
    std::cerr << (ok ? "bunhouse: saved " : "bunhouse: cannot write ") << name << "\n";
}

/// A picture the game asked for (ScreenCapture), drawn offscreen at its size.
void saveRequestedShot(bh::World& world, FrameRenderer& frame, int w, int h,
                       const bh::ScreenCapture::Request& shot) {
    // superSize multiplies both sides, so 2 gives four times the pixels, and memory grows with it.
    const int sw = w * shot.superSize, sh = h * shot.superSize;
    std::vector<unsigned char> pixels;
    // This is an additional drawing of the current state, so it gets a time step of 0. The empty
    // overlay leaves the console and the pause menu out of the picture.
    frame.renderToPixels(world, sw, sh, 0.0f, pixels, {});
    bool ok = stbi_write_png(shot.filename.c_str(), sw, sh, 4, pixels.data(), sw * 4) != 0;
    std::cerr << (ok ? "bunhouse: saved " : "bunhouse: cannot write ") << shot.filename << "\n";
}

/// The small pause menu: resume or quit.
void pauseMenu(bool& paused, bool& quit, float scale) {
    ImGuiIO& io = ImGui::GetIO();
    ImGui::SetNextWindowPos({io.DisplaySize.x * 0.5f, io.DisplaySize.y * 0.45f}, ImGuiCond_Always,
                            {0.5f, 0.5f});
    ImGui::SetNextWindowBgAlpha(0.97f);
    ImGui::PushStyleVar(ImGuiStyleVar_WindowPadding, {28 * scale, 24 * scale});
    ImGui::Begin("Paused", nullptr,
                 ImGuiWindowFlags_NoDecoration | ImGuiWindowFlags_AlwaysAutoResize |
                     ImGuiWindowFlags_NoMove | ImGuiWindowFlags_NoSavedSettings);
    ImGui::SetWindowFontScale(scale * 0.75f);
    ImGui::TextUnformatted("Paused");
    ImGui::SetWindowFontScale(scale * 0.55f);
    ImVec2 size{260 * scale, 70 * scale};
    if (ImGui::Button("Resume", size)) paused = false;
    if (ImGui::Button("Quit", size)) quit = true;
    ImGui::End();
    ImGui::PopStyleVar();
}

// The interactive loop. Each pass polls events, steps the game by the frames due, draws and swaps;
// pausing skips the stepping but keeps drawing, and minimizing skips both.
int play(App& game, const DesktopOptions& o) {
    Window window;
    FrameRenderer frame;
    if (!openWindow(window, frame, o, false, o.vsync)) return 1;
    bh::World& world = game.world();
    InputRouter input;
    input.attach(world);
    // Controllers that are already plugged in go through the same path as ones added later, by
    // means of a made-up "added" event. For that event type SDL defines which as the device index,
    // so the loop counter fits.
    for (int i = 0; i < SDL_NumJoysticks(); ++i)
        if (SDL_IsGameController(i)) {
            SDL_Event e{};
            e.type = SDL_CONTROLLERDEVICEADDED;
            e.cdevice.which = i;
            input.handle(e, 1, true);
        }

    // The game's haptics become rumble on a connected gamepad: strength 0..1, milliseconds.
    bh::Haptics::setSink([&input](bh::HapticImpact k) {
        switch (k) {
            case bh::HapticImpact::Light:
                input.rumble(0.25f, 40);
                break;
            case bh::HapticImpact::Medium:
                input.rumble(0.5f, 60);
                break;
            case bh::HapticImpact::Rigid:
                input.rumble(0.9f, 90);
                break;
        }
    });
    // Clears the haptics sink on the way out. Being declared after input, it is destroyed before
    // it, so the sink does not outlive the router it refers to.
    struct SinkReset {
        ~SinkReset() { bh::Haptics::setSink({}); }
    } sinkReset;
    ::desktop::SoundEffects sounds;
    bool quit = false, paused = false, minimized = false;
    FrameClock frameClock(App::kFrameTime);
    // The drawing lambdas below capture these by reference, so a new value set in the loop reaches
    // them without registering them again.
    float pixelScale = 1, uiScale = 1;
    // F12 only sets this flag. The picture is taken later in the pass, once the frame has been
    // drawn.
    bool captureNext = false;
    // A scene that failed to load stays on screen until the window closes; the game goes on
    // with what did load.
    std::string loadError;
    desktop::ConsoleView console;
    desktop::ConsoleView::Metrics metrics;
    // Made once: a new std::function every frame could allocate.
    frame.setScreenPass([&](ImDrawList& dl) { drawVersionLabels(world, dl, pixelScale); },
                        sdk::MediationScreen::kSortingOrder);
    // Runs inside the renderer's ImGui frame. The error box and the stick use the foreground list
    // and lie over the ImGui windows, while the pause dimming uses the background list and stays
    // beneath the menu.
    const FrameRenderer::Overlay overlay = [&] {
        console.draw(world, metrics, std::max(uiScale, 0.5f));
        if (!loadError.empty()) {
            ImDrawList* fg = ImGui::GetForegroundDrawList();
            const float pad = 12 * pixelScale;
            // Measured with the same wrap width as the drawing below, or the box would not fit its
            // text. The four pads are the outer and inner margins on both sides: at pad 12 the
            // text may use the display width less 48.
            ImVec2 size = ImGui::CalcTextSize(loadError.c_str(), nullptr, false,
                                              ImGui::GetIO().DisplaySize.x - 4 * pad);
            fg->AddRectFilled({pad, pad}, {3 * pad + size.x, 3 * pad + size.y},
                              IM_COL32(120, 20, 20, 230), 6 * pixelScale);
            fg->AddText(nullptr, 0, {2 * pad, 2 * pad}, IM_COL32(255, 255, 255, 255),
                        loadError.c_str(), nullptr, ImGui::GetIO().DisplaySize.x - 4 * pad);
        }
        if (input.freeStickActive()) {
            ImDrawList* fg = ImGui::GetForegroundDrawList();
            bh::Vec2 b = input.freeStickBase(), k = input.freeStickKnob();
            // The knob's range in window units, brought to pixels so that the ring matches how far
            // the pointer has to travel.
            float r = InputRouter::kFreeRange * pixelScale;
            fg->AddCircleFilled({b.x, b.y}, r, IM_COL32(30, 20, 15, 70), 48);
            fg->AddCircle({b.x, b.y}, r, IM_COL32(255, 255, 255, 200), 48, 3 * pixelScale);
            fg->AddCircleFilled({k.x, k.y}, r * 0.45f, IM_COL32(255, 255, 255, 235), 32);
        }
        if (paused) {
            ImGui::GetBackgroundDrawList()->AddRectFilled({0, 0}, ImGui::GetIO().DisplaySize,
                                                          IM_COL32(20, 12, 8, 90));
            pauseMenu(paused, quit, std::max(uiScale, 0.5f));
        }
    };
    // Taken after the setup, so the time spent opening the window does not count towards the first
    // frame.
    auto last = Clock::now();
    while (!quit) {
        int w = 0, h = 0, ww = 0, wh = 0;
        window.drawableSize(w, h);
        SDL_GetWindowSize(window.handle(), &ww, &wh);
        // Combines the drawable size in pixels with the window size in SDL's units. The result is
        // read again on each pass, so resizing and moving to a display of another density are
        // picked up.
        const ViewSize view = Window::viewSize(w, h, ww, wh);
        w = view.width;
        h = view.height;
        pixelScale = view.pixelScale;
        // Pointer events below map through the UI layout of this window size.
        world.system<bh::UISystem>().setScreenSize(static_cast<float>(w), static_cast<float>(h));
        ImGuiIO& io = ImGui::GetIO();
        SDL_Event e;
        while (SDL_PollEvent(&e)) {
            switch (e.type) {
                case SDL_QUIT:
                    quit = true;
                    break;
                case SDL_KEYDOWN:
                    // Held keys send repeats, which would flip the pause or the fullscreen state
                    // over and over. The break leaves just this switch; the event still reaches
                    // the input router below.
                    if (e.key.repeat) break;
                    if (e.key.keysym.sym == SDLK_ESCAPE) {
                        paused = !paused;
                        // Lets go of whatever is held, so a stick or press from before the pause
                        // does not carry on afterwards.
                        input.releaseAll();
                    } else if (e.key.keysym.sym == SDLK_F11) {
                        window.toggleFullscreen();
                    } else if (e.key.keysym.sym == SDLK_F12) {
                        captureNext = true;
                    }
                    break;
                case SDL_CONTROLLERBUTTONDOWN:
                    if (e.cbutton.button == SDL_CONTROLLER_BUTTON_START) paused = !paused;
                    break;
                case SDL_WINDOWEVENT:
                    switch (e.window.event) {
                        case SDL_WINDOWEVENT_MINIMIZED:
                            minimized = true;
                            input.releaseAll();
                            world.setApplicationPause(true);
                            break;
                        case SDL_WINDOWEVENT_RESTORED:
                        case SDL_WINDOWEVENT_MAXIMIZED:
                            // Maximizing an ordinary window sends the same event, so the game is
                            // resumed only if it had been minimized.
                            if (minimized) world.setApplicationPause(false);
                            minimized = false;
                            break;
                        case SDL_WINDOWEVENT_FOCUS_GAINED:
                            world.setApplicationFocus(true);
                            break;
                        case SDL_WINDOWEVENT_FOCUS_LOST:
                            input.releaseAll();
                            world.setApplicationFocus(false);
                            break;
                        default:
                            break;
                    }
                    break;
                default:
                    break;
            }
            // SDL gives pointer positions in window units, while ImGui works in pixels here: at
            // pixelScale 2 an x of 150 becomes 300.
            if (e.type == SDL_MOUSEMOTION)
                io.MousePos = {static_cast<float>(e.motion.x) * pixelScale,
                               static_cast<float>(e.motion.y) * pixelScale};
            if (e.type == SDL_MOUSEBUTTONDOWN || e.type == SDL_MOUSEBUTTONUP) {
                io.MousePos = {static_cast<float>(e.button.x) * pixelScale,
                               static_cast<float>(e.button.y) * pixelScale};
                if (e.button.button == SDL_BUTTON_LEFT)
                    io.MouseDown[0] = e.type == SDL_MOUSEBUTTONDOWN;
            }
            // Comes after the switch, so the pause state passed along already includes a change
            // made by this very event. The router gets the event in either case and is told
            // whether the game is running.
            input.handle(e, pixelScale, !paused);
        }

        auto now = Clock::now();
        double dt = std::chrono::duration<double>(now - last).count();
        // Updated before the minimized check, so time spent minimized is discarded bit by bit and
        // is not owed to the game on return.
        last = now;
        if (minimized) {
            SDL_Delay(50);
            continue;
        }
        if (!paused) {
            // Fixed frames, as many as real time owes (a slow frame catches up a little, then
            // lets time go rather than spiral; a suspend's hours are dropped and said once).
            const int frames = frameClock.advance(dt);
            dt = frameClock.lastDelta();
            // Called once per pass, ahead of the frames, so when several are caught up together
            // they follow one reading of the input.
            input.update();
            const auto simStart = Clock::now();
            // The count can be more than one after a slow pass. If none is due the game stands
            // still, but the picture is still drawn.
            for (int i = 0; i < frames; ++i) game.frame();
            metrics.simulationMs = static_cast<float>(msSince(simStart));
            if (game.loadFailed()) {
                // Taking the failures hands them over for printing once. They are appended to
                // loadError, so messages from several scenes stay on screen together.
                std::string now = game.takeLoadFailures();
                std::cerr << "bunhouse: " << now << "\n";
                loadError =
                    (loadError.empty() ? "A scene could not load:\n" : loadError + "\n") + now;
            }
        } else {
            // Forgets accumulated time, so the pause is not played back as a burst of frames on
            // resume. As the clock supplies no delta here, the raw one is limited by hand for the
            // drawing.
            frameClock.reset();
            dt = std::clamp(dt, 0.0, FrameClock::kJumpSeconds);
        }
        if (!view.drawable) {
            SDL_Delay(1);  // a window of no area: the game runs, nothing is drawn
            continue;
        }
        // For a 1280 by 720 window this is min(2.37, 0.75) = 0.75. The overlay applies its own
        // lower limit of 0.5, which keeps text legible in small windows.
        uiScale = static_cast<float>(std::min(w / 540.0, h / 960.0));
        metrics.frameMs = static_cast<float>(dt * 1000.0);
        // Read before this pass renders, so it is the previous frame's count. The metrics have to
        // be filled in by now because the overlay shows them during render.
        metrics.drawCalls = frame.drawCalls();
        frame.render(world, w, h, static_cast<float>(dt), overlay);
        if (captureNext) {
            captureNext = false;
            saveWindowShot(w, h, world.time().frameCount);
        }
        // Handled before the swap, but drawn offscreen at its own size, so it does not depend on
        // the window's buffer.
        if (auto shot = bh::ScreenCapture::take()) saveRequestedShot(world, frame, w, h, *shot);
        window.swap();
        // Without vsync the swap may return at once; the short sleep keeps the loop from taking a
        // whole CPU core.
        if (!o.vsync) SDL_Delay(1);
    }
    return 0;
}

}  // namespace

// Width, height and vsync are not set here and keep the defaults of DesktopOptions. A missing time
// becomes 0, which the benchmark reads as five seconds and the screenshot as the starting state.
DesktopOptions desktopOptionsFrom(const Options& options) {
    DesktopOptions d;
    d.screenshot = options.screenshot;
    d.seconds = options.seconds.value_or(0.0);
    d.benchRender = options.benchRender;
    d.frames = options.frames;
    return d;
}

// Returns the process exit code. A screenshot path takes precedence over the benchmark if both are
// given.
int runDesktop(App& game, const DesktopOptions& options) {
    DesktopOptions o = options;
    // Works on a copy, so the caller's options stay as they were. The minimum of 64 keeps zero or
    // negative sizes away from the window and the pixel buffers.
    o.width = std::max(o.width, 64);
    o.height = std::max(o.height, 64);
    if (!o.screenshot.empty()) return takeScreenshot(game, o);
    if (o.benchRender) return benchRender(game, o);
    // A player at the window: links open in the desktop's browser.
    bh::UrlOpener::setHandler(&bh::UrlOpener::openWithDesktopHandler);
    return play(game, o);
}

}  // namespace app
