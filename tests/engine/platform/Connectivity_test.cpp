// The platform services behind the publisher's helpers: the memory report, internet reachability,
// the ping probe (against 127.0.0.1 only), the log sink that keeps every level, and the pointer
// press edge.
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <thread>

#include "engine/core/Context.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/input/InputFrame.h"
#include "engine/platform/DeviceMemory.h"
#include "engine/platform/Log.h"
#include "engine/platform/NetworkReachability.h"
#include "engine/platform/PingProbe.h"
#include "tests/engine/platform/TempFolder.h"

namespace {

// A report counts only when MemTotal carries a number. The other two figures may be missing and
// then read as 0, so the second row gives 4000, 10 and 0. The third row also shows that a tab may
// follow the colon and that the last line needs no newline.
TEST(DeviceMemory, ReadsTheThreeFiguresWithoutRegardToCase) {
    struct Case {
        const char* text;
        bool ok;
        long long total, free, available;
    } cases[] = {
        {"MemTotal:  2048 kB\nMemFree: 512 kB\nMemAvailable: 1024 kB\n", true, 2048, 512, 1024},
        {"memtotal: 4000 kB\nMEMFREE: 10 kB\n", true, 4000, 10, 0},
        {"Buffers: 5 kB\nMemTotal:\t77 kB", true, 77, 0, 0},
        {"MemFree: 512 kB\n", false, 0, 0, 0},  // no total: not a report
        {"MemTotal: lots\n", false, 0, 0, 0},
        {"", false, 0, 0, 0},
    };
    for (const Case& c : cases) {
        // Each figure starts at 1, a value no successful row expects. A figure the report lacks
        // must therefore be set to 0, not left as it was, and a failed read must leave the 1 in
        // place.
        bh::MemoryFigures f{1, 1, 1};
        EXPECT_EQ(bh::DeviceMemory::parse(c.text, f), c.ok) << c.text;
        if (!c.ok) {
            EXPECT_EQ(f.totalKb, 1) << "a failed read keeps the figures";
            continue;
        }
        EXPECT_EQ(f.totalKb, c.total) << c.text;
        EXPECT_EQ(f.freeKb, c.free) << c.text;
        EXPECT_EQ(f.availableKb, c.available) << c.text;
    }
}

TEST(DeviceMemory, AMissingReportFailsWithItsPath) {
    bh::Context context;
    bh::World world(context);
    auto& memory = world.system<bh::DeviceMemory>();
    memory.reportPath = "/nonexistent/meminfo";
    bh::MemoryFigures f;
    std::string error;
    // The path reaches the caller through the optional error string, while the return value only
    // says that the read failed.
    EXPECT_FALSE(memory.read(f, &error));
    EXPECT_NE(error.find("/nonexistent/meminfo"), std::string::npos);
}

// The table is the kernel's IPv4 route list. A destination of 00000000 is the default route, and
// the low bit of Flags says that the route is up. Flags 0003 therefore passes and 0002 does not.
// The loopback row is refused although its destination and its up bit would both qualify.
TEST(NetworkReachability, ADefaultRouteOnAnInterfaceThatIsUpMeansReachable) {
    const std::string head =
        "Iface\tDestination\tGateway \tFlags\tRefCnt\tUse\tMetric\tMask\t\tMTU\tWindow\tIRTT\n";
    struct Case {
        std::string rows;
        bool reachable;
    } cases[] = {
        {"eth0\t00000000\t0102A8C0\t0003\t0\t0\t0\t00000000\t0\t0\t0\n", true},
        {"eth0\t0002A8C0\t00000000\t0001\t0\t0\t0\t00FFFFFF\t0\t0\t0\n", false},  // subnet only
        {"eth0\t00000000\t0102A8C0\t0002\t0\t0\t0\t00000000\t0\t0\t0\n", false},  // not up
        {"lo\t00000000\t00000000\t0001\t0\t0\t0\t00000000\t0\t0\t0\n", false},
        {"", false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(bh::NetworkReachability::hasDefaultRoute(head + c.rows), c.reachable) << c.rows;

    bh::Context context;
    bh::World world(context);
    auto& net = world.system<bh::NetworkReachability>();
    bhtest::TempFolder dir;
    // The system reads a path held in a field, so the test can hand it a file of its own and
    // doesn't depend on the machine's network.
    dir.write("route", head + cases[0].rows);
    net.routeTable = (dir.path() / "route").string();
    EXPECT_EQ(net.internetReachability(), bh::InternetReachability::ReachableViaLocalAreaNetwork);
    // A scripted answer goes before the table, which at this point still holds a usable default
    // route.
    net.script(false);
    EXPECT_EQ(net.internetReachability(), bh::InternetReachability::NotReachable);
    // Passing nullopt ends the scripted answer, so the table is consulted again. A table that
    // can't be opened counts as not reachable and raises no error.
    net.script(std::nullopt);
    net.routeTable = "/nonexistent/route";
    EXPECT_EQ(net.internetReachability(), bh::InternetReachability::NotReachable);
}

/// A listening TCP socket on 127.0.0.1 with a port of the system's choice.
struct Listener {
    int fd = -1;
    uint16_t port = 0;
    Listener() {
        fd = ::socket(AF_INET, SOCK_STREAM, 0);
        // The braces zero the whole address, including the port. Binding to port 0 is what makes
        // the system pick a free one.
        sockaddr_in a{};
        a.sin_family = AF_INET;
        a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        ::bind(fd, reinterpret_cast<sockaddr*>(&a), sizeof a);
        ::listen(fd, 4);
        // The chosen port is known only after the bind, so it is read back from the socket. The
        // length must hold the buffer's size before the call.
        socklen_t len = sizeof a;
        ::getsockname(fd, reinterpret_cast<sockaddr*>(&a), &len);
        port = ntohs(a.sin_port);
    }
    // The descriptor belongs to this object. A test that closes it early must set fd to -1, or the
    // number would be closed twice.
    ~Listener() { ::close(fd); }
};

// Polls at least once, then every millisecond for up to five seconds. If time runs out it returns
// Waiting, so a stuck probe fails the caller's comparison and doesn't hang the test run.
bh::PingProbe::Status pollUntilDone(bh::PingProbe& p) {
    auto end = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    bh::PingProbe::Status s = p.poll();
    while (s == bh::PingProbe::Status::Waiting && std::chrono::steady_clock::now() < end) {
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
        s = p.poll();
    }
    return s;
}

TEST(SystemPingProbe, TimesATcpConnectionToTheLocalHostWhenIcmpIsNotUsed) {
    Listener open;
    // Both listeners are open at the same moment, which guarantees two different ports.
    Listener closed;
    const uint16_t refusedPort = closed.port;
    ::close(closed.fd);  // nothing listens there now: the host answers with a refusal
    // The old number may be given to a later socket, and the destructor must not close that one.
    closed.fd = -1;
    // A refusal is as good an answer as a connection, because either one proves that the host is
    // there. Both ports must therefore end as Answered.
    for (uint16_t port : {open.port, refusedPort}) {
        bh::SystemPingProbe probe(port);
        // ICMP is switched off before the start so that the method checked below is TCP on every
        // machine.
        probe.setIcmpAllowed(false);
        probe.start("127.0.0.1");
        EXPECT_EQ(pollUntilDone(probe), bh::PingProbe::Status::Answered) << port;
        EXPECT_EQ(probe.method(), bh::SystemPingProbe::Method::TcpConnect);
        EXPECT_GE(probe.milliseconds(), 0.0);
        EXPECT_LT(probe.milliseconds(), 1000.0);
    }
}

TEST(SystemPingProbe, EchoesTheLocalHostOverIcmpWhereTheSystemAllowsIt) {
    bh::SystemPingProbe probe(1);
    probe.start("127.0.0.1");
    // This must hold whichever way the probe went. Where ICMP isn't allowed the probe falls back
    // to a TCP connection, and only the check of the method is skipped.
    EXPECT_EQ(pollUntilDone(probe), bh::PingProbe::Status::Answered);
    if (probe.method() != bh::SystemPingProbe::Method::Icmp)
        GTEST_SKIP() << "datagram ICMP sockets are not allowed here (net.ipv4.ping_group_range)";
}

TEST(SystemPingProbe, ANameOrGarbageIsRefusedWithoutALookup) {
    // The list has a name, an empty string, an address one part short, and a valid address with
    // text behind it. The last one shows that the whole string must match, not just its start.
    for (const char* address : {"dns.example", "", "1.2.3", "127.0.0.1; rm -rf /"}) {
        bh::SystemPingProbe probe;
        probe.start(address);
        // One poll directly after the start must already report the failure, so there is no
        // waiting here.
        EXPECT_EQ(probe.poll(), bh::PingProbe::Status::Failed) << address;
        EXPECT_NE(probe.error().find("numeric"), std::string::npos) << address;
    }
}

TEST(Log, ASinkOfEveryLevelGetsTheLinesBelowTheLevel) {
    bh::Context context;
    bh::Log::setConsoleOutput(false);
    bh::Log::setLevel(bh::LogLevel::Error);
    std::vector<std::string> every, normal;
    // The final true asks for every level. The sink below leaves it out and so gets only what
    // passes the level, here the error alone. Both copy the text, as a string_view doesn't own it.
    bh::Log::addSink([&](bh::LogLevel, std::string_view l) { every.emplace_back(l); }, true);
    bh::Log::addSink([&](bh::LogLevel, std::string_view l) { normal.emplace_back(l); });
    bh::Log::debug("d");
    bh::Log::warning("w");
    bh::Log::error("e");
    EXPECT_EQ(every, (std::vector<std::string>{"d", "w", "e"}));
    EXPECT_EQ(normal, (std::vector<std::string>{"e"}));
}

TEST(Input, APointerPressIsSeenByExactlyOneFrame) {
    bh::Context context;
    bh::World world(context);
    // The reference isn't needed. The call makes sure that the world has this system, which turns
    // recorded presses into per-frame state.
    world.system<bh::InputFrame>();
    bh::Input::pointerPressed({10, 20});
    EXPECT_FALSE(bh::Input::GetMouseButtonDown()) << "not before the next frame";
    // The first tick takes up the press recorded between frames, and the second one ends the edge
    // even though no release was reported.
    world.tick(1.0 / 60);
    EXPECT_TRUE(bh::Input::GetMouseButtonDown());
    EXPECT_EQ(bh::Input::mousePosition().x, 10);
    EXPECT_EQ(bh::Input::mousePosition().y, 20);
    world.tick(1.0 / 60);
    EXPECT_FALSE(bh::Input::GetMouseButtonDown());
}

}  // namespace
