#pragma once
// The ping loop of QL_PingResponce, apart from any scene so it runs on a fake clock: send an
// echo, wait for the answer up to 5 s, keep the value, rest 5 s, send again. A time-out sets
// 9999 and the loop tries again 5 s later (a poor moment does not stop measuring for the run).
// Its clock is monotonic seconds (a scene switch does not reset it).
#include <functional>
#include <string>

#include "engine/platform/PingProbe.h"

namespace QL {

class PingLoop {
  public:
    using Clock = std::function<double()>;
    static constexpr double kTimeoutSeconds = 5;
    static constexpr double kRestSeconds = 5;
    static constexpr int kNoAnswer = 9999;  ///< the value after a time-out, milliseconds

    enum class State { Stopped, Waiting, Resting, Unconfigured };

    /// `clock`: monotonic seconds; the default is the steady clock.
    explicit PingLoop(bh::PingProbe& probe, Clock clock = {});

    /// Stops the running loop and starts a new one at once.
    void restart(const std::string& address);
    void stop();
    /// Once a frame: looks for the answer, times out, starts the next echo.
    void update();

    /// The last value in milliseconds: 0 before the first answer, 9999 after a time-out.
    int ping() const { return ping_; }
    State state() const { return state_; }
    int answers() const { return answers_; }
    int timeouts() const { return timeouts_; }
    int failures() const { return failures_; }
    /// Seconds until the next echo while resting; 0 otherwise.
    double restLeft() const;
    const std::string& address() const { return address_; }
    const std::string& lastError() const { return lastError_; }

    static const char* toString(State s);

  private:
    void send();
    void rest();

    bh::PingProbe& probe_;
    Clock clock_;
    std::string address_;
    State state_ = State::Stopped;
    int ping_ = 0;
    double sentAt_ = 0;
    double restUntil_ = 0;
    int answers_ = 0;
    int timeouts_ = 0;
    int failures_ = 0;
    std::string lastError_;
};

}  // namespace QL
