/*
 * Turns canvases and 3D texts into ImGui draw lists, using one atlas that holds two fonts and the
 * icons. init() has to succeed first, then the atlas pixels are uploaded and the texture is given
 * back through setTexture() before images are painted. Both canvas entry points only choose a
 * transform from canvas to target space and share paintElements(), which walks the elements in
 * order and sends each to the image, text or joystick painter. Open drop-down lists are held back
 * until the end of that walk.
 */
#include "app/desktop/UiPainter.h"

#include <algorithm>
#include <cmath>
#include <filesystem>

#include "app/desktop/IconPainter.h"
#include "app/desktop/TextureCache.h"
#include "engine/core/Object.h"
#include "engine/media/VideoPlayer.h"
#include "engine/render/Text3D.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UIDropdown.h"
#include "engine/ui/UIImage.h"
#include "engine/ui/UIJoystick.h"
#include "engine/ui/UISelectable.h"
#include "engine/ui/UISystem.h"
#include "engine/ui/UIText.h"

namespace app::desktop {

namespace {

constexpr int kIconSize = 128;
const char* kFontDirs[] = {"/usr/share/fonts/truetype/dejavu/"};

// Alpha is multiplied in before clamping, and adding 0.5 rounds to the nearest byte: 0.5 gives
// 127.5 + 0.5 = 128.
ImU32 toColor(bh::Color c, float alpha = 1) {
    auto b = [](float v) { return static_cast<int>(std::clamp(v, 0.0f, 1.0f) * 255.0f + 0.5f); };
    return IM_COL32(b(c.r), b(c.g), b(c.b), b(c.a * alpha));
}
bh::Color mul(bh::Color a, bh::Color b) {
    return {a.r * b.r, a.g * b.g, a.b * b.b, a.a * b.a};
}
ImVec2 iv(bh::Vec2 v) {
    return {v.x, v.y};
}

/// The bounding box of a rectangle under a transform, as target-space min and max.
void bounds(const bh::UIRect& r, const bh::UITransform2D& t, ImVec2& mn, ImVec2& mx) {
    // All four corners are needed: the targets flip y, so the rectangle's minimum does not map to
    // the minimum of the box, and a rotation can make any corner the extreme one.
    bh::Vec2 c[4] = {t.apply(r.min()), t.apply({r.x + r.width, r.y}), t.apply(r.max()),
                     t.apply({r.x, r.y + r.height})};
    mn = {c[0].x, c[0].y};
    mx = mn;
    for (const auto& p : c) {
        mn.x = std::min(mn.x, p.x);
        mn.y = std::min(mn.y, p.y);
        mx.x = std::max(mx.x, p.x);
        mx.y = std::max(mx.y, p.y);
    }
}

/// The selectable whose look applies to an element: the one on it or above it that is held
/// (for the press scale), and the one whose target graphic it is (for the tint).
const bh::UISelectable* heldAbove(const bh::Object* o, const bh::Object* canvasRoot) {
    // The walk starts at the element itself and includes the canvas root before it stops. A
    // pressed selectable with a scale of exactly 1 is passed over, so one further up can still
    // supply the shrink.
    for (; o; o = o->parent()) {
        if (auto* s = o->getComponent<bh::UISelectable>();
            s && s->isPressed() && s->pressedScale != 1.0f)
            return s;
        if (o == canvasRoot) break;
    }
    return nullptr;
}

}  // namespace

UiPainter::~UiPainter() {
    // The context is null when init() was never called.
    if (context_) ImGui::DestroyContext(context_);
}

bool UiPainter::init(std::string& error) {
    IMGUI_CHECKVERSION();
    context_ = ImGui::CreateContext();
    ImGuiIO& io = ImGui::GetIO();
    // Null file names keep ImGui from writing its settings and log files to the working directory.
    io.IniFilename = nullptr;
    io.LogFilename = nullptr;
    // Promises that the renderer adds each command's VtxOffset to its indices, which lets one list
    // grow past 65536 vertices with 16-bit indices. UiRenderer does so in both of its paths.
    io.BackendFlags |= ImGuiBackendFlags_RendererHasVtxOffset;
    io.BackendRendererName = "bunhouse-gl3";

    std::string boldPath, regularPath;
    for (const char* dir : kFontDirs) {
        std::string b = std::string(dir) + "DejaVuSans-Bold.ttf",
                    r = std::string(dir) + "DejaVuSans.ttf";
        // The first directory that has a face wins, and the two faces may come from different
        // directories.
        if (boldPath.empty() && std::filesystem::exists(b)) boldPath = b;
        if (regularPath.empty() && std::filesystem::exists(r)) regularPath = r;
    }
    if (boldPath.empty() || regularPath.empty()) {
        error = "the DejaVu Sans fonts are missing (install fonts-dejavu-core)";
        return false;
    }
    ImFontAtlas& atlas = *io.Fonts;
    atlas.TexGlyphPadding = 3;  // room for the mip levels the atlas is sampled with
    ImFontConfig cfg;
    cfg.OversampleH = 1;
    cfg.OversampleV = 1;
    // Glyphs are rasterised once at 56 pixels and scaled to whatever size a text asks for, so this
    // height sets the sharpness of large text.
    bold_ = atlas.AddFontFromFileTTF(boldPath.c_str(), 56.0f, &cfg);
    regular_ = atlas.AddFontFromFileTTF(regularPath.c_str(), 56.0f, &cfg);
    if (!bold_ || !regular_) {
        error = "cannot load " + boldPath;
        return false;
    }
    // Space for the icons has to be reserved before the atlas is built below. Only the index is
    // known here; the position exists after packing.
    for (const std::string& name : IconPainter::names())
        icons_[name].rect = atlas.AddCustomRectRegular(kIconSize, kIconSize);

    unsigned char* pixels = nullptr;
    int w = 0, h = 0;
    // This builds the atlas and returns its own pixel buffer, not a copy. The icons are written
    // straight into it, so a later atlasPixels() returns fonts and icons together.
    atlas.GetTexDataAsRGBA32(&pixels, &w, &h);
    std::vector<unsigned char> icon(static_cast<size_t>(kIconSize * kIconSize * 4));
    for (auto& [name, entry] : icons_) {
        const ImFontAtlasCustomRect* r = atlas.GetCustomRectByIndex(entry.rect);
        // One buffer serves all the icons, so it is cleared to keep the previous icon from showing
        // through the next.
        std::fill(icon.begin(), icon.end(), 0);
        IconPainter::paint(name, kIconSize, icon.data());
        // Rows are copied one by one because the atlas is wider than an icon. With w = 1024 and
        // the icon at X = 10, Y = 20, row 3 starts at byte (23 * 1024 + 10) * 4 = 94248.
        for (int y = 0; y < kIconSize; ++y)
            std::copy_n(
                &icon[static_cast<size_t>(y * kIconSize * 4)], kIconSize * 4,
                pixels + (static_cast<size_t>(r->Y + y) * static_cast<size_t>(w) + r->X) * 4);
        atlas.CalcCustomRectUV(r, &entry.uv0, &entry.uv1);
    }
    io.FontDefault = bold_;
    ImGuiStyle& style = ImGui::GetStyle();
    style.WindowRounding = 18;
    style.FrameRounding = 14;
    style.WindowPadding = {24, 24};
    style.ItemSpacing = {12, 16};
    style.Colors[ImGuiCol_WindowBg] = {0.99f, 0.95f, 0.88f, 0.97f};
    style.Colors[ImGuiCol_Text] = {0.25f, 0.16f, 0.1f, 1};
    style.Colors[ImGuiCol_Button] = {0.98f, 0.62f, 0.2f, 1};
    style.Colors[ImGuiCol_ButtonHovered] = {1.0f, 0.7f, 0.3f, 1};
    style.Colors[ImGuiCol_ButtonActive] = {0.9f, 0.52f, 0.14f, 1};
    style.Colors[ImGuiCol_Border] = {0.45f, 0.28f, 0.15f, 0.6f};
    style.Colors[ImGuiCol_ModalWindowDimBg] = {0.1f, 0.06f, 0.04f, 0.45f};
    return true;
}

void UiPainter::atlasPixels(unsigned char** rgba, int* width, int* height) {
    // Works on the current ImGui context, so init() must have run. The buffer belongs to the atlas
    // and is not the caller's to free.
    ImGui::GetIO().Fonts->GetTexDataAsRGBA32(rgba, width, height);
}

void UiPainter::setTexture(ImTextureID id) {
    // The id is kept twice: ImGui uses its copy for text and plain shapes, and paintImage() uses
    // texture_ for icon quads.
    texture_ = id;
    ImGui::GetIO().Fonts->SetTexID(id);
}

bool UiPainter::iconUV(std::string_view name, ImVec2& uv0, ImVec2& uv1) const {
    auto it = icons_.find(std::string(name));
    if (it == icons_.end()) return false;
    uv0 = it->second.uv0;
    uv1 = it->second.uv1;
    return true;
}

void UiPainter::paintScreenCanvas(ImDrawList& dl, const bh::Canvas& canvas,
                                  const bh::UISystem& ui) {
    float s = canvas.scaleFactor();
    // Canvas y points up and window y points down, so y is negated and moved by the window height.
    // With a scale of 2 and a height of 1080, canvas point (100, 50) lands at (200, 980).
    bh::UITransform2D toScreen{s, 0, 0, -s, 0, ui.screenSize().y};
    paintElements(dl, canvas, toScreen, true);
}

void UiPainter::paintWorldCanvas(ImDrawList& dl, const bh::Canvas& canvas) {
    // World canvases keep their own units and origin; only y is flipped, to match the direction
    // ImGui lays text out in.
    paintElements(dl, canvas, bh::UITransform2D{1, 0, 0, -1, 0, 0}, false);
}

void UiPainter::paintText3D(ImDrawList& dl, const bh::Text3D& t) {
    // Lines of kTextUnits; the origin sits at the anchor of the text block.
    const float size = kTextUnits;
    const char* s = t.text.c_str();
    int lines = 1;
    // One line more than there are newlines, which matches the drawing loop below: a trailing
    // newline counts as an empty last line.
    for (const char* p = s; *p; ++p) lines += *p == '\n';
    float blockH = size * static_cast<float>(lines);
    float ax = bh::textAnchorX(t.alignment), ay = bh::textAnchorY(t.alignment);
    // The block is moved so that its anchor falls on the origin. Three lines make a block 192
    // high, and with ay = 0.5 the first starts at y = -96.
    float y = -blockH * ay;
    const char* lineStart = s;
    float outline = std::max(t.outlineWidth, 0.0f) * size;
    while (true) {
        const char* lineEnd = lineStart;
        while (*lineEnd && *lineEnd != '\n') ++lineEnd;
        // The huge maximum width and the zero wrap width mean that a line is measured whole and
        // never wrapped.
        ImVec2 sz = bold_->CalcTextSizeA(size, 1e9f, 0, lineStart, lineEnd);
        ImVec2 pos{-sz.x * ax, y};
        if (outline > 0) {
            ImU32 oc = toColor(t.outlineColor);
            // The outline is eight copies of the line set 45 degrees apart on a circle, drawn
            // first so that the fill covers their middle.
            for (int i = 0; i < 8; ++i) {
                float a = static_cast<float>(i) * bh::kPi / 4;
                dl.AddText(bold_, size,
                           {pos.x + std::cos(a) * outline, pos.y + std::sin(a) * outline}, oc,
                           lineStart, lineEnd);
            }
        }
        dl.AddText(bold_, size, pos, toColor(t.color), lineStart, lineEnd);
        y += size;
        // The end is tested after drawing, since the last line ends at the terminator and not at a
        // newline.
        if (!*lineEnd) break;
        lineStart = lineEnd + 1;
    }
}

void UiPainter::paintElements(ImDrawList& dl, const bh::Canvas& canvas,
                              const bh::UITransform2D& toTarget, bool screen) {
    // The list is a member so that its storage is reused, and it must start empty because its
    // pointers belong to the canvas painted before.
    openLists_.clear();
    const bh::Object* root = &canvas.object();
    for (const bh::UIElement& e : canvas.elements()) {
        if (e.alpha <= 0.001f) continue;
        bh::UITransform2D t = toTarget * e.rect->toCanvas();
        const bh::UIRect& r = e.rect->rect();
        if (const bh::UISelectable* held = heldAbove(e.object, root)) {
            // Shrink about the held control's centre.
            const bh::RectTransform* hr = held->object().getComponent<bh::RectTransform>();
            if (hr) {
                bh::Vec2 c = hr->toCanvas().apply(hr->rect().center());
                float k = held->pressedScale;
                // Scaling by k and moving by c * (1 - k) leaves the centre where it is. With k =
                // 0.9 and c.x = 200, x = 200 stays at 200 and x = 300 moves to 290. The shrink
                // sits between toCanvas() and toTarget because c is in canvas units, so children
                // of the held control shrink about its centre and not their own.
                bh::UITransform2D shrink{k, 0, 0, k, c.x * (1 - k), c.y * (1 - k)};
                t = toTarget * shrink * e.rect->toCanvas();
            }
        }
        // Joysticks and drop-downs are handled before the graphic check, so they work on elements
        // that have no enabled graphic. Joysticks are left out on world canvases.
        if (auto* j = e.object->getComponent<bh::UIJoystick>();
            j && j->isActiveAndEnabled() && screen)
            paintJoystick(dl, e, toTarget);
        if (auto* d = e.object->getComponent<bh::UIDropdown>(); d && d->isExpanded())
            openLists_.push_back(&e);
        if (!e.graphic || !e.graphic->isActiveAndEnabled()) continue;
        bh::Color tint{1, 1, 1, 1};
        // The tint goes only to the graphic the selectable names as its target; other graphics
        // keep white, which changes nothing.
        if (auto* sel = e.object->getComponent<bh::UISelectable>();
            sel && sel->graphic() == e.graphic)
            tint = sel->tint();
        if (auto* img = dynamic_cast<const bh::UIImage*>(e.graphic)) {
            ImU32 col = toColor(mul(img->color, tint), e.alpha);
            // A colour whose alpha rounds to 0 would add vertices without showing anything.
            if ((col >> IM_COL32_A_SHIFT) == 0) continue;
            paintImage(dl, *img, r, t, col);
        } else if (auto* txt = dynamic_cast<const bh::UIText*>(e.graphic)) {
            // Text takes the tint's alpha but keeps its own red, green and blue.
            paintText(dl, *txt, r, t, e.alpha * tint.a);
        }
    }
    // Painted after the whole walk so that an open list covers elements that come later in the
    // canvas order.
    for (const bh::UIElement* e : openLists_) paintDropdownList(dl, *e, toTarget, e->alpha);
}

// Tries the ways to draw an image in a fixed order, the first match ending the call: a run-time
// texture, a radial pie, a rounded shape or circle, and last a plain quad with an icon or a solid
// colour.
void UiPainter::paintImage(ImDrawList& dl, const bh::UIImage& img, const bh::UIRect& rect,
                           const bh::UITransform2D& t, ImU32 col) {
    bh::UIRect r = rect;
    const std::string& name = img.sprite.name;
    ImVec2 uv0, uv1;
    bool icon = !name.empty() && iconUV(name, uv0, uv1);
    if (icon && img.preserveAspect) {
        // Icons are square, so the largest centred square is used: a 300 x 100 rectangle becomes
        // 100 x 100, moved 100 to the right.
        float side = std::min(r.width, r.height);
        r = {r.x + (r.width - side) * 0.5f, r.y + (r.height - side) * 0.5f, side, side};
    }
    if (img.texture && textures_ && !img.texture->empty()) {
        // A video's frame is decoded here, when it is drawn, and only then.
        if (auto* video = img.object().getComponent<bh::VideoPlayer>();
            video && video->targetTexture == img.texture)
            video->updateTexture();
        const ImTextureID id = textures_->get(img.texture);
        auto corner = [&](float u, float v) {
            return iv(t.apply({r.x + r.width * u, r.y + r.height * v}));
        };
        // The corners run from top left clockwise in the y-up rectangle, paired with texture
        // coordinates whose v = 0 is the first row of pixels, so the picture stands upright.
        dl.AddImageQuad(id, corner(0, 1), corner(1, 1), corner(1, 0), corner(0, 0), {0, 0}, {1, 0},
                        {1, 1}, {0, 1}, col);
        return;
    }
    bool rounded = name == "RoundedRect" || name == "Panel" || name == "Button";
    bool round = name == "Circle";
    if (!icon) {
        // Without an icon, every corner samples the atlas's white pixel, which gives a solid
        // colour from the same texture as the icons.
        ImVec2 w = ImGui::GetIO().Fonts->TexUvWhitePixel;
        uv0 = uv1 = w;
    }
    float fill = std::clamp(img.fillAmount, 0.0f, 1.0f);
    bool filled = img.type == bh::UIImageType::Filled;
    if (filled && fill <= 0) return;

    // The local point at fraction (u, v) of the rectangle, v = 0 at the bottom.
    auto at = [&](float u, float v) { return t.apply({r.x + r.width * u, r.y + r.height * v}); };
    // Maps the same fractions into the icon's atlas rectangle. v is reversed because uv0 is the
    // icon's top and v = 0 is the bottom of the rectangle.
    auto uvAt = [&](float u, float v) {
        return ImVec2{uv0.x + (uv1.x - uv0.x) * u, uv1.y + (uv0.y - uv1.y) * v};
    };

    if (filled && img.fillMethod == bh::UIFillMethod::Radial360 && fill < 1) {
        // A pie from the top, clockwise by default, as a triangle fan; the edge follows the
        // rectangle (or the ellipse for round images).
        const int steps = std::max(3, static_cast<int>(std::ceil(fill * 48)));
        dl.PrimReserve(steps * 3, steps + 2);
        // Read after PrimReserve(), which may start a new vertex offset and set this index back.
        // The reserved counts must match the writes below exactly.
        auto base = static_cast<ImDrawIdx>(dl._VtxCurrentIdx);
        dl.PrimWriteVtx(iv(at(0.5f, 0.5f)), uvAt(0.5f, 0.5f), col);
        for (int i = 0; i <= steps; ++i) {
            // Angles are in the rectangle's y-up space. A clockwise fill of 0.25 runs from 90
            // degrees down to 0, from the top to the right.
            float a = bh::kPi / 2 + (img.fillClockwise ? -1.0f : 1.0f) * 2 * bh::kPi * fill *
                                        static_cast<float>(i) / steps;
            float dx = std::cos(a), dy = std::sin(a);
            // k stretches the direction until it meets the edge of the unit square. At 45 degrees
            // both parts are about 0.707, so k is about 0.707 and the point lands on the corner
            // (1, 1). A round image keeps the constant radius 0.5.
            float k = round ? 0.5f : 0.5f / std::max(std::fabs(dx), std::fabs(dy));
            float u = 0.5f + dx * k, v = 0.5f + dy * k;
            dl.PrimWriteVtx(iv(at(u, v)), uvAt(u, v), col);
        }
        for (int i = 0; i < steps; ++i) {
            dl.PrimWriteIdx(base);
            dl.PrimWriteIdx(static_cast<ImDrawIdx>(base + 1 + i));
            dl.PrimWriteIdx(static_cast<ImDrawIdx>(base + 2 + i));
        }
        return;
    }
    // The visible part as fractions of the rectangle. A horizontal fill of 0.3 shows u from 0 to
    // 0.3, or from 0.7 to 1 when the origin is 1; the icon's texture coordinates are cut the same
    // way, so it is cropped and not squeezed.
    float u0 = 0, u1 = 1, v0 = 0, v1 = 1;
    if (filled && fill < 1) {
        if (img.fillMethod == bh::UIFillMethod::Horizontal) {
            if (img.fillOrigin == 1)
                u0 = 1 - fill;
            else
                u1 = fill;
        } else if (img.fillMethod == bh::UIFillMethod::Vertical) {
            if (img.fillOrigin == 1)
                v0 = 1 - fill;
            else
                v1 = fill;
        }
    }
    // ImGui draws these shapes along the axes only, so they are fitted to the bounding box in
    // target space and do not follow a rotation.
    if (rounded || round) {
        ImVec2 mn, mx;
        bh::UIRect part{r.x + r.width * u0, r.y + r.height * v0, r.width * (u1 - u0),
                        r.height * (v1 - v0)};
        bounds(part, t, mn, mx);
        if (round) {
            ImVec2 c{(mn.x + mx.x) * 0.5f, (mn.y + mx.y) * 0.5f};
            float rad = std::min(mx.x - mn.x, mx.y - mn.y) * 0.5f;
            // The number of segments grows with the radius, from 12 to 64: a radius of 50 gives
            // 30.
            dl.AddCircleFilled(c, rad, col, std::clamp(static_cast<int>(rad * 0.6f), 12, 64));
        } else {
            ImVec2 fullMn, fullMx;
            bounds(r, t, fullMn, fullMx);
            // The rounding comes from the full rectangle, so a bar keeps its corners as it fills,
            // and is then limited to half the visible part. A 400 x 60 bar at scale 1 gets 18;
            // when only 10 of its width shows, that drops to 5.
            float rounding = std::min(std::min(fullMx.x - fullMn.x, fullMx.y - fullMn.y) * 0.3f,
                                      t.scaleY() * 40.0f);
            dl.AddRectFilled(mn, mx, col,
                             std::min(rounding, std::min(mx.x - mn.x, mx.y - mn.y) * 0.5f));
        }
        return;
    }
    ImVec2 p[4] = {iv(at(u0, v1)), iv(at(u1, v1)), iv(at(u1, v0)), iv(at(u0, v0))};
    dl.AddImageQuad(texture_, p[0], p[1], p[2], p[3], uvAt(u0, v1), uvAt(u1, v1), uvAt(u1, v0),
                    uvAt(u0, v0), col);
}

// Goes over the lines twice: first to count them and find the widest, which fixes the final size
// and the block's height, then to place and draw each one. Text is laid out in the bounding box,
// so it stays upright.
void UiPainter::paintText(ImDrawList& dl, const bh::UIText& text, const bh::UIRect& r,
                          const bh::UITransform2D& t, float alpha) {
    if (text.text.empty()) return;
    ImFont* font = text.bold ? bold_ : regular_;
    ImVec2 mn, mx;
    bounds(r, t, mn, mx);
    float scale = t.scaleY();
    float size = text.fontSize * scale;
    if (size < 1.0f) return;
    const char* s = text.text.c_str();
    const char* end = s + text.text.size();
    int lines = 1;
    float widest = 0;
    // The range ends at the string's length, and the test comes after measuring, so a trailing
    // newline adds an empty line here and in the drawing loop alike.
    for (const char* a = s;;) {
        const char* b = a;
        while (b < end && *b != '\n') ++b;
        widest = std::max(widest, font->CalcTextSizeA(size, 1e9f, 0, a, b).x);
        if (b >= end) break;
        a = b + 1;
        ++lines;
    }
    float width = mx.x - mn.x;
    // Width grows in proportion to size, so one division is enough: text 500 wide in a box of 400
    // is drawn at 0.8 of its size. Only the width is fitted, and text is never enlarged.
    if (text.bestFit && widest > width && widest > 0) {
        size *= width / widest;
        widest = width;
    }
    float lineH = size * 1.1f;
    float blockH = lineH * static_cast<float>(lines);
    float ax = bh::textAnchorX(text.alignment), ay = bh::textAnchorY(text.alignment);
    // ay shares out the height left over around the block, and the last term centres the glyphs in
    // their line: size 20 has a line height of 22 and starts 1 lower.
    float y = mn.y + (mx.y - mn.y - blockH) * ay + (lineH - size) * 0.5f;
    ImU32 col = toColor(text.color, alpha);
    float outline = text.outlineWidth * scale;
    ImU32 oc = toColor(text.outlineColor, alpha);
    for (const char* a = s;;) {
        const char* b = a;
        while (b < end && *b != '\n') ++b;
        float w = font->CalcTextSizeA(size, 1e9f, 0, a, b).x;
        ImVec2 pos{mn.x + (width - w) * ax, y};
        // An outline of 0.3 pixels or less would hardly show and would cost eight extra copies of
        // the line.
        if (outline > 0.3f)
            for (int i = 0; i < 8; ++i) {
                float ang = static_cast<float>(i) * bh::kPi / 4;
                dl.AddText(font, size,
                           {pos.x + std::cos(ang) * outline, pos.y + std::sin(ang) * outline}, oc,
                           a, b);
            }
        dl.AddText(font, size, pos, col, a, b);
        y += lineH;
        if (b >= end) break;
        a = b + 1;
    }
}

void UiPainter::paintJoystick(ImDrawList& dl, const bh::UIElement& e,
                              const bh::UITransform2D& toTarget) {
    auto* j = e.object->getComponent<bh::UIJoystick>();
    float s = toTarget.scaleX();
    float range = j->range * s;
    if (!j->isDragging()) {
        // A faint hint where a thumb usually rests, so the player knows the area steers.
        bh::Vec2 c = toTarget.apply(e.rect->toCanvas().apply(
            {e.rect->rect().center().x, e.rect->rect().y + e.rect->rect().height * 0.22f}));
        dl.AddCircle(iv(c), range, IM_COL32(255, 255, 255, static_cast<int>(70 * e.alpha)), 48,
                     4.0f * s);
        dl.AddCircleFilled(iv(c), range * 0.42f,
                           IM_COL32(255, 255, 255, static_cast<int>(55 * e.alpha)), 32);
        return;
    }
    // Base and knob are already in canvas units, so unlike the hint they skip the element's own
    // toCanvas().
    bh::Vec2 base = toTarget.apply(j->basePosition());
    bh::Vec2 knob = toTarget.apply(j->knobPosition());
    dl.AddCircleFilled(iv(base), range, IM_COL32(30, 20, 15, 70), 48);
    dl.AddCircle(iv(base), range, IM_COL32(255, 255, 255, 200), 48, 6.0f * s);
    // Drawn between base and knob, and moved towards larger y, which is down in the window, so it
    // looks like a shadow under the knob.
    dl.AddCircleFilled({knob.x, knob.y + 6 * s}, range * 0.45f, IM_COL32(0, 0, 0, 60), 32);
    dl.AddCircleFilled(iv(knob), range * 0.45f, IM_COL32(255, 255, 255, 235), 32);
    dl.AddCircle(iv(knob), range * 0.45f, IM_COL32(255, 170, 60, 255), 32, 5.0f * s);
}

void UiPainter::paintDropdownList(ImDrawList& dl, const bh::UIElement& e,
                                  const bh::UITransform2D& toTarget, float alpha) {
    auto* d = e.object->getComponent<bh::UIDropdown>();
    bh::UITransform2D t = toTarget * e.rect->toCanvas();
    float scale = t.scaleY();
    for (int i = 0; i < static_cast<int>(d->options.size()); ++i) {
        ImVec2 mn, mx;
        // Option rectangles are in the element's local space, hence the same transform as the
        // element itself, but without a press shrink.
        bounds(d->optionRect(i), t, mn, mx);
        bool chosen = i == d->value;
        dl.AddRectFilled(mn, mx,
                         chosen ? IM_COL32(255, 214, 150, static_cast<int>(250 * alpha))
                                : IM_COL32(255, 250, 240, static_cast<int>(250 * alpha)),
                         8 * scale);
        dl.AddRect(mn, mx, IM_COL32(120, 80, 50, static_cast<int>(200 * alpha)), 8 * scale, 0,
                   2 * scale);
        // The label is half as high as its row: a row of 60 gets text of size 30, with 15 above
        // and below.
        float size = (mx.y - mn.y) * 0.5f;
        const std::string& label = d->options[static_cast<size_t>(i)];
        ImVec2 sz = bold_->CalcTextSizeA(size, 1e9f, 0, label.c_str());
        dl.AddText(bold_, size,
                   {mn.x + (mx.x - mn.x - sz.x) * 0.5f, mn.y + (mx.y - mn.y - size) * 0.5f},
                   IM_COL32(70, 45, 30, static_cast<int>(255 * alpha)), label.c_str());
    }
}

}  // namespace app::desktop
