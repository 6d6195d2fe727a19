/*
 * Measures ping as a small state machine driven by update(): send() starts an echo and enters
 * Waiting, then an answer, a refusal or a time-out goes through rest() to Resting, and the end of
 * the rest sends again. restart() and stop() work from any state because both cancel the probe
 * first.
 */
#include "publisher/boot/PingLoop.h"

#include <algorithm>
#include <chrono>
#include <cmath>

namespace QL {

PingLoop::PingLoop(bh::PingProbe& probe, Clock clock) : probe_(probe), clock_(std::move(clock)) {
    // Calling an empty std::function throws, so a missing clock is replaced here, before send() or
    // update() can use it.
    if (!clock_)
        clock_ = [] {
            return std::chrono::duration<double>(
                       std::chrono::steady_clock::now().time_since_epoch())
                .count();
        };
}

const char* PingLoop::toString(State s) {
    switch (s) {
        case State::Stopped:
            return "stopped";
        case State::Waiting:
            return "waiting";
        case State::Resting:
            return "resting";
        case State::Unconfigured:
            return "no address";
    }
    return "?";
}

void PingLoop::restart(const std::string& address) {
    probe_.cancel();
    address_ = address;
    // Without an address nothing is sent, and update() does nothing in this state until the next
    // restart().
    if (address_.empty()) {
        state_ = State::Unconfigured;
        return;
    }
    send();
}

void PingLoop::stop() {
    probe_.cancel();
    state_ = State::Stopped;
}

void PingLoop::send() {
    sentAt_ = clock_();
    state_ = State::Waiting;
    probe_.start(address_);
}

void PingLoop::rest() {
    restUntil_ = clock_() + kRestSeconds;
    state_ = State::Resting;
}

double PingLoop::restLeft() const {
    return state_ == State::Resting ? std::max(0.0, restUntil_ - clock_()) : 0.0;
}

void PingLoop::update() {
    if (state_ == State::Resting) {
        if (clock_() >= restUntil_) send();
        return;
    }
    if (state_ != State::Waiting) return;
    switch (probe_.poll()) {
        case bh::PingProbe::Status::Answered: {
            // Rounded, then clamped: 0.3 ms is kept as 1, 12.6 as 13 and 12000 as 9998, so a real
            // answer never reads as kNoAnswer.
            const double ms = probe_.milliseconds();
            // At least 1 ms: 0 means "not measured yet".
            ping_ = std::clamp(static_cast<int>(std::lround(ms)), 1, kNoAnswer - 1);
            ++answers_;
            lastError_.clear();
            rest();
            return;
        }
        case bh::PingProbe::Status::Failed:
            // Refused at once (no route, a bad address): as good as no answer.
            ping_ = kNoAnswer;
            ++failures_;
            lastError_ = probe_.error();
            rest();
            return;
        case bh::PingProbe::Status::Idle:
        case bh::PingProbe::Status::Waiting:
            break;
    }
    // Checked after the poll, so an answer found in a late frame still counts even when more than
    // 5 s have passed.
    if (clock_() - sentAt_ > kTimeoutSeconds) {
        probe_.cancel();
        ping_ = kNoAnswer;
        ++timeouts_;
        lastError_ = "no answer within 5 s";
        rest();
    }
}

}  // namespace QL
