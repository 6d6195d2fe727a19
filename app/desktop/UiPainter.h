#pragma once
// UiPainter: turns the canvas model (engine/ui) and the 3D texts into Dear ImGui draw lists. It
// owns the ImGui context, the TrueType fonts (DejaVu Sans, from Debian's fonts-dejavu-core) and
// the icon atlas, which share one texture.
//
// Screen canvases are painted in window pixels. World-space canvases and 3D texts are painted
// in their own plane (canvas units, or 1/64 of the text's line height) with y pointing down;
// the caller maps those vertices into the scene.
#include <imgui.h>

#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "engine/ui/Canvas.h"
#include "engine/ui/UITransform2D.h"

namespace bh {
class UISystem;
class Text3D;
class UIImage;
class UIText;
}  // namespace bh

namespace app::desktop {

class UiPainter {
  public:
    UiPainter() = default;
    UiPainter(const UiPainter&) = delete;
    UiPainter& operator=(const UiPainter&) = delete;
    ~UiPainter();

    /// Creates the context, loads the fonts and paints the icons; the atlas pixels are then
    /// ready for upload (atlasPixels). False with a reason when a font is missing.
    bool init(std::string& error);
    void atlasPixels(unsigned char** rgba, int* width, int* height);
    /// Hands the uploaded texture to ImGui.
    void setTexture(ImTextureID id);
    ImTextureID texture() const { return texture_; }
    /// Where run-time pictures (an image's `texture`) get their GL textures; none: not drawn.
    void setTextureCache(class TextureCache* cache) { textures_ = cache; }

    ImFont* boldFont() const { return bold_; }
    ImFont* regularFont() const { return regular_; }
    /// Units of a 3D text's plane per line of text.
    static constexpr float kTextUnits = 64.0f;

    /// Paints a screen canvas; the UI system gives the window size and canvas scale.
    void paintScreenCanvas(ImDrawList& dl, const bh::Canvas& canvas, const bh::UISystem& ui);
    /// Paints a world-space canvas in its plane.
    void paintWorldCanvas(ImDrawList& dl, const bh::Canvas& canvas);
    void paintText3D(ImDrawList& dl, const bh::Text3D& text);
    /// The texture rectangle of an icon; false for names without one.
    bool iconUV(std::string_view name, ImVec2& uv0, ImVec2& uv1) const;

  private:
    void paintElements(ImDrawList& dl, const bh::Canvas& canvas, const bh::UITransform2D& toTarget,
                       bool screen);
    void paintImage(ImDrawList& dl, const bh::UIImage& img, const bh::UIRect& r,
                    const bh::UITransform2D& t, ImU32 col);
    void paintText(ImDrawList& dl, const bh::UIText& text, const bh::UIRect& r,
                   const bh::UITransform2D& t, float alpha);
    void paintJoystick(ImDrawList& dl, const bh::UIElement& e, const bh::UITransform2D& toTarget);
    void paintDropdownList(ImDrawList& dl, const bh::UIElement& e,
                           const bh::UITransform2D& toTarget, float alpha);

    ImGuiContext* context_ = nullptr;
    ImFont* bold_ = nullptr;
    ImFont* regular_ = nullptr;
    ImTextureID texture_ = nullptr;
    class TextureCache* textures_ = nullptr;
    struct Icon {
        int rect = -1;
        ImVec2 uv0, uv1;
    };
    std::unordered_map<std::string, Icon> icons_;
    std::vector<const bh::UIElement*> openLists_;  // drop-down lists painted last
};

}  // namespace app::desktop
