#pragma once
// A move-only callable with an inline buffer, so storing a typical lambda (a few pointers, or a
// std::function) never touches the heap. Callables larger than the buffer, or whose move may
// throw, are kept on the heap instead: that costs one allocation when the callable is stored,
// never when it is called.
#include <cstddef>
#include <new>
#include <type_traits>
#include <utility>

namespace bh {

template <class Signature, std::size_t Capacity = 48>
class SmallFunction;

template <class R, class... Args, std::size_t Capacity>
class SmallFunction<R(Args...), Capacity> {
  public:
    SmallFunction() = default;
    SmallFunction(std::nullptr_t) {}  // NOLINT: implicit like std::function

    template <class F, class D = std::decay_t<F>,
              class = std::enable_if_t<!std::is_same_v<D, SmallFunction> &&
                                       std::is_invocable_r_v<R, D&, Args...>>>
    SmallFunction(F&& f) {  // NOLINT: implicit like std::function
        emplace<D>(std::forward<F>(f));
    }

    SmallFunction(SmallFunction&& o) noexcept { take(o); }
    SmallFunction& operator=(SmallFunction&& o) noexcept {
        if (this != &o) {
            reset();
            take(o);
        }
        return *this;
    }
    SmallFunction(const SmallFunction&) = delete;
    SmallFunction& operator=(const SmallFunction&) = delete;
    ~SmallFunction() { reset(); }

    explicit operator bool() const { return ops_ != nullptr; }
    R operator()(Args... args) { return ops_->invoke(buf_, std::forward<Args>(args)...); }

    void reset() {
        if (ops_) {
            ops_->destroy(buf_);
            ops_ = nullptr;
        }
    }

    /// True when a callable of type F is stored without a heap allocation.
    template <class F>
    static constexpr bool storesInline() {
        return sizeof(F) <= Capacity && alignof(F) <= alignof(std::max_align_t) &&
               std::is_nothrow_move_constructible_v<F>;
    }

  private:
    struct Ops {
        R (*invoke)(void*, Args&&...);
        void (*move)(void* dst, void* src) noexcept;  // leaves src empty
        void (*destroy)(void*) noexcept;
    };

    template <class F>
    struct Inline {
        static R invoke(void* p, Args&&... a) {
            return (*static_cast<F*>(p))(std::forward<Args>(a)...);
        }
        static void move(void* dst, void* src) noexcept {
            ::new (dst) F(std::move(*static_cast<F*>(src)));
            static_cast<F*>(src)->~F();
        }
        static void destroy(void* p) noexcept { static_cast<F*>(p)->~F(); }
        static constexpr Ops ops{&invoke, &move, &destroy};
    };

    template <class F>
    struct Boxed {
        static F*& ptr(void* p) { return *static_cast<F**>(p); }
        static R invoke(void* p, Args&&... a) { return (*ptr(p))(std::forward<Args>(a)...); }
        static void move(void* dst, void* src) noexcept { ::new (dst) F*(ptr(src)); }
        static void destroy(void* p) noexcept { delete ptr(p); }
        static constexpr Ops ops{&invoke, &move, &destroy};
    };

    template <class F, class A>
    void emplace(A&& a) {
        if constexpr (storesInline<F>()) {
            ::new (static_cast<void*>(buf_)) F(std::forward<A>(a));
            ops_ = &Inline<F>::ops;
        } else {
            ::new (static_cast<void*>(buf_)) F*(new F(std::forward<A>(a)));
            ops_ = &Boxed<F>::ops;
        }
    }

    void take(SmallFunction& o) noexcept {
        if (o.ops_) {
            o.ops_->move(buf_, o.buf_);
            ops_ = o.ops_;
            o.ops_ = nullptr;
        }
    }

    alignas(std::max_align_t) unsigned char buf_[Capacity];
    const Ops* ops_ = nullptr;
};

}  // namespace bh
