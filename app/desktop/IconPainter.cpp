/*
 * Paints small cartoon icons from signed distance functions, so they come out smooth at any pixel
 * size without image files. IconPainter::paint picks a drawing function by name; that function
 * builds shapes and lays them on a Canvas from back to front, and Canvas::write turns the result
 * into RGBA bytes. The order of the calls in a drawing function is therefore its depth order. Each
 * paint call has its own Canvas, so nothing carries over from one icon to the next.
 */
#include "app/desktop/IconPainter.h"

#include <algorithm>
#include <cmath>
#include <functional>

namespace app::desktop {

namespace {

constexpr float kPi = 3.14159265f;

struct V2 {
    float x, y;
};
V2 operator-(V2 a, V2 b) {
    return {a.x - b.x, a.y - b.y};
}
V2 operator+(V2 a, V2 b) {
    return {a.x + b.x, a.y + b.y};
}
V2 operator*(V2 a, float s) {
    return {a.x * s, a.y * s};
}
float len(V2 a) {
    return std::sqrt(a.x * a.x + a.y * a.y);
}
float dot2(V2 a, V2 b) {
    return a.x * b.x + a.y * b.y;
}

// Channels run 0 to 1. Colours passed in are straight, while those held in a Canvas are
// premultiplied by alpha.
struct Rgba {
    float r, g, b, a;
};
// Splits 0xRRGGBB: 0xf2a91e gives 242, 169 and 30, each over 255.
Rgba hex(unsigned v, float a = 1) {
    return {((v >> 16) & 255) / 255.0f, ((v >> 8) & 255) / 255.0f, (v & 255) / 255.0f, a};
}

using Sdf = std::function<float(V2)>;

// Shapes, in icon space: x right, y up, the icon spanning -1..1.
Sdf circle(V2 c, float r) {
    // The convention for every shape here: negative inside, 0 on the edge, positive outside. For r
    // 0.5 the centre gives -0.5 and a point 0.7 away gives 0.2.
    return [=](V2 p) { return len(p - c) - r; };
}
// The edge is exact but the distance off it is approximate, as it is scaled by the shorter radius.
// With radii 0.8 and 0.4, a point at x = 1 gives 0.1, though it lies 0.2 away. Neither radius may
// be 0.
Sdf ellipse(V2 c, float a, float b) {
    return [=](V2 p) {
        V2 q{(p.x - c.x) / a, (p.y - c.y) / b};
        return (len(q) - 1) * std::min(a, b);
    };
}
// `half` includes the rounding, so `round` softens the corners without growing the box; keep it no
// larger than the smaller half size. With half 0.5 by 0.2 and round 0.1, the point (0.7, 0) gives
// 0.3 - 0.1 = 0.2.
Sdf box(V2 c, V2 half, float round = 0) {
    return [=](V2 p) {
        V2 q{std::fabs(p.x - c.x) - half.x + round, std::fabs(p.y - c.y) - half.y + round};
        V2 m{std::max(q.x, 0.0f), std::max(q.y, 0.0f)};
        // The first term measures points beyond the inner box, the second points within it; one of
        // the two is always 0.
        return len(m) + std::min(std::max(q.x, q.y), 0.0f) - round;
    };
}
Sdf segment(V2 a, V2 b, float r) {
    return [=](V2 p) {
        V2 pa = p - a, ba = b - a;
        // How far along the line the nearest point lies, held to 0..1 so the ends become round
        // caps. The small floor avoids 0 / 0 when both ends coincide, which leaves a circle.
        float h = std::clamp(dot2(pa, ba) / std::max(dot2(ba, ba), 1e-9f), 0.0f, 1.0f);
        return len(pa - ba * h) - r;
    };
}
/// A convex polygon, corners in either order; slightly rounded by `round`.
Sdf polygon(std::vector<V2> pts, float round = 0) {
    // Twice the signed area, positive for counterclockwise corners: (0,0), (1,0), (0,1) sums to 1.
    // The edge normals below point outward only in that order, so a clockwise list is reversed.
    float area = 0;
    for (size_t i = 0; i < pts.size(); ++i) {
        V2 a = pts[i], b = pts[(i + 1) % pts.size()];
        area += a.x * b.y - b.x * a.y;
    }
    if (area < 0) std::reverse(pts.begin(), pts.end());
    return [=](V2 p) {
        float d = -1e9f;
        for (size_t i = 0; i < pts.size(); ++i) {
            V2 a = pts[i], b = pts[(i + 1) % pts.size()];
            V2 e = b - a;
            V2 n{e.y, -e.x};
            float l = len(n);
            // The distance past the edge's line. The largest one over all edges decides, which
            // works only for convex outlines: a point is inside when it is behind every edge.
            d = std::max(d, dot2(p - a, n) / l);
        }
        // Moves each edge outward, so here `round` adds to the size given by the corners, unlike
        // in box.
        return d - round;
    };
}
// `w` is half the band's thickness: r 0.62 and w 0.1 cover radii 0.52 to 0.72.
Sdf ring(V2 c, float r, float w) {
    return [=](V2 p) { return std::fabs(len(p - c) - r) - w; };
}
// The combined shapes hold copies of their parts, so callers may pass temporaries or reassign a
// shape to a union with itself.
Sdf unite(Sdf a, Sdf b) {
    return [=](V2 p) { return std::min(a(p), b(p)); };
}
Sdf cut(Sdf a, Sdf b) {
    return [=](V2 p) { return std::max(a(p), -b(p)); };
}
Sdf clipTo(Sdf a, Sdf b) {
    return [=](V2 p) { return std::max(a(p), b(p)); };
}
/// The upper half (y above `y`) of a shape.
Sdf above(Sdf a, float y) {
    // y - p.y is negative above the line, so there the shape is left to decide; below the line the
    // result is positive and nothing is painted.
    return [=](V2 p) { return std::max(a(p), y - p.y); };
}

constexpr unsigned kInk = 0x3a2418;  // outline colour: a warm dark brown

// A square picture that starts fully transparent, with row 0 at the top. Each layer is blended
// over what is already there.
class Canvas {
  public:
    explicit Canvas(int size) : size_(size), px_(static_cast<size_t>(size * size)) {}

