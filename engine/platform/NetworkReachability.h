#pragma once
// Internet reachability as a phone reports it: whether the device has a network it could reach
// the internet through, without sending anything. On Linux that is a default route on an
// interface that is up (/proc/net/route). Tests and the driver script the answer instead.
// A world system: world.system<bh::NetworkReachability>().
#include <optional>
#include <string>

#include "engine/core/World.h"

namespace bh {

enum class InternetReachability {
    NotReachable = 0,
    ReachableViaCarrierDataNetwork = 1,
    ReachableViaLocalAreaNetwork = 2,
};

class NetworkReachability : public WorldSystem {
  public:
    explicit NetworkReachability(World&) {}

    /// The scripted answer when set, else the system's.
    InternetReachability internetReachability() const;
    /// Scripts the answer (true: reachable over the local network; false: not reachable);
    /// nullopt gives the system's answer back.
    void script(std::optional<bool> reachable) { scripted_ = reachable; }
    std::optional<bool> scripted() const { return scripted_; }
    /// The route table read for the system's answer ("/proc/net/route"; tests point it at a
    /// file of their own).
    std::string routeTable = "/proc/net/route";

    /// True when `table` (the text of /proc/net/route) has a default route on an interface
    /// that is up.
    static bool hasDefaultRoute(const std::string& table);

  private:
    std::optional<bool> scripted_;
};

}  // namespace bh
