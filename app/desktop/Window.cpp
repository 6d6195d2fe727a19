/*
 * Opens an SDL window with an OpenGL 3.3 core context, and falls back to an offscreen driver when
 * no display is named and the caller allows it. Opening goes in a fixed order: driver hint, SDL
 * start, context attributes, window, context, version check. Once SDL has started, a failing step
 * goes through close(), which undoes whatever exists so far. The sizes SDL reports can be turned
 * by viewSize() into limits a frame can be drawn at; that function is pure arithmetic and needs no
 * open window.
 */
#include "app/desktop/Window.h"

#include <SDL.h>
#include <epoxy/gl.h>

#include <algorithm>
#include <cstdlib>

namespace app::desktop {

bool Window::hasDisplay() {
    const char* x = std::getenv("DISPLAY");
    const char* w = std::getenv("WAYLAND_DISPLAY");
    // A variable that is set but empty counts as no display.
    return (x && *x) || (w && *w);
}

Window::~Window() {
    close();
}

bool Window::open(const std::string& title, const WindowOptions& o, std::string& error) {
    const char* forced = std::getenv("SDL_VIDEODRIVER");
    // A driver named in SDL_VIDEODRIVER skips this check, so SDL_Init decides whether it works
    // even with no display.
    if (!hasDisplay() && !(forced && *forced)) {
        if (!o.allowOffscreen) {
            error = "no display found (DISPLAY is not set): run with --headless, or under xvfb-run";
            return false;
        }
        // SDL picks its video driver inside SDL_Init, so the hint has to be set before it.
        SDL_SetHint(SDL_HINT_VIDEODRIVER, "offscreen");
    }
    if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
        error = std::string("cannot open the display: ") + SDL_GetError() +
                " (run with --headless, or under xvfb-run)";
        return false;
    }
    // Set only after SDL_Init succeeded, so close() calls SDL_Quit just when there is something to
    // shut down.
    sdlStarted_ = true;
    // Game controllers are optional; a failure here only means no gamepad.
    SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER | SDL_INIT_HAPTIC);

    // SDL reads these attributes when it creates the window and the context; set later they would
    // have no effect on either.
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
    Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
    if (o.hidden) flags |= SDL_WINDOW_HIDDEN;
    window_ = SDL_CreateWindow(title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                               o.width, o.height, flags);
    if (!window_) {
        error = std::string("cannot create the window: ") + SDL_GetError();
        close();
        return false;
    }
    context_ = SDL_GL_CreateContext(window_);
    if (!context_) {
        error = std::string("cannot create an OpenGL 3.3 core context: ") + SDL_GetError();
        close();
        return false;
    }
    SDL_GL_MakeCurrent(window_, context_);
    // epoxy reports major * 10 + minor, so 33 means 3.3. It asks the current context, which is why
    // the context is made current first.
    if (epoxy_gl_version() < 33) {
        error = "OpenGL 3.3 is not available (found " + std::to_string(epoxy_gl_version()) + ")";
        close();
        return false;
    }
    SDL_GL_SetSwapInterval(o.vsync ? 1 : 0);
    SDL_SetWindowMinimumSize(window_, 180, 320);
    return true;
}

void Window::close() {
    // The context goes before its window, and both before SDL_Quit. Each handle is cleared after
    // release, so a second call, such as the destructor's after an explicit close(), does nothing.
    if (context_) SDL_GL_DeleteContext(context_);
    context_ = nullptr;
    if (window_) SDL_DestroyWindow(window_);
    window_ = nullptr;
    if (sdlStarted_) SDL_Quit();
    sdlStarted_ = false;
}

void Window::drawableSize(int& width, int& height) const {
    SDL_GL_GetDrawableSize(window_, &width, &height);
    // The fallback is in window coordinates, which can differ from pixels on a high-DPI display.
    if (width <= 0 || height <= 0) SDL_GetWindowSize(window_, &width, &height);
}

void Window::swap() {
    SDL_GL_SwapWindow(window_);
}

void Window::toggleFullscreen() {
    fullscreen_ = !fullscreen_;
    SDL_SetWindowFullscreen(window_, fullscreen_ ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0);
}

std::string Window::driver() const {
    const char* d = SDL_GetCurrentVideoDriver();
    // SDL returns null when no video driver is initialised, and a std::string must not be built
    // from null.
    return d ? d : "";
}

ViewSize Window::viewSize(int drawableWidth, int drawableHeight, int windowWidth,
                          int windowHeight) {
    ViewSize v;
    v.drawable = drawableWidth > 0 && drawableHeight > 0;
    v.width = std::clamp(drawableWidth, 1, kMaxSide);
    v.height = std::clamp(drawableHeight, 1, kMaxSide);
    // Drawable pixels per window coordinate, from the sides as reported (before the clamp).
    float scale = 1;
    // Width is preferred and height serves when a width is missing; with neither pair usable the
    // scale stays 1. A 1080-pixel drawable on a 540-wide window gives 2. A 10000-pixel drawable on
    // a 5000-wide window also gives 2, although v.width is cut to 8192.
    if (windowWidth > 0 && drawableWidth > 0)
        scale = static_cast<float>(drawableWidth) / static_cast<float>(windowWidth);
    else if (windowHeight > 0 && drawableHeight > 0)
        scale = static_cast<float>(drawableHeight) / static_cast<float>(windowHeight);
    v.pixelScale = std::clamp(scale, 0.25f, 8.0f);
    return v;
}

}  // namespace app::desktop
