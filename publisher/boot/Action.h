#pragma once
// A publisher event: subscribers are called in the order they subscribed, each on its own, so one
// that throws is logged and the others (and whatever the caller does next) still run.
// Subscribing gives a token for Remove. Main thread only.
//
//   static inline QL::Action<int> StatusChanged{"StatusChanged"};
//   int token = StatusChanged.Add([](int s) { ... });
//   StatusChanged.Invoke(3);
//   StatusChanged.Remove(token);
#include <exception>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "engine/platform/Log.h"

namespace QL {

template <class... Args>
class Action {
  public:
    using Fn = std::function<void(Args...)>;

    explicit Action(const char* name) : name_(name) {}

    int Add(Fn fn) {
        subscribers_.emplace_back(next_, std::move(fn));
        return next_++;
    }
    void Remove(int token) {
        std::erase_if(subscribers_, [token](auto& s) { return s.first == token; });
    }
    bool HasSubscribers() const { return !subscribers_.empty(); }
    size_t Count() const { return subscribers_.size(); }

    /// Calls every subscriber (a copy of the list: changes apply from the next call). Returns
    /// how many threw.
    int Invoke(Args... args) const {
        if (subscribers_.empty()) return 0;
        auto run = subscribers_;
        int failed = 0;
        for (auto& [token, fn] : run) {
            try {
                fn(args...);
            } catch (const std::exception& e) {
                ++failed;
                bh::Log::error(std::string("[QL] a subscriber of ") + name_ +
                               " failed: " + e.what());
            } catch (...) {
                ++failed;
                bh::Log::error(std::string("[QL] a subscriber of ") + name_ + " failed");
            }
        }
        return failed;
    }

  private:
    const char* name_;
    int next_ = 1;
    std::vector<std::pair<int, Fn>> subscribers_;
};

}  // namespace QL