    /// Paints a shape: first its outline (`outline` thick, in icon units), then its fill.
    void shape(const Sdf& s, Rgba fill, float outline = 0.055f) {
        // The outline is the same shape grown by `outline`; the fill then covers its middle and
        // leaves a dark band around it. Holes get the band on their inner side too. It shares the
        // fill's alpha, so a faint shape has a faint outline.
        if (outline > 0) layer([&](V2 p) { return s(p) - outline; }, hex(kInk, fill.a));
        layer(s, fill);
    }
    void flat(const Sdf& s, Rgba fill) { layer(s, fill); }

    void write(unsigned char* out) const {
        for (size_t i = 0; i < px_.size(); ++i) {
            const Rgba& c = px_[i];
            float a = std::clamp(c.a, 0.0f, 1.0f);
            // Stored premultiplied while compositing; written back straight.
            float inv = a > 1e-5f ? 1.0f / a : 0.0f;
            // Undoes the premultiplying: a white pixel at half coverage is stored as 0.5 and
            // written as 255 with alpha 128. Fully transparent pixels come out as zeros.
            out[i * 4 + 0] =
                static_cast<unsigned char>(std::clamp(c.r * inv, 0.0f, 1.0f) * 255 + 0.5f);
            out[i * 4 + 1] =
                static_cast<unsigned char>(std::clamp(c.g * inv, 0.0f, 1.0f) * 255 + 0.5f);
            out[i * 4 + 2] =
                static_cast<unsigned char>(std::clamp(c.b * inv, 0.0f, 1.0f) * 255 + 0.5f);
            out[i * 4 + 3] = static_cast<unsigned char>(a * 255 + 0.5f);
        }
    }

