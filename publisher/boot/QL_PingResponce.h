#pragma once
// The publisher's ping watch: measures the round trip to the configured address every few
// seconds. Rewarded ads are offered only while the last value is below the configuration's
// minPingForMAX (IsPineFine). The address is scene data (`pingAddress`) or --ping-address; an
// empty one measures nothing and `ping` stays 0.
#include <memory>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/platform/PingProbe.h"
#include "publisher/boot/PingLoop.h"

class QL_PingResponce : public bh::Component {
    BH_COMPONENT(QL_PingResponce)
  public:
    /// The last ping response time in milliseconds: 0 before the first answer, 9999 after a
    /// time-out.
    static inline int ping = 0;
    /// The live one (the first created).
    static inline bh::Ref<QL_PingResponce> Instance;

    /// A web address set at construction; not used.
    std::string host;
    /// The numeric address echoed (a public DNS resolver's, from the boot scene); empty: none.
    std::string pingAddress;

    void Awake() override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;

    /// Stops the running loop and starts a new one.
    void CheckPing();
    /// Whether `ping` < the live configuration's minPingForMAX (default 50).
    static bool IsPineFine();

    /// The loop (state, counts) for the driver and tests.
    const QL::PingLoop& loop() const { return *loop_; }
    /// Replaces the probe and the clock (tests): the loop restarts on them.
    void useProbe(std::unique_ptr<bh::PingProbe> probe, QL::PingLoop::Clock clock = {});
    /// The address in use: --ping-address when given, else `pingAddress`.
    std::string address() const;

  private:
    std::unique_ptr<bh::PingProbe> probe_;
    std::unique_ptr<QL::PingLoop> loop_;
};
