/*
 * Keeps the static `ping` up to date from a PingLoop that the live component advances once per
 * frame. Awake builds the probe and the loop and claims Instance, Start begins the measuring, and
 * Update copies the loop's value out for IsPineFine to compare. A copy that did not claim Instance
 * still owns a loop, but its Start and Update return before using it.
 */
#include "publisher/boot/QL_PingResponce.h"

#include "engine/core/World.h"
#include "engine/data/Register.h"
#include "engine/platform/Log.h"
#include "publisher/ads/AssignAdIds.h"
#include "publisher/boot/PublisherOptions.h"

void QL_PingResponce::Awake() {
    if (!probe_) probe_ = std::make_unique<bh::SystemPingProbe>();
    if (!loop_) loop_ = std::make_unique<QL::PingLoop>(*probe_);
    // The first one wins: a copy that goes with its object (a boot scene loaded again) must not
    // take the place or reset the value.
    if (object().isDestroyPendingInHierarchy() || (Instance && Instance.get() != this)) return;
    Instance = this;
    ping = 0;
}

std::string QL_PingResponce::address() const {
    const auto& options = world().system<QL::PublisherOptions>();
    return options.pingAddress ? *options.pingAddress : pingAddress;
}

void QL_PingResponce::Start() {
    if (Instance.get() != this) return;
    CheckPing();
    if (loop_->state() == QL::PingLoop::State::Unconfigured)
        bh::Log::debug("[QL] no ping address is configured; the ping is not measured");
}

void QL_PingResponce::CheckPing() {
    loop_->restart(address());
}

void QL_PingResponce::Update() {
    if (Instance.get() != this) return;
    // Comparing the sum before and after the update logs a failure in the frame it is counted, not
    // in each frame that follows.
    const int before = loop_->timeouts() + loop_->failures();
    loop_->update();
    ping = loop_->ping();
    if (loop_->timeouts() + loop_->failures() != before)
        bh::Log::debug("[QL] ping: " + loop_->lastError() + "; trying again in 5 s");
}

void QL_PingResponce::OnDestroy() {
    if (loop_) loop_->stop();
}

void QL_PingResponce::useProbe(std::unique_ptr<bh::PingProbe> probe, QL::PingLoop::Clock clock) {
    // The old loop was built on the old probe, so it is stopped before the assignment below
    // destroys that probe.
    if (loop_) loop_->stop();
    probe_ = std::move(probe);
    loop_ = std::make_unique<QL::PingLoop>(*probe_, std::move(clock));
    ping = 0;
    // Before Start has run nothing begins here, because Start makes the first CheckPing itself.
    if (hasStarted()) CheckPing();
}

bool QL_PingResponce::IsPineFine() {
    // Without a live AssignAdIds the struct's default applies. With 50, a ping of 49 passes and 50
    // does not; the 0 before the first answer passes too.
    int threshold = AdsNetworkData{}.minPingForMAX;
    if (AssignAdIds* ads = AssignAdIds::Instance()) threshold = ads->adsNetwork().minPingForMAX;
    return ping < threshold;
}

BH_REGISTER_COMPONENT(QL_PingResponce) {
    type.field("host", &QL_PingResponce::host);
    type.field("pingAddress", &QL_PingResponce::pingAddress);
}
