#pragma once
// The world's scheduler of timed sequences.
#include <vector>

#include "engine/core/World.h"
#include "engine/seq/Sequence.h"

namespace bh {

class Sequences : public WorldSystem {
  public:
    explicit Sequences(World& world);
    ~Sequences() override;

    SeqHandle start(Component& owner, Sequence seq);
    void stop(SeqHandle& handle);
    void stopAll(Component& owner);
    bool isRunning(uint32_t index, uint32_t generation) const;
    size_t runningCount() const { return running_; }
    /// The component whose sequence lives in record `index`, or null.
    const Component* ownerOf(uint32_t index) const;

    void onObjectDeactivated(Object& o) override;
    void onComponentDestroyed(Component& c) override;

    // Used by the awaiters.
    void waitFor(Sequence::promise_type& p, WaitKind kind, double amount);
    void waitForPredicate(Sequence::promise_type& p, const std::function<bool()>* pred);
    /// Starts `child` for the same owner as `parent` and makes `parent` wait for it. Returns
    /// false when the child ended at once, so the parent goes on without suspending.
    bool startChild(Sequence::promise_type& parent, Sequence::Handle child);
    bool waitForHandle(Sequence::promise_type& parent, uint32_t index, uint32_t generation);

  private:
    struct Record {
        Sequence::Handle h;
        Component* owner = nullptr;
        uint32_t generation = 1;
        uint32_t parent = 0;  // record of the sequence that awaits this one directly (0: none)
        bool live = false;
        bool running = false;  // on the call stack: resumed and not yet suspended again
        // Stopped while it (or a sequence it awaits) was running; ended once that returns.
        bool stopRequested = false;
        bool ownedByParent = false;
    };
    uint32_t adopt(Component& owner, Sequence::Handle h);
    void resume(uint32_t index);
    void settle(uint32_t index);
    void destroyRecord(uint32_t index);
    bool hasRunningDescendant(uint32_t index) const;
    bool ownerDying(const Record& r) const;
    bool ready(const Record& r, WaitKind phaseKind) const;
    void runPhase(WaitKind phaseKind);

    World& world_;
    std::vector<Record> records_;
    std::vector<uint32_t> free_;
    std::vector<uint32_t> runningStack_;  // records on the call stack, innermost last
    size_t running_ = 0;
    int64_t physicsSteps_ = 0;
    int64_t endOfFrames_ = 0;
};

}  // namespace bh
