#include "engine/ui/UISystem.h"

#include "engine/input/Input.h"

#include <algorithm>

#include "engine/core/Object.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UIGraphic.h"
#include "engine/ui/UIPointerListener.h"

namespace bh {

namespace {
/// The components of a UI object that the layout reads, found in one pass over its list: the
/// first RectTransform, the first CanvasGroup (enabled or not) and the first enabled graphic.
struct UIParts {
    RectTransform* rect = nullptr;
    CanvasGroup* group = nullptr;
    UIGraphic* graphic = nullptr;
};

/// One pass over `comps`: the first rectangle and the first canvas group into `rect` and
/// `group`, every other component that is a graphic to `onGraphic`.
template <class OnGraphic>
void walkParts(const std::vector<std::unique_ptr<Component>>& comps, RectTransform*& rect,
               CanvasGroup*& group, OnGraphic&& onGraphic) {
    for (const auto& comp : comps) {
        Component* c = comp.get();
        if (!rect)
            if (auto* rt = detail::componentCast<RectTransform>(c)) {
                rect = rt;
                continue;
            }
        if (!group)
            if (auto* g = detail::componentCast<CanvasGroup>(c)) {
                group = g;
                continue;
            }
        if (auto* gr = detail::componentCast<UIGraphic>(c)) onGraphic(gr);
    }
}

UIParts partsOf(const Object& o) {
    UIParts p;
    walkParts(o.components(), p.rect, p.group, [&](UIGraphic* gr) {
        if (!p.graphic && gr->enabled()) p.graphic = gr;
    });
    return p;
}

/// partsOf from the parts kept for `o` (UISystem::Parts): only the graphics' enabled states are
/// read again.
template <class Kept>
UIParts partsFrom(const Kept& p, const Object& o) {
    if (p.graphicCount == Kept::kMany) return partsOf(o);
    UIParts out{p.rect, p.group, nullptr};
    for (uint8_t k = 0; k < p.graphicCount && !out.graphic; ++k)
        if (p.graphics[k]->enabled()) out.graphic = p.graphics[k];
    return out;
}

/// The layout record of one UI object: its rectangle, its first enabled graphic and the state
/// its canvas groups leave it in.
UIElement elementOf(Object& o, const UIParts& parts, float alpha, bool interactable, bool blocks,
                    int depth) {
    UIElement e;
    e.object = &o;
    e.rect = parts.rect;
    e.graphic = parts.graphic;
    e.alpha = alpha;
    e.interactable = interactable;
    e.blocksRaycasts = blocks;
    e.depth = depth;
    return e;
}
}  // namespace

const UISystem::Parts& UISystem::partsAt(const Object& o) {
    const uint32_t slot = o.handleIndex();
    if (slot >= parts_.size()) parts_.resize(slot + 1);
    Parts& p = parts_[slot];
    const auto& comps = o.components();
    const uint64_t attached = world_.componentsAttached();
    if (p.generation == o.handleGeneration() && p.count == comps.size() && p.attached == attached)
        return p;
    // The same pass as partsOf, less the enabled test: which graphics may count does not
    // depend on it.
    p = Parts{};
    p.generation = o.handleGeneration();
    p.count = comps.size();
    p.attached = attached;
    walkParts(comps, p.rect, p.group, [&](UIGraphic* gr) {
        if (p.graphicCount < 2) p.graphics[p.graphicCount] = gr;
        if (p.graphicCount < Parts::kMany) ++p.graphicCount;
    });
    return p;
}

// After the camera rig (-100), before anything that draws (0).
constexpr int kLayoutOrder = -90;

struct UISystem::Walk {
    Canvas* canvas;
    uint64_t stamp;
    std::vector<UIElement>* out;
};

UISystem::UISystem(World& world) : world_(world) {
    world_.addHook(Phase::Render, kLayoutOrder, [this] { layout(); });
}

void UISystem::setScreenSize(float width, float height) {
    screen_ = {std::max(width, 1.0f), std::max(height, 1.0f)};
}

void UISystem::add(Canvas& c) {
    remove(c);
    canvases_.emplace_back(&c);
}

void UISystem::remove(Canvas& c) {
    canvases_.erase(std::remove_if(canvases_.begin(), canvases_.end(),
                                   [&](const Ref<Canvas>& r) { return r.get() == &c || !r; }),
                    canvases_.end());
}

UIDropdown* UISystem::openDropdown() const {
    UIDropdown* d = open_.get();
    return d && d->isExpanded() && d->isActiveAndEnabled() ? d : nullptr;
}

void UISystem::layout() {
    ++stamp_;
    screenCanvases_.clear();
    worldCanvases_.clear();
    // A canvas inside another one is laid out and drawn as part of it: one whose ancestor's first
    // Canvas is active and enabled. Such a canvas is on the list, so the objects whose first
    // Canvas is on it and live are marked first (by handle slot), and the ancestors are only
    // looked up in the marks.
    for (const auto& r : canvases_) {
        Canvas* c = r.get();
        if (!c || !c->isActiveAndEnabled() || c->object().getComponent<Canvas>() != c) continue;
        const uint32_t slot = c->object().handleIndex();
        if (slot >= canvasObjects_.size()) canvasObjects_.resize(slot + 1, 0);
        canvasObjects_[slot] = 1;
    }
    for (const auto& r : canvases_) {
        Canvas* c = r.get();
        if (!c || !c->isActiveAndEnabled()) continue;
        bool nested = false;
        for (Object* p = c->object().parent(); p && !nested; p = p->parent())
            nested = p->handleIndex() < canvasObjects_.size() && canvasObjects_[p->handleIndex()];
        if (nested) {
            c->elements_.clear();
            continue;
        }
        layoutCanvas(*c, stamp_);
        (c->isScreenSpace() ? screenCanvases_ : worldCanvases_).push_back(c);
    }
    for (const auto& r : canvases_)
        if (Canvas* c = r.get(); c && c->object().handleIndex() < canvasObjects_.size())
            canvasObjects_[c->object().handleIndex()] = 0;
    // Insertion sort: stable, in place (no allocation), and canvases are few.
    for (size_t i = 1; i < screenCanvases_.size(); ++i)
        for (size_t j = i;
             j > 0 && screenCanvases_[j - 1]->sortingOrder > screenCanvases_[j]->sortingOrder; --j)
            std::swap(screenCanvases_[j - 1], screenCanvases_[j]);
}

void UISystem::layoutCanvas(Canvas& c, uint64_t stamp) {
    Object& root = c.object();
    if (!c.isScreenSpace()) {
        if (Object* f = c.follow.get()) root.setPosition(f->position() + c.followOffset);
    }
    const UIParts parts = partsFrom(partsAt(root), root);
    UIRect rect;
    if (c.isScreenSpace()) {
        c.scaleFactor_ = c.scaleFor(screen_.x, screen_.y);
        c.size_ = {screen_.x / c.scaleFactor_, screen_.y / c.scaleFactor_};
        rect = {0, 0, c.size_.x, c.size_.y};
    } else {
        c.scaleFactor_ = 1;
        const RectTransform* rt = parts.rect;
        Vec2 size = rt ? rt->sizeDelta : Vec2{100, 100};
        Vec2 pivot = rt ? rt->pivot : Vec2{0.5f, 0.5f};
        c.size_ = size;
        rect = {-pivot.x * size.x, -pivot.y * size.y, size.x, size.y};
    }
    c.elements_.clear();
    Walk w{&c, stamp, &c.elements_};
    UITransform2D frame;
    if (parts.rect) parts.rect->setLayout(rect, frame, &c, stamp);
    float alpha = 1;
    bool interactable = true, blocks = true;
    if (CanvasGroup* g = parts.group; g && g->enabled()) {
        alpha = g->alpha;
        interactable = g->interactable;
        blocks = g->blocksRaycasts;
    }
    if (parts.rect) w.out->push_back(elementOf(root, parts, alpha, interactable, blocks, 0));
    for (Object* child : root.children())
        if (child->activeSelf()) visit(w, *child, rect, frame, alpha, interactable, blocks, 1);
}

void UISystem::visit(Walk& w, Object& o, const UIRect& parentRect, const UITransform2D& parentFrame,
                     float alpha, bool interactable, bool blocks, int depth) {
    const UIParts parts = partsFrom(partsAt(o), o);
    if (CanvasGroup* g = parts.group; g && g->enabled()) {
        if (g->ignoreParentGroups) {
            alpha = g->alpha;
            interactable = g->interactable;
            blocks = g->blocksRaycasts;
        } else {
            alpha *= g->alpha;
            interactable = interactable && g->interactable;
            blocks = blocks && g->blocksRaycasts;
        }
    }
    UIRect rect = parentRect;
    UITransform2D frame = parentFrame;
    if (RectTransform* rt = parts.rect) {
        rt->layoutIn(parentRect, parentFrame, w.canvas, w.stamp);
        rect = rt->rect();
        frame = rt->toCanvas();
        w.out->push_back(elementOf(o, parts, alpha, interactable, blocks, depth));
    }
    for (Object* child : o.children())
        if (child->activeSelf())
            visit(w, *child, rect, frame, alpha, interactable, blocks, depth + 1);
}

Vec2 UISystem::screenToCanvas(const Canvas& c, Vec2 px) const {
    float s = c.scaleFactor() > 0 ? c.scaleFactor() : 1.0f;
    return {px.x / s, (screen_.y - px.y) / s};
}

Vec2 UISystem::canvasToScreen(const Canvas& c, Vec2 p) const {
    float s = c.scaleFactor();
    return {p.x * s, screen_.y - p.y * s};
}

const UIElement* UISystem::raycast(Vec2 px, Canvas** canvasOut) {
    for (auto it = screenCanvases_.rbegin(); it != screenCanvases_.rend(); ++it) {
        Canvas* c = *it;
        Vec2 p = screenToCanvas(*c, px);
        const auto& els = c->elements();
        for (auto e = els.rbegin(); e != els.rend(); ++e) {
            if (!e->graphic || !e->graphic->raycastTarget || !e->blocksRaycasts) continue;
            if (!e->rect->containsCanvasPoint(p)) continue;
            if (canvasOut) *canvasOut = c;
            return &*e;
        }
    }
    return nullptr;
}

template <class Fn>
void UISystem::forListeners(Object& o, Fn fn) {
    // Listeners may change the object's components; take them by index and stop if they go.
    for (size_t i = 0; i < o.components().size(); ++i)
        if (auto* l = dynamic_cast<UIPointerListener*>(o.components()[i].get())) fn(*l);
}

Object* UISystem::handlerFor(Object* hit, Canvas& canvas, UISelectable** selectable) const {
    *selectable = nullptr;
    for (Object* o = hit; o; o = o->parent()) {
        bool listener = false;
        for (auto& comp : o->components()) {
            if (!comp->enabled()) continue;
            if (auto* s = dynamic_cast<UISelectable*>(comp.get()); s && !*selectable)
                *selectable = s;
            if (dynamic_cast<UIPointerListener*>(comp.get())) listener = true;
        }
        if (*selectable || listener) return o;
        if (o == &canvas.object()) break;
    }
    return nullptr;
}

bool UISystem::pointerDown(Vec2 px) {
    // Every press counts for Input, taken by a control or not (screen-corner codes and the like).
    Input::pointerPressed({px.x, screen_.y - px.y});
    layout();
    pressedOption_ = -1;
    if (UIDropdown* d = openDropdown()) {
        Canvas* c = nullptr;
        if (auto* rt = d->object().getComponent<RectTransform>()) c = rt->canvas();
        int option = c ? d->optionAt(screenToCanvas(*c, px)) : -1;
        if (option >= 0) {
            pressedOption_ = option;
            holding_ = true;
        } else {
            d->Hide();
            open_.reset();
        }
        return true;
    }
    Canvas* canvas = nullptr;
    const UIElement* hit = raycast(px, &canvas);
    if (!hit) return false;
    holding_ = true;
    UISelectable* sel = nullptr;
    Object* target = handlerFor(hit->object, *canvas, &sel);
    pressed_ = target;
    pressedSelectable_ = sel;
    pressedCanvas_ = canvas;
    if (!target) return true;
    if (sel && sel->IsInteractable()) sel->pointerDown(screenToCanvas(*canvas, px));
    forListeners(*target, [](UIPointerListener& l) { l.OnPointerDown(); });
    return true;
}

void UISystem::pointerMove(Vec2 px) {
    layout();
    Canvas* canvas = nullptr;
    const UIElement* hit = raycast(px, &canvas);
    UISelectable* sel = nullptr;
    Object* target = hit ? handlerFor(hit->object, *canvas, &sel) : nullptr;
    if (target != hoveredObject_.get()) {
        if (UISelectable* old = hovered_.get()) old->setHovered(false);
        if (Object* old = hoveredObject_.get())
            forListeners(*old, [](UIPointerListener& l) { l.OnPointerExit(); });
        hovered_ = sel;
        hoveredObject_ = target;
        if (sel) sel->setHovered(true);
        if (target) forListeners(*target, [](UIPointerListener& l) { l.OnPointerEnter(); });
    }
    if (holding_)
        if (UISelectable* s = pressedSelectable_.get(); s && pressedCanvas_)
            s->pointerDrag(screenToCanvas(*pressedCanvas_, px));
}

bool UISystem::pointerUp(Vec2 px) {
    if (!holding_) return false;
    layout();
    holding_ = false;
    if (pressedOption_ >= 0) {
        int option = pressedOption_;
        pressedOption_ = -1;
        if (UIDropdown* d = openDropdown()) {
            Canvas* c = nullptr;
            if (auto* rt = d->object().getComponent<RectTransform>()) c = rt->canvas();
            if (c && d->optionAt(screenToCanvas(*c, px)) == option) {
                d->Hide();
                open_.reset();
                d->setValue(option);
            }
        }
        return true;
    }
    Ref<Object> targetRef = pressed_;
    Object* target = targetRef.get();
    UISelectable* sel = pressedSelectable_.get();
    Canvas* pc = pressedCanvas_.get();
    pressed_.reset();
    pressedSelectable_.reset();
    pressedCanvas_.reset();
    if (!target || !pc) return true;
    Canvas* canvas = nullptr;
    const UIElement* hit = raycast(px, &canvas);
    UISelectable* ignored = nullptr;
    bool inside = hit && handlerFor(hit->object, *canvas, &ignored) == target;
    // The click may run game code; destruction waits for the end of the frame, so the target
    // and its components are still there afterwards.
    if (sel) sel->pointerUp(screenToCanvas(*pc, px), inside);
    forListeners(*target, [](UIPointerListener& l) { l.OnPointerUp(); });
    if (inside) forListeners(*target, [](UIPointerListener& l) { l.OnPointerClick(); });
    if (auto* d = dynamic_cast<UIDropdown*>(sel); d && d->isExpanded()) open_ = d;
    return true;
}

}  // namespace bh
