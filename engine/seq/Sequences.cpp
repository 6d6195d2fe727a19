#include "engine/seq/Sequences.h"

#include <exception>
#include <string>

#include "engine/platform/Log.h"

namespace bh {

// ---- Coroutine frames ----

namespace {

#if defined(__SANITIZE_ADDRESS__)
constexpr bool kPoolFrames = false;  // every frame its own block, so use-after-free shows
#else
constexpr bool kPoolFrames = true;
#endif
constexpr std::size_t kFrameGrain = 64, kFrameClasses = 64;  // up to 4 KiB

struct FreeFrame {
    FreeFrame* next;
};

/// The calling thread's free frames by size class; returned to the heap when the thread ends.
struct FramePool {
    FreeFrame* lists[kFrameClasses] = {};
    ~FramePool() {
        for (FreeFrame*& head : lists)
            while (head) {
                FreeFrame* f = head;
                head = f->next;
                ::operator delete(f);
            }
    }
};
thread_local FramePool t_frames;

}  // namespace

void* Sequence::promise_type::operator new(std::size_t bytes) {
    const std::size_t k = (bytes + kFrameGrain - 1) / kFrameGrain;
    if (!kPoolFrames || k == 0 || k > kFrameClasses) return ::operator new(bytes);
    if (FreeFrame* f = t_frames.lists[k - 1]) {
        t_frames.lists[k - 1] = f->next;
        return f;
    }
    return ::operator new(k* kFrameGrain);
}

void Sequence::promise_type::operator delete(void* frame, std::size_t bytes) noexcept {
    const std::size_t k = (bytes + kFrameGrain - 1) / kFrameGrain;
    if (!kPoolFrames || k == 0 || k > kFrameClasses) {
        ::operator delete(frame);
        return;
    }
    auto* f = static_cast<FreeFrame*>(frame);
    f->next = t_frames.lists[k - 1];
    t_frames.lists[k - 1] = f;
}

// ---- Sequence ----

void Sequence::promise_type::unhandled_exception() {
    // A throwing sequence is a fault of the game's code, and the scheduler cannot carry on with
    // a half-run frame on its stack: name whose sequence it was, then stop the process.
    std::string what = "an exception that is not a std::exception";
    try {
        throw;
    } catch (const std::exception& e) {
        what = e.what();
    } catch (...) {
    }
    const Component* owner = scheduler ? scheduler->ownerOf(record) : nullptr;
    std::string line = "sequence";
    if (owner)
        line += " of " + std::string(owner->typeName()) + " on \"" +
                owner->world().pathOf(owner->object()) + "\"";
    Log::error(line + " threw: " + what);
    std::terminate();
}

Sequence& Sequence::operator=(Sequence&& o) noexcept {
    if (this != &o) {
        if (h_) h_.destroy();
        h_ = o.h_;
        o.h_ = {};
    }
    return *this;
}

Sequence::~Sequence() {
    if (h_) h_.destroy();
}

bool Sequence::await_suspend(std::coroutine_handle<promise_type> parent) {
    return parent.promise().scheduler->startChild(parent.promise(), release());
}

bool SeqHandle::isRunning() const {
    return owner_ && owner_->isRunning(index_, generation_);
}

bool SeqHandle::await_suspend(std::coroutine_handle<> h) {
    auto typed = std::coroutine_handle<Sequence::promise_type>::from_address(h.address());
    return typed.promise().scheduler->waitForHandle(typed.promise(), index_, generation_);
}

void detail::WaitAwaiter::await_suspend(std::coroutine_handle<Sequence::promise_type> h) const {
    h.promise().scheduler->waitFor(h.promise(), kind, amount);
}

void detail::UntilAwaiter::await_suspend(std::coroutine_handle<Sequence::promise_type> h) const {
    h.promise().scheduler->waitForPredicate(h.promise(), &pred);
}

SeqHandle Component::startSequence(Sequence seq) {
    return world().system<Sequences>().start(*this, std::move(seq));
}

void Component::stopSequence(SeqHandle& handle) {
    if (auto* s = world().findSystem<Sequences>()) s->stop(handle);
}

void Component::stopAllSequences() {
    if (auto* s = world().findSystem<Sequences>()) s->stopAll(*this);
}

// ---- Sequences ----

Sequences::Sequences(World& world) : world_(world) {
    records_.resize(1);  // record 0 means "none"
    records_.reserve(256);
    world.addHook(Phase::PhysicsLate, 0, [this] {
        ++physicsSteps_;
        runPhase(WaitKind::PhysicsStep);
    });
    world.addHook(Phase::Frame, 0, [this] { runPhase(WaitKind::Frame); });
    world.addHook(Phase::EndOfFrame, 0, [this] {
        ++endOfFrames_;
        runPhase(WaitKind::EndOfFrame);
    });
}

Sequences::~Sequences() {
    for (uint32_t i = 1; i < records_.size(); ++i)
        if (records_[i].live && records_[i].h) records_[i].h.destroy();
}

uint32_t Sequences::adopt(Component& owner, Sequence::Handle h) {
    uint32_t index;
    if (!free_.empty()) {
        index = free_.back();
        free_.pop_back();
    } else {
        index = static_cast<uint32_t>(records_.size());
        records_.emplace_back();
    }
    Record& r = records_[index];
    r.h = h;
    r.owner = &owner;
    r.live = true;
    r.running = false;
    r.stopRequested = false;
    r.ownedByParent = false;
    r.parent = 0;
    h.promise().scheduler = this;
    h.promise().record = index;
    h.promise().wait = WaitKind::None;
    ++running_;
    return index;
}

SeqHandle Sequences::start(Component& owner, Sequence seq) {
    Sequence::Handle h = seq.release();
    if (!h) return {};
    // A component whose object is inactive cannot run sequences, nor one that is going at the
    // end of the frame (a replaced scene's, say): it would act on the world it no longer
    // belongs to, through managers that are no longer its own.
    if (!owner.object().activeInHierarchy() || owner.isDestroyPending() ||
        owner.object().isDestroyPendingInHierarchy()) {
        h.destroy();
        return {};
    }
    uint32_t index = adopt(owner, h);
    uint32_t gen = records_[index].generation;
    resume(index);
    return SeqHandle(this, index, gen);
}

const Component* Sequences::ownerOf(uint32_t index) const {
    return index != 0 && index < records_.size() && records_[index].live ? records_[index].owner
                                                                         : nullptr;
}

bool Sequences::isRunning(uint32_t index, uint32_t generation) const {
    return index != 0 && index < records_.size() && records_[index].live &&
           records_[index].generation == generation && !records_[index].stopRequested;
}

void Sequences::resume(uint32_t index) {
    records_[index].running = true;
    runningStack_.push_back(index);
    records_[index].h.promise().wait = WaitKind::None;
    records_[index].h.resume();
    runningStack_.pop_back();
    settle(index);
}

void Sequences::settle(uint32_t index) {
    // records_ may have grown while the sequence ran; re-read by index.
    Record& r = records_[index];
    r.running = false;
    const uint32_t parent = r.parent;
    const bool stopped = r.stopRequested;
    const bool ended = stopped || r.h.done();
    if (ended) destroyRecord(index);
    // Sequences up the chain that were stopped while this one ran go now, with what they own:
    // their frames had to outlive the stop, as this one may have used them. Ancestors on the
    // call stack are settled when they return.
    uint32_t doomed = 0;
    for (uint32_t i = parent, steps = 0; i != 0 && steps < records_.size(); ++steps) {
        const Record& a = records_[i];
        if (!a.live || a.running) break;
        if (a.stopRequested) doomed = i;
        i = a.parent;
    }
    if (doomed && !hasRunningDescendant(doomed)) destroyRecord(doomed);
    // A sequence that awaits this one goes on at once when it has come to its end.
    if (!ended || stopped || !parent) return;
    const Record& p = records_[parent];
    if (!p.live || p.running || p.stopRequested) return;
    const auto& promise = p.h.promise();
    if (promise.wait == WaitKind::Sequence && promise.childIndex == index) resume(parent);
}

void Sequences::destroyRecord(uint32_t index) {
    Record& r = records_[index];
    if (!r.live) return;
    r.live = false;
    Sequence::Handle h = r.h;
    r.h = {};
    r.owner = nullptr;
    if (++r.generation == 0) r.generation = 1;
    --running_;
    free_.push_back(index);
    // Children owned by this sequence go with it; sequences it merely awaited are let go.
    for (uint32_t i = 1; i < records_.size(); ++i) {
        Record& c = records_[i];
        if (!c.live || c.parent != index) continue;
        if (c.ownedByParent && !c.running) {
            destroyRecord(i);
            continue;
        }
        if (c.ownedByParent) c.stopRequested = true;  // on the call stack: ends when it returns
        records_[i].parent = 0;
    }
    if (h) h.destroy();
}

bool Sequences::hasRunningDescendant(uint32_t index) const {
    // The call stack is short; walk up from each running record. The bound guards against
    // sequences that await each other in a ring.
    for (uint32_t running : runningStack_) {
        uint32_t i = records_[running].parent;
        for (size_t steps = 0; i != 0 && steps < records_.size(); ++steps) {
            if (i == index) return true;
            i = records_[i].parent;
        }
    }
    return false;
}

bool Sequences::ownerDying(const Record& r) const {
    return r.owner->isDestroyPending() || r.owner->object().isDestroyPendingInHierarchy();
}

void Sequences::stop(SeqHandle& handle) {
    if (handle.owner_ == this && isRunning(handle.index_, handle.generation_)) {
        uint32_t index = handle.index_;
        // A sequence on the call stack, or awaited by one, must keep its frame until control
        // comes back to the scheduler; it never resumes from here on.
        if (records_[index].running || hasRunningDescendant(index))
            records_[index].stopRequested = true;
        else
            destroyRecord(index);
    }
    handle.reset();
}

void Sequences::stopAll(Component& owner) {
    for (uint32_t i = 1; i < records_.size(); ++i) {
        Record& r = records_[i];
        if (!r.live || r.owner != &owner) continue;
        SeqHandle h(this, i, r.generation);
        stop(h);
    }
}

void Sequences::onObjectDeactivated(Object& o) {
    for (uint32_t i = 1; i < records_.size(); ++i) {
        Record& r = records_[i];
        if (!r.live || &r.owner->object() != &o) continue;
        SeqHandle h(this, i, r.generation);
        stop(h);
    }
}

void Sequences::onComponentDestroyed(Component& c) {
    stopAll(c);
}

void Sequences::waitFor(Sequence::promise_type& p, WaitKind kind, double amount) {
    p.wait = kind;
    const Time& t = world_.time();
    switch (kind) {
        case WaitKind::Seconds:
            p.until = t.time + amount;
            break;
        case WaitKind::RealSeconds:
            p.until = t.unscaledTime + amount;
            break;
        case WaitKind::Frame:
            p.mark = t.frameCount;
            break;
        case WaitKind::PhysicsStep:
            p.mark = physicsSteps_;
            break;
        case WaitKind::EndOfFrame:
            p.mark = endOfFrames_;
            break;
        default:
            break;
    }
    p.mark = kind == WaitKind::Seconds || kind == WaitKind::RealSeconds ? t.frameCount : p.mark;
}

void Sequences::waitForPredicate(Sequence::promise_type& p, const std::function<bool()>* pred) {
    p.wait = WaitKind::Until;
    p.predicate = pred;
    p.mark = world_.time().frameCount;
}

bool Sequences::startChild(Sequence::promise_type& parent, Sequence::Handle child) {
    if (!child) return false;
    const uint32_t parentRecord = parent.record;
    Component* owner = records_[parentRecord].owner;
    uint32_t index = adopt(*owner, child);
    records_[index].parent = parentRecord;
    records_[index].ownedByParent = true;
    parent.wait = WaitKind::Sequence;
    parent.childIndex = index;
    parent.childGeneration = records_[index].generation;
    records_[index].running = true;
    runningStack_.push_back(index);
    child.promise().wait = WaitKind::None;
    child.resume();
    runningStack_.pop_back();
    Record& r = records_[index];
    r.running = false;
    if (!r.stopRequested && !r.h.done()) return true;
    // Ended at once: the parent goes on without suspending, unless it was stopped meanwhile (it
    // is on the call stack, so the resume that runs it ends it when it suspends).
    r.parent = 0;
    destroyRecord(index);
    if (records_[parentRecord].stopRequested) return true;
    parent.wait = WaitKind::None;
    return false;
}

bool Sequences::waitForHandle(Sequence::promise_type& parent, uint32_t index, uint32_t gen) {
    // Awaiting its own end could never finish: go on instead of hanging.
    if (!isRunning(index, gen) || index == parent.record) return false;
    parent.wait = WaitKind::Sequence;
    parent.childIndex = index;
    parent.childGeneration = gen;
    if (records_[index].parent == 0) records_[index].parent = parent.record;
    return true;
}

bool Sequences::ready(const Record& r, WaitKind phaseKind) const {
    const auto& p = r.h.promise();
    const Time& t = world_.time();
    switch (phaseKind) {
        case WaitKind::PhysicsStep:
            return p.wait == WaitKind::PhysicsStep && physicsSteps_ > p.mark;
        case WaitKind::EndOfFrame:
            return p.wait == WaitKind::EndOfFrame && endOfFrames_ > p.mark;
        case WaitKind::Frame:
            switch (p.wait) {
                case WaitKind::Frame:
                    return t.frameCount > p.mark;
                case WaitKind::Seconds:
                    return t.frameCount > p.mark && t.time + 1e-9 >= p.until;
                case WaitKind::RealSeconds:
                    return t.frameCount > p.mark && t.unscaledTime + 1e-9 >= p.until;
                case WaitKind::Until:
                    return t.frameCount > p.mark && (*p.predicate)();
                case WaitKind::Sequence:
                    // A waited-on handle that was stopped lets its waiter go on.
                    return !isRunning(p.childIndex, p.childGeneration);
                default:
                    return false;
            }
        default:
            return false;
    }
}

void Sequences::runPhase(WaitKind phaseKind) {
    // Sequences started during this pass wait for the next one.
    const size_t n = records_.size();
    for (uint32_t i = 1; i < n; ++i) {
        Record& r = records_[i];
        if (!r.live || r.running || r.stopRequested) continue;
        // A sequence whose owner goes at the end of this frame does not run again.
        if (ownerDying(r) || !ready(r, phaseKind)) continue;
        resume(i);
    }
}

}  // namespace bh
