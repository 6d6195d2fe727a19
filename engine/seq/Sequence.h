#pragma once
// Timed sequences: C++20 coroutines owned by a component and resumed by the world's frame loop.
//
//   bh::Sequence Pop(Object* o) {
//       co_await bh::waitSeconds(2);
//       co_await bh::waitUntil([&] { return ready; });
//       co_await bh::nextFrame();
//   }
//   startSequence(Pop(obj));
//
// A sequence runs at once up to its first wait. It stops when stopped by handle, by
// stopAllSequences on its component, or when its component's object is deactivated or destroyed;
// a stopped sequence never resumes. A sequence that throws stops the process, after an error
// line naming its component and object.
#include <coroutine>
#include <cstddef>
#include <cstdint>
#include <functional>

namespace bh {

class Component;
class Sequences;

enum class WaitKind : uint8_t {
    None,
    Seconds,      ///< scaled time
    RealSeconds,  ///< unscaled time
    Frame,
    PhysicsStep,
    EndOfFrame,
    Until,
    Sequence,  ///< another sequence's end
};

/// Names a running sequence; reads as finished once it has ended or was stopped.
class SeqHandle {
  public:
    SeqHandle() = default;
    bool isRunning() const;
    explicit operator bool() const { return isRunning(); }
    void reset() { index_ = generation_ = 0; }

    // Awaiting a handle waits until that sequence ends.
    bool await_ready() const { return !isRunning(); }
    bool await_suspend(std::coroutine_handle<> h);
    void await_resume() const {}

  private:
    friend class Sequences;
    SeqHandle(Sequences* s, uint32_t i, uint32_t g) : owner_(s), index_(i), generation_(g) {}
    Sequences* owner_ = nullptr;
    uint32_t index_ = 0;
    uint32_t generation_ = 0;
};

class Sequence {
  public:
    struct promise_type {
        Sequences* scheduler = nullptr;
        uint32_t record = 0;
        WaitKind wait = WaitKind::None;
        double until = 0;
        int64_t mark = 0;  // frame or step number at the time of the request
        const std::function<bool()>* predicate = nullptr;
        uint32_t childIndex = 0, childGeneration = 0;

        Sequence get_return_object() {
            return Sequence(std::coroutine_handle<promise_type>::from_promise(*this));
        }
        std::suspend_always initial_suspend() noexcept { return {}; }
        std::suspend_always final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception();
        // Coroutine frames come from per-thread free lists of 64-byte size classes (up to
        // 4 KiB), so a sequence started every frame allocates nothing once warm.
        static void* operator new(std::size_t bytes);
        static void operator delete(void* frame, std::size_t bytes) noexcept;
    };
    using Handle = std::coroutine_handle<promise_type>;

    Sequence() = default;
    explicit Sequence(Handle h) : h_(h) {}
    Sequence(Sequence&& o) noexcept : h_(o.h_) { o.h_ = {}; }
    Sequence& operator=(Sequence&& o) noexcept;
    Sequence(const Sequence&) = delete;
    ~Sequence();
    Handle release() {
        Handle h = h_;
        h_ = {};
        return h;
    }

    // Awaiting a sequence object starts it on the awaiting sequence's component and waits for
    // its end; stopping the outer sequence stops it too.
    bool await_ready() const { return !h_; }
    bool await_suspend(std::coroutine_handle<promise_type> parent);
    void await_resume() const {}

  private:
    Handle h_;
};

namespace detail {
struct WaitAwaiter {
    WaitKind kind;
    double amount = 0;
    bool await_ready() const { return false; }
    void await_suspend(std::coroutine_handle<Sequence::promise_type> h) const;
    void await_resume() const {}
};
struct UntilAwaiter {
    std::function<bool()> pred;
    bool await_ready() const { return false; }
    void await_suspend(std::coroutine_handle<Sequence::promise_type> h) const;
    void await_resume() const {}
};
}  // namespace detail

/// Resumes in the first frame whose scaled time has passed `seconds` from now.
inline detail::WaitAwaiter waitSeconds(double seconds) {
    return {WaitKind::Seconds, seconds};
}
/// Like waitSeconds, on unscaled time.
inline detail::WaitAwaiter waitRealSeconds(double seconds) {
    return {WaitKind::RealSeconds, seconds};
}
/// Resumes in the next frame, after Update.
inline detail::WaitAwaiter nextFrame() {
    return {WaitKind::Frame, 0};
}
/// Resumes in the next physics step, after its triggers.
inline detail::WaitAwaiter nextPhysicsStep() {
    return {WaitKind::PhysicsStep, 0};
}
/// Resumes at the end of this frame (or of the next, when asked during the end of a frame).
inline detail::WaitAwaiter endOfFrame() {
    return {WaitKind::EndOfFrame, 0};
}
/// Resumes in the first frame, from the next on, in which `pred` is true.
inline detail::UntilAwaiter waitUntil(std::function<bool()> pred) {
    return {std::move(pred)};
}

}  // namespace bh
