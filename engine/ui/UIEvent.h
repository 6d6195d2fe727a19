#pragma once
// UIEvent: the listeners of a UI event (a button's onClick, a toggle's onValueChanged). Listeners
// may add or remove listeners while the event runs; the change applies from the next Invoke.
#include <functional>
#include <utility>
#include <vector>

namespace bh {

template <class... Args>
class UIEvent {
  public:
    using Listener = std::function<void(Args...)>;

    void AddListener(Listener fn) { listeners_.push_back(std::move(fn)); }
    void RemoveAllListeners() { listeners_.clear(); }
    size_t listenerCount() const { return listeners_.size(); }
    void Invoke(Args... args) {
        if (listeners_.empty()) return;
        // A copy, so that a listener that clears the list does not destroy itself mid-call.
        std::vector<Listener> run = listeners_;
        for (auto& fn : run) fn(args...);
    }

  private:
    std::vector<Listener> listeners_;
};

}  // namespace bh