  private:
    // Visits every pixel for each layer, so the cost grows with the square of the size times the
    // number of layers.
    void layer(const Sdf& s, Rgba c) {
        // One pixel's width in icon units; the icon is 2 units wide, so 64 pixels give 0.03125.
        const float px = 2.0f / static_cast<float>(size_);
        for (int y = 0; y < size_; ++y)
            for (int x = 0; x < size_; ++x) {
                // Samples at pixel centres and turns y over, as rows run down while icon space
                // runs up. With size 4 the first pixel lies at (-0.75, 0.75).
                V2 p{(static_cast<float>(x) + 0.5f) * px - 1,
                     1 - (static_cast<float>(y) + 0.5f) * px};
                // Smooths the edge over one pixel: a centre on the edge is half covered, and half
                // a pixel in or out gives full or no cover.
                float cov = std::clamp(0.5f - s(p) / px, 0.0f, 1.0f) * c.a;
                if (cov <= 0) continue;
                Rgba& d = px_[static_cast<size_t>(y * size_ + x)];
                // Source-over blending, where c is multiplied by its coverage here and d already
                // was. Half cover over half cover gives alpha 0.75.
                d.r = c.r * cov + d.r * (1 - cov);
                d.g = c.g * cov + d.g * (1 - cov);
                d.b = c.b * cov + d.b * (1 - cov);
                d.a = cov + d.a * (1 - cov);
            }
    }
    int size_;
    std::vector<Rgba> px_;
};

// --- The item kinds -------------------------------------------------------------------------

void burger(Canvas& c) {
    c.shape(box({0, -0.52f}, {0.78f, 0.16f}, 0.14f), hex(0xe9a144));  // bottom bun
    c.shape(box({0, -0.28f}, {0.84f, 0.13f}, 0.12f), hex(0x7a3f1d));  // patty
    c.shape(box({0, -0.09f}, {0.8f, 0.06f}, 0.05f), hex(0xffd23a));   // cheese
    c.shape(polygon({{-0.9f, 0.02f}, {0.9f, 0.02f}, {0.7f, -0.14f}, {-0.7f, -0.14f}}, 0.03f),
            hex(0x5cc34a));                                                   // lettuce
    // The cut at 0.04 passes through the ellipse's centre, which leaves a dome with a flat
    // underside.
    c.shape(above(ellipse({0, 0.04f}, 0.84f, 0.66f), 0.04f), hex(0xf0ac4c));  // top bun
    for (V2 s : {V2{-0.35f, 0.4f}, V2{0.05f, 0.52f}, V2{0.38f, 0.36f}, V2{-0.05f, 0.28f}})
        c.flat(ellipse(s, 0.07f, 0.04f), hex(0xfff1c8));  // sesame
}

void donut(Canvas& c) {
    Sdf ringShape = cut(circle({0, 0}, 0.82f), circle({0, 0}, 0.28f));
    c.shape(ringShape, hex(0xe0a258));
    // Narrower than the dough outside (0.7 against 0.82) and wider at the hole (0.36 against
    // 0.28), so dough shows along both edges.
    Sdf icing = cut(circle({0, 0.02f}, 0.7f), circle({0, 0.02f}, 0.36f));
    c.shape(icing, hex(0xff7fb4), 0.035f);
    const unsigned sprinkles[] = {0xffffff, 0x6ad3ff, 0xffe14d, 0x7be36b};
    for (int i = 0; i < 9; ++i) {
        // Steps of 0.7 radians put nine sprinkles almost evenly round the circle, the last at 5.6
        // of 6.28. Radius 0.53 is the middle of the icing.
        float a = static_cast<float>(i) * 0.7f;
        float r = 0.53f;
        V2 p{std::cos(a) * r, std::sin(a) * r + 0.02f};
        V2 d{std::cos(a + 1.2f) * 0.06f, std::sin(a + 1.2f) * 0.06f};
        c.flat(segment(p - d, p + d, 0.03f), hex(sprinkles[i % 4]));
    }
}

void bricks(Canvas& c, unsigned face, unsigned mortar) {
    c.shape(box({0, 0}, {0.85f, 0.62f}, 0.08f), hex(mortar));
    const float h = 0.26f;
    for (int row = 0; row < 3; ++row) {
        float y = 0.4f - static_cast<float>(row) * (h + 0.14f);
        // Odd rows move by half the 0.56 spacing, so their joints fall between those of the rows
        // above and below.
        float shift = row % 2 ? 0.28f : 0.0f;
        for (int i = -2; i <= 2; ++i) {
            float x = static_cast<float>(i) * 0.56f + shift;
            // Clipping trims bricks that run past the wall. In the middle row the first spans
            // -1.08 to -0.6 and is cut at -0.78; in the others the last starts at 0.88 and
            // vanishes.
            Sdf b = clipTo(box({x, y}, {0.24f, h * 0.5f}, 0.04f), box({0, 0}, {0.78f, 0.56f}));
            c.flat(b, hex(face));
        }
    }
}

void none(Canvas& c) {
    c.shape(ring({0, 0}, 0.62f, 0.1f), hex(0xb9b0a8));
    c.shape(segment({-0.42f, -0.42f}, {0.42f, 0.42f}, 0.1f), hex(0xb9b0a8));
}

void cardboardBox(Canvas& c) {
    c.shape(polygon({{-0.82f, -0.72f}, {0.82f, -0.72f}, {0.82f, 0.42f}, {-0.82f, 0.42f}}, 0.04f),
            hex(0xc98b4a));
    c.shape(polygon({{-0.9f, 0.42f}, {0.9f, 0.42f}, {0.78f, 0.7f}, {-0.78f, 0.7f}}, 0.04f),
            hex(0xdda060));
    // Reaches from -0.42 to 0.7, across both the body and the flaps, so it has to follow them.
    c.flat(box({0, 0.14f}, {0.14f, 0.56f}), hex(0xf1d7a4));  // tape
    c.flat(box({-0.5f, -0.46f}, {0.2f, 0.09f}, 0.03f), hex(0x8a5a2e));
}

void table(Canvas& c) {
    // The legs come first and end at 0.04, above the table top's lower edge at -0.02, so the top
    // hides their upper ends.
    c.shape(box({-0.58f, -0.38f}, {0.09f, 0.42f}, 0.04f), hex(0x9a5b32));
    c.shape(box({0.58f, -0.38f}, {0.09f, 0.42f}, 0.04f), hex(0x9a5b32));
    c.shape(box({0, 0.14f}, {0.88f, 0.16f}, 0.07f), hex(0xc97c45));
    c.flat(box({0, 0.2f}, {0.8f, 0.05f}, 0.03f), hex(0xe39b61));
}

void sandwich(Canvas& c) {
    c.shape(box({0, -0.62f}, {0.86f, 0.12f}, 0.1f), hex(0xe8b46a));  // bottom slice
    c.shape(polygon({{-0.95f, -0.42f}, {0.95f, -0.42f}, {0.85f, -0.56f}, {-0.85f, -0.56f}}, 0.04f),
            hex(0x5cc34a));                                           // lettuce
    c.shape(box({0, -0.36f}, {0.8f, 0.06f}, 0.05f), hex(0xef5b4b));   // tomato
    c.shape(box({0, -0.26f}, {0.84f, 0.05f}, 0.04f), hex(0xffd23a));  // cheese
    c.shape(polygon({{-0.86f, -0.2f}, {0.86f, -0.2f}, {0, 0.78f}}, 0.08f), hex(0xe8b46a));  // crust
    c.flat(polygon({{-0.62f, -0.1f}, {0.62f, -0.1f}, {0, 0.58f}}, 0.05f), hex(0xfff0cf));   // crumb
}

void fish(Canvas& c) {
    // Drawn before the body, which reaches x = 0.54 and so covers the tail's point at 0.45.
    c.shape(polygon({{0.45f, 0}, {0.92f, 0.42f}, {0.92f, -0.42f}}, 0.05f), hex(0x3f9be0));  // tail
    c.shape(ellipse({-0.12f, 0}, 0.66f, 0.42f), hex(0x5ab8f5));
    // Unclipped, the belly would reach down to -0.44, past the body's edge at -0.42.
    c.flat(clipTo(ellipse({-0.12f, -0.18f}, 0.6f, 0.26f), ellipse({-0.12f, 0}, 0.66f, 0.42f)),
           hex(0xbfe6ff));
    c.shape(circle({-0.5f, 0.08f}, 0.09f), hex(0xffffff), 0.03f);
    c.flat(circle({-0.52f, 0.08f}, 0.045f), hex(kInk));
    c.flat(segment({-0.05f, 0.2f}, {-0.05f, -0.15f}, 0.025f), hex(0x2f7fc0));
}

void sushi(Canvas& c) {
    c.shape(box({0, -0.22f}, {0.82f, 0.28f}, 0.24f), hex(0xfbf6ee));  // rice
    c.shape(box({0, 0.14f}, {0.9f, 0.2f}, 0.2f), hex(0xff8a5c));      // salmon
    for (float x : {-0.45f, -0.1f, 0.25f, 0.6f})
        c.flat(segment({x - 0.12f, 0.02f}, {x + 0.08f, 0.28f}, 0.03f), hex(0xffc1a3));
    // Comes last so that it wraps over both the rice and the salmon.
    c.shape(box({0, -0.05f}, {0.16f, 0.5f}, 0.03f), hex(0x2d3b2a));  // nori band
}

void lobster(Canvas& c) {
    const unsigned red = 0xe8452f, dark = 0xc22f20;
    // `s` mirrors one side onto the other. That also reverses the corner order of the claw's
    // notch, which polygon accepts.
    for (float s : {-1.0f, 1.0f}) {
        c.shape(segment({s * 0.25f, 0.1f}, {s * 0.55f, 0.45f}, 0.07f), hex(dark));
        c.shape(cut(circle({s * 0.6f, 0.62f}, 0.24f),
                    polygon({{s * 0.6f, 0.62f}, {s * 0.62f, 0.95f}, {s * 0.95f, 0.7f}})),
                hex(red));
        for (int i = 0; i < 3; ++i) {
            float y = -0.05f - 0.18f * static_cast<float>(i);
            c.shape(segment({s * 0.2f, y}, {s * 0.55f, y - 0.12f}, 0.035f), hex(dark));
        }
    }
    // Painted after the limbs to hide their inner ends.
    c.shape(ellipse({0, -0.1f}, 0.3f, 0.52f), hex(red));
    c.shape(polygon({{-0.28f, -0.62f}, {0.28f, -0.62f}, {0.4f, -0.9f}, {-0.4f, -0.9f}}, 0.03f),
            hex(dark));
    for (float s : {-1.0f, 1.0f}) {
        c.shape(circle({s * 0.12f, 0.22f}, 0.07f), hex(0xffffff), 0.03f);
        c.flat(circle({s * 0.12f, 0.22f}, 0.035f), hex(kInk));
    }
}

void coffeeCup(Canvas& c) {
    // The cup is painted over the handle's left part, so only the outer loop stays visible.
    c.shape(ring({0.52f, -0.12f}, 0.22f, 0.07f), hex(0xf2ede6));
    c.shape(polygon({{-0.62f, 0.32f}, {0.52f, 0.32f}, {0.42f, -0.72f}, {-0.52f, -0.72f}}, 0.05f),
            hex(0xf8f4ee));
    c.flat(box({-0.05f, -0.2f}, {0.5f, 0.14f}), hex(0xb86a3a));           // sleeve
    c.shape(box({-0.05f, 0.38f}, {0.66f, 0.09f}, 0.06f), hex(0x8a4a26));  // lid
    for (float x : {-0.3f, 0.1f})
        c.flat(segment({x, 0.58f}, {x + 0.08f, 0.85f}, 0.045f), hex(0xd6d0ca, 0.9f));
}

void corn(Canvas& c) {
    c.shape(polygon({{-0.05f, -0.85f}, {-0.55f, -0.2f}, {-0.3f, 0.35f}}, 0.03f), hex(0x58b947));
    c.shape(ellipse({0.05f, 0.08f}, 0.3f, 0.78f), hex(0xffd23a));
    for (int row = 0; row < 6; ++row)
        for (int col = -1; col <= 1; ++col) {
            V2 p{0.05f + static_cast<float>(col) * 0.15f, -0.42f + static_cast<float>(row) * 0.17f};
            // The clip is slightly smaller than the cob, which keeps the outer kernels off its
            // outline.
            c.flat(clipTo(circle(p, 0.055f), ellipse({0.05f, 0.08f}, 0.26f, 0.74f)), hex(0xffe98a));
        }
    c.shape(polygon({{0.1f, -0.85f}, {0.6f, -0.15f}, {0.35f, 0.3f}}, 0.03f), hex(0x6fd05a));
}

void cupcake(Canvas& c) {
    c.shape(polygon({{-0.6f, -0.1f}, {0.6f, -0.1f}, {0.44f, -0.82f}, {-0.44f, -0.82f}}, 0.04f),
            hex(0x6bc5f2));
    for (float x : {-0.3f, 0.0f, 0.3f})
        c.flat(segment({x, -0.16f}, {x * 0.8f, -0.76f}, 0.03f), hex(0x4aa8d8));
    // United before painting, so one outline runs round the whole frosting with no lines between
    // the circles.
    c.shape(unite(unite(circle({-0.38f, 0.02f}, 0.3f), circle({0.38f, 0.02f}, 0.3f)),
                  unite(circle({0, 0.18f}, 0.38f), circle({0, 0.5f}, 0.22f))),
            hex(0xffb3d1));
    c.shape(circle({0.05f, 0.78f}, 0.13f), hex(0xe8303f));
    c.flat(segment({0.05f, 0.9f}, {0.2f, 1.0f}, 0.025f), hex(0x4a8a3a));
}

// --- UI pictures ----------------------------------------------------------------------------

void coin(Canvas& c) {
    c.shape(circle({0, 0}, 0.86f), hex(0xf2a91e));
    c.flat(circle({0, 0}, 0.68f), hex(0xffcd3c));
    c.flat(ring({0, 0}, 0.68f, 0.035f), hex(0xd88a0e));
    c.flat(box({0, 0}, {0.12f, 0.4f}, 0.06f), hex(0xf2a91e));
    c.flat(box({-0.18f, 0.18f}, {0.12f, 0.06f}, 0.05f), hex(0xf2a91e));
    c.flat(circle({-0.32f, 0.34f}, 0.12f), hex(0xfff1b5, 0.8f));
}

void cash(Canvas& c) {
    c.shape(box({0.08f, 0.1f}, {0.8f, 0.45f}, 0.1f), hex(0x3f9f4a));
    c.shape(box({-0.06f, -0.08f}, {0.8f, 0.45f}, 0.1f), hex(0x5cc35e));
    c.flat(box({-0.06f, -0.08f}, {0.66f, 0.32f}, 0.06f), hex(0x7fdc7b));
    c.shape(circle({-0.06f, -0.08f}, 0.22f), hex(0x3f9f4a), 0.03f);
    c.flat(box({-0.06f, -0.08f}, {0.05f, 0.14f}), hex(0xd6f5d0));
}

void gear(Canvas& c) {
    Sdf teeth = circle({0, 0}, 0.6f);
    for (int i = 0; i < 8; ++i) {
        float a = static_cast<float>(i) * (kPi / 4);
        V2 d{std::cos(a), std::sin(a)};
        // Each tooth starts at 0.55, inside the 0.6 disc, so there is no gap; its round end
        // reaches 0.93.
        teeth = unite(teeth, segment(d * 0.55f, d * 0.8f, 0.13f));
    }
    c.shape(cut(teeth, circle({0, 0}, 0.26f)), hex(0xf4f1ec));
}

void speaker(Canvas& c, bool on) {
    c.shape(
        unite(box({-0.52f, 0}, {0.18f, 0.22f}, 0.04f),
              polygon({{-0.45f, 0.2f}, {-0.05f, 0.58f}, {-0.05f, -0.58f}, {-0.45f, -0.2f}}, 0.04f)),
        hex(0xf4f1ec));
    if (on) {
        // The wedge keeps only the right-hand part of each ring, which turns it into a sound wave.
        for (float r : {0.3f, 0.55f})
            c.shape(
                clipTo(ring({-0.05f, 0}, r, 0.06f), polygon({{0.02f, 0}, {1, 0.9f}, {1, -0.9f}})),
                hex(0xf4f1ec));
    } else {
        c.shape(segment({0.2f, 0.28f}, {0.72f, -0.28f}, 0.08f), hex(0xff5a4e));
        c.shape(segment({0.2f, -0.28f}, {0.72f, 0.28f}, 0.08f), hex(0xff5a4e));
    }
}

void phone(Canvas& c, bool on) {
    c.shape(box({0, 0}, {0.3f, 0.58f}, 0.1f), hex(0xf4f1ec));
    c.flat(box({0, 0.04f}, {0.2f, 0.4f}, 0.04f), hex(0x5a8fd6));
    if (on) {
        for (float s : {-1.0f, 1.0f}) {
            c.shape(segment({s * 0.48f, 0.3f}, {s * 0.48f, -0.3f}, 0.05f), hex(0xf4f1ec));
            c.shape(segment({s * 0.68f, 0.2f}, {s * 0.68f, -0.2f}, 0.05f), hex(0xf4f1ec));
        }
    } else {
        c.shape(segment({-0.6f, -0.6f}, {0.6f, 0.6f}, 0.08f), hex(0xff5a4e));
    }
}

void closeX(Canvas& c) {
    c.shape(circle({0, 0}, 0.82f), hex(0xff5a4e));
    c.flat(segment({-0.32f, -0.32f}, {0.32f, 0.32f}, 0.11f), hex(0xffffff));
    c.flat(segment({-0.32f, 0.32f}, {0.32f, -0.32f}, 0.11f), hex(0xffffff));
}

void lockIcon(Canvas& c) {
    // The body's top edge is at 0.14, so painting it second hides the lower part of the ring and
    // leaves a shackle.
    c.shape(ring({0, 0.22f}, 0.36f, 0.09f), hex(0xcfd3d8));
    c.shape(box({0, -0.3f}, {0.58f, 0.44f}, 0.1f), hex(0xffc233));
    c.flat(circle({0, -0.22f}, 0.11f), hex(kInk));
    c.flat(box({0, -0.4f}, {0.05f, 0.14f}), hex(kInk));
}

void check(Canvas& c) {
    c.shape(circle({0, 0}, 0.82f), hex(0x4cc85a));
    // Both strokes share the point (-0.1, -0.3), where their round caps form a smooth corner.
    c.flat(segment({-0.38f, 0.0f}, {-0.1f, -0.3f}, 0.11f), hex(0xffffff));
    c.flat(segment({-0.1f, -0.3f}, {0.42f, 0.32f}, 0.11f), hex(0xffffff));
}

void hand(Canvas& c) {
    // Palm, fingers and thumb are joined into a single shape so that the outline goes round the
    // hand and not between its parts.
    Sdf h = unite(box({0, -0.3f}, {0.4f, 0.38f}, 0.2f),
                  segment({-0.12f, -0.1f}, {-0.12f, 0.72f}, 0.13f));
    for (float x : {0.12f, 0.34f}) h = unite(h, segment({x, -0.1f}, {x, 0.3f}, 0.12f));
    h = unite(h, segment({-0.35f, -0.35f}, {-0.62f, 0.0f}, 0.12f));
    c.shape(h, hex(0xffe0c2));
}

void arrow(Canvas& c) {
    // Points down, since y runs up and the tip is at -0.85. The shaft ends at -0.13, just inside
    // the head, so the two join.
    c.shape(unite(polygon({{0, -0.85f}, {0.62f, -0.1f}, {-0.62f, -0.1f}}, 0.04f),
                  box({0, 0.35f}, {0.24f, 0.48f}, 0.06f)),
            hex(0x4cc85a));
}

void star(Canvas& c) {
    std::vector<V2> outer;
    for (int i = 0; i < 5; ++i) {
        // Starts straight up and turns 72 degrees for each tip.
        float a = (kPi / 2) + static_cast<float>(i) * 2.0f * kPi / 5.0f;
        outer.push_back({std::cos(a) * 0.9f, std::sin(a) * 0.9f - 0.05f});
    }
    // A star as the union of five triangles from the centre to each pair of tips.
    Sdf s = circle({0, -0.05f}, 0.36f);
    for (int i = 0; i < 5; ++i) {
        V2 tip = outer[static_cast<size_t>(i)];
        float a = (kPi / 2) + static_cast<float>(i) * 2.0f * kPi / 5.0f;
        // The base corners lie 0.62 radians to each side of the tip, about half of the 72 degrees
        // between tips, so neighbouring triangles nearly meet in the notches.
        V2 l{std::cos(a + 0.62f) * 0.36f, std::sin(a + 0.62f) * 0.36f - 0.05f};
        V2 r{std::cos(a - 0.62f) * 0.36f, std::sin(a - 0.62f) * 0.36f - 0.05f};
        s = unite(s, polygon({r, tip, l}, 0.03f));
    }
    c.shape(s, hex(0xffcd3c));
}

void bubble(Canvas& c) {
    // The tail starts at -0.5, inside the balloon's lower edge at -0.54, so the union has no line
    // between them.
    c.shape(unite(box({0, 0.12f}, {0.86f, 0.66f}, 0.3f),
                  polygon({{-0.2f, -0.5f}, {0.2f, -0.5f}, {0, -0.9f}}, 0.02f)),
            hex(0xffffff), 0.04f);
}

void play(Canvas& c) {
    c.shape(polygon({{-0.45f, 0.62f}, {-0.45f, -0.62f}, {0.62f, 0}}, 0.1f), hex(0xffffff));
}

}  // namespace

// Built once, on the first call. The strings have to match the ones that paint compares against,
// so a new icon needs an entry in both places.
const std::vector<std::string>& IconPainter::names() {
    static const std::vector<std::string> list = {
        "Icon_Burger",   "Icon_Donut",    "Icon_BrickPurple",
        "Icon_BrickRed", "Icon_None",     "Icon_Box",
        "Icon_Table",    "Icon_Sandwich", "Icon_Fish",
        "Icon_Sushi",    "Icon_Lobster",  "Icon_Coffee_Cup",
        "Icon_Corn",     "Icon_CupCake",  "Coin",
        "Cash",          "Gear",          "Sound_On",
        "Sound_Off",     "Vib_On",        "Vib_Off",
        "Close",         "Lock",          "Check",
        "Hand",          "Arrow",         "Star",
        "Bubble",        "Play",
    };
    return list;
}

// `rgba` must have room for size * size * 4 bytes, 16384 for size 64. Names match exactly,
// including case; an unknown one returns false and leaves `rgba` untouched.
bool IconPainter::paint(std::string_view name, int size, unsigned char* rgba) {
    Canvas c(size);
    if (name == "Icon_Burger")
        burger(c);
    else if (name == "Icon_Donut")
        donut(c);
    else if (name == "Icon_BrickPurple")
        bricks(c, 0x9b59d0, 0xe8dcf2);
    else if (name == "Icon_BrickRed")
        bricks(c, 0xd9503f, 0xf2e2d8);
    else if (name == "Icon_None")
        none(c);
    else if (name == "Icon_Box")
        cardboardBox(c);
    else if (name == "Icon_Table")
        table(c);
    else if (name == "Icon_Sandwich")
        sandwich(c);
    else if (name == "Icon_Fish")
        fish(c);
    else if (name == "Icon_Sushi")
        sushi(c);
    else if (name == "Icon_Lobster")
        lobster(c);
    else if (name == "Icon_Coffee_Cup")
        coffeeCup(c);
    else if (name == "Icon_Corn")
        corn(c);
    else if (name == "Icon_CupCake")
        cupcake(c);
    else if (name == "Coin")
        coin(c);
    else if (name == "Cash")
        cash(c);
    else if (name == "Gear")
        gear(c);
    else if (name == "Sound_On")
        speaker(c, true);
    else if (name == "Sound_Off")
        speaker(c, false);
    else if (name == "Vib_On")
        phone(c, true);
    else if (name == "Vib_Off")
        phone(c, false);
    else if (name == "Close")
        closeX(c);
    else if (name == "Lock")
        lockIcon(c);
    else if (name == "Check")
        check(c);
    else if (name == "Hand")
        hand(c);
    else if (name == "Arrow")
        arrow(c);
    else if (name == "Star")
        star(c);
    else if (name == "Bubble")
        bubble(c);
    else if (name == "Play")
        play(c);
    else
        return false;
    c.write(rgba);
    return true;
}

}  // namespace app::desktop
