/*
 * Answers from the scripted value when there is one; otherwise reads the whole route table afresh
 * on each call and looks for a default route in it. A table that cannot be opened counts as not
 * reachable.
 */
#include "engine/platform/NetworkReachability.h"

#include <net/route.h>
#include <fstream>
#include <sstream>

namespace bh {

bool NetworkReachability::hasDefaultRoute(const std::string& table) {
    // Columns: Iface Destination Gateway Flags RefCnt Use Metric Mask ...; numbers in hex.
    std::istringstream in(table);
    std::string line;
    std::getline(in, line);  // the header
    while (std::getline(in, line)) {
        std::istringstream row(line);
        std::string iface, destination, gateway, flags, refcnt, use, metric, mask;
        // A row with fewer than eight columns is skipped, not taken as the end.
        if (!(row >> iface >> destination >> gateway >> flags >> refcnt >> use >> metric >> mask))
            continue;
        unsigned long f = std::strtoul(flags.c_str(), nullptr, 16);
        // Zero destination and zero mask together match every address. Flags "0003" parse to 3,
        // which has the RTF_UP bit (1) set; "0002" would not count.
        if (destination == "00000000" && mask == "00000000" && (f & RTF_UP) && iface != "lo")
            return true;
    }
    return false;
}

InternetReachability NetworkReachability::internetReachability() const {
    if (scripted_)
        return *scripted_ ? InternetReachability::ReachableViaLocalAreaNetwork
                          : InternetReachability::NotReachable;
    std::ifstream file(routeTable);
    if (!file) return InternetReachability::NotReachable;
    std::ostringstream text;
    text << file.rdbuf();
    return hasDefaultRoute(text.str()) ? InternetReachability::ReachableViaLocalAreaNetwork
                                       : InternetReachability::NotReachable;
}

}  // namespace bh
