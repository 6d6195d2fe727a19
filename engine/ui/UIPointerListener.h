#pragma once
// UIPointerListener: an interface a component adds to hear the pointer on its UI object, for
// press effects (shrink while held) and the like:
//
//   class UI_ButtonsAnimationHandler : public bh::Component, public bh::UIPointerListener {
//       void OnPointerDown() override { ... }
//   };
//
// The UI system finds the first object from the one under the pointer up to its canvas that has
// a selectable (button, toggle, ...) or a listener, and tells every listener on that object.
namespace bh {

class UIPointerListener {
  public:
    virtual ~UIPointerListener() = default;
    virtual void OnPointerDown() {}
    virtual void OnPointerUp() {}
    virtual void OnPointerClick() {}
    virtual void OnPointerEnter() {}
    virtual void OnPointerExit() {}
};

}  // namespace bh
