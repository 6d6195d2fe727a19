#pragma once
// Window: the SDL2 window with its OpenGL 3.3 core context. Without a display (no DISPLAY or
// WAYLAND_DISPLAY) an offscreen window can still be made through SDL's "offscreen" video driver
// (EGL), which is enough for screenshots and render benchmarks.
#include <string>

struct SDL_Window;

namespace app::desktop {

struct WindowOptions {
    int width = 540;
    int height = 960;
    bool hidden = false;          ///< for screenshots and benchmarks
    bool allowOffscreen = false;  ///< fall back to SDL's offscreen driver without a display
    bool vsync = true;
};

/// What a frame draws at: the drawable size in pixels and the pixels per window coordinate.
struct ViewSize {
    int width = 1, height = 1;
    float pixelScale = 1;
    bool drawable = true;  ///< false for a window of no area (nothing is drawn, the game runs)
};

class Window {
  public:
    /// The largest side a frame draws at, pixels (an 8K screen; a framebuffer, a screenshot's
    /// copy of it, stays within a few hundred megabytes).
    static constexpr int kMaxSide = 8192;
    /// The view from what the window system reports, whatever it reports: each side within
    /// [1, kMaxSide] (zero or less: not drawable), the pixel scale within [0.25, 8].
    static ViewSize viewSize(int drawableWidth, int drawableHeight, int windowWidth,
                             int windowHeight);

    Window() = default;
    Window(const Window&) = delete;
    Window& operator=(const Window&) = delete;
    ~Window();

    /// Opens the window; on failure returns false with one line saying why in `error`.
    bool open(const std::string& title, const WindowOptions& options, std::string& error);
    void close();
    bool isOpen() const { return window_ != nullptr; }
    SDL_Window* handle() const { return window_; }
    /// The size of the drawable area in pixels.
    void drawableSize(int& width, int& height) const;
    void swap();
    void toggleFullscreen();
    bool isFullscreen() const { return fullscreen_; }
    /// The video driver in use ("x11", "wayland", "offscreen", ...).
    std::string driver() const;
    /// True when a display can be reached (an X11 or Wayland display is named).
    static bool hasDisplay();

  private:
    SDL_Window* window_ = nullptr;
    void* context_ = nullptr;
    bool fullscreen_ = false;
    bool sdlStarted_ = false;
};

}  // namespace app::desktop
