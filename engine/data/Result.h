#pragma once
// Result of an operation that can fail with a message for a person (a designer or a developer):
// either a value or the text of the error. Loading code returns these instead of throwing.
#include <cassert>
#include <string>
#include <utility>
#include <variant>

namespace bh {

/// The failure half of a Result; `Result<T> r = Error{"text"}` reads as a failed result.
struct Error {
    std::string message;
};

template <class T>
class Result {
  public:
    Result(T value) : v_(std::in_place_index<0>, std::move(value)) {}      // NOLINT: implicit
    Result(Error e) : v_(std::in_place_index<1>, std::move(e.message)) {}  // NOLINT: implicit

    bool ok() const { return v_.index() == 0; }
    explicit operator bool() const { return ok(); }
    T& value() {
        assert(ok());
        return std::get<0>(v_);
    }
    const T& value() const {
        assert(ok());
        return std::get<0>(v_);
    }
    T* operator->() { return &value(); }
    T& operator*() { return value(); }
    /// Empty when the result is a success.
    const std::string& error() const {
        static const std::string none;
        return ok() ? none : std::get<1>(v_);
    }

  private:
    std::variant<T, std::string> v_;
};

/// A result with no value: success, or an error text.
template <>
class Result<void> {
  public:
    Result() = default;
    Result(Error e) : error_(std::move(e.message)), ok_(false) {}  // NOLINT: implicit
    bool ok() const { return ok_; }
    explicit operator bool() const { return ok_; }
    const std::string& error() const { return error_; }

  private:
    std::string error_;
    bool ok_ = true;
};

}  // namespace bh
