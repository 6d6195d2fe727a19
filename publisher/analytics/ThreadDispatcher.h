#pragma once
// The main-thread dispatcher: actions queued from any thread run on the main thread, in order,
// on a later frame. The queue and its empty flag are guarded by one lock.
#include <cstddef>
#include <deque>
#include <functional>
#include <mutex>

#include "engine/core/Component.h"

class ThreadDispatcher : public bh::Component {
    BH_COMPONENT(ThreadDispatcher)
  public:
    using Action = std::function<void()>;
    static inline bh::Ref<ThreadDispatcher> Instance;

    /// Appends `action` and clears the empty flag, both under the lock.
    static void Enqueue(Action action);
    /// True when the last drain emptied the queue and nothing was queued since.
    static bool IsQueueEmpty();
    static size_t queuedCount();
    /// Drops every queued action (tests, a new run in the same process).
    static void clear();

    void Awake() override;
    void OnDestroy() override;
    /// Runs every queued action; one that throws is logged and reported, and the rest go on.
    void Update() override;

  private:
    static inline std::mutex lock_;
    static inline std::deque<Action> adEventsQueue;
    static inline bool adEventsQueueEmpty = false;
};
