/*
 * Times one probe at a time over a single non-blocking socket, held in fd_ while an answer is
 * awaited. start() notes the send time and tries an ICMP echo, then a TCP connection if that
 * cannot be sent; poll() checks the socket without waiting and turns Waiting into Answered or
 * Failed. Either outcome closes the socket, so the result is read from status_, ms_ and error_
 * afterwards. A new start() or a cancel() drops whatever is still out.
 */
#include "engine/platform/PingProbe.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <netinet/ip_icmp.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstring>

namespace bh {

namespace {

double now() {
    return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

/// A numeric IPv4 or IPv6 address into `out`; false for anything else (names are not looked up).
bool parseAddress(const std::string& text, uint16_t port, sockaddr_storage& out, socklen_t& len) {
    std::memset(&out, 0, sizeof out);
    auto* v4 = reinterpret_cast<sockaddr_in*>(&out);
    if (inet_pton(AF_INET, text.c_str(), &v4->sin_addr) == 1) {
        v4->sin_family = AF_INET;
        v4->sin_port = htons(port);
        len = sizeof(sockaddr_in);
        return true;
    }
    auto* v6 = reinterpret_cast<sockaddr_in6*>(&out);
    if (inet_pton(AF_INET6, text.c_str(), &v6->sin6_addr) == 1) {
        v6->sin6_family = AF_INET6;
        v6->sin6_port = htons(port);
        len = sizeof(sockaddr_in6);
        return true;
    }
    return false;
}

}  // namespace

SystemPingProbe::~SystemPingProbe() {
    close();
}

void SystemPingProbe::close() {
    if (fd_ >= 0) ::close(fd_);
    fd_ = -1;
}

void SystemPingProbe::cancel() {
    close();
    status_ = Status::Idle;
}

void SystemPingProbe::start(const std::string& address) {
    close();
    error_.clear();
    sockaddr_storage probe;
    socklen_t len = 0;
    if (!parseAddress(address, tcpPort_, probe, len)) {
        status_ = Status::Failed;
        error_ = "\"" + address + "\" is not a numeric IPv4 or IPv6 address";
        return;
    }
    sentAt_ = now();
    // ICMP is tried for IPv4 only; an IPv6 address goes straight to TCP.
    if (icmpAllowed_ && probe.ss_family == AF_INET && startIcmp(address)) {
        method_ = Method::Icmp;
        status_ = Status::Waiting;
        return;
    }
    method_ = Method::TcpConnect;
    // startTcp() runs before status_ is read, so on success this keeps the Answered or Waiting it
    // has just set.
    status_ = startTcp(address) ? status_ : Status::Failed;
}

bool SystemPingProbe::startIcmp(const std::string& address) {
    // Allowed only to the groups of net.ipv4.ping_group_range; refused (EACCES) otherwise.
    int fd = ::socket(AF_INET, SOCK_DGRAM | SOCK_NONBLOCK | SOCK_CLOEXEC, IPPROTO_ICMP);
    if (fd < 0) return false;
    sockaddr_storage to;
    socklen_t len = 0;
    parseAddress(address, 0, to, len);
    icmphdr echo{};
    echo.type = ICMP_ECHO;
    echo.un.echo.sequence = htons(++sequence_);  // the kernel sets the id and the checksum
    if (::sendto(fd, &echo, sizeof echo, 0, reinterpret_cast<sockaddr*>(&to), len) < 0) {
        ::close(fd);
        return false;
    }
    // Only a socket whose echo went out is stored; the failed paths above leave fd_ at -1, and
    // start() falls back to TCP.
    fd_ = fd;
    return true;
}

bool SystemPingProbe::startTcp(const std::string& address) {
    sockaddr_storage to;
    socklen_t len = 0;
    parseAddress(address, tcpPort_, to, len);
    int fd = ::socket(to.ss_family, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
    if (fd < 0) {
        error_ = std::string("socket: ") + std::strerror(errno);
        return false;
    }
    int r = ::connect(fd, reinterpret_cast<sockaddr*>(&to), len);
    // A refusal is a reply too, so it times the round trip as well as an accepted connection does.
    if (r == 0 || errno == ECONNREFUSED) {
        // Answered at once (a local address).
        ms_ = (now() - sentAt_) * 1000.0;
        ::close(fd);
        status_ = Status::Answered;
        return true;
    }
    // EINPROGRESS is the normal case for a non-blocking connect: the handshake goes on and poll()
    // sees its end.
    if (errno != EINPROGRESS) {
        error_ = std::string("connect: ") + std::strerror(errno);
        ::close(fd);
        return false;
    }
    fd_ = fd;
    status_ = Status::Waiting;
    return true;
}

PingProbe::Status SystemPingProbe::poll() {
    if (status_ != Status::Waiting || fd_ < 0) return status_;
    // An echo reply makes the socket readable; a finished connect, successful or not, makes it
    // writable.
    pollfd p{fd_, static_cast<short>(method_ == Method::Icmp ? POLLIN : POLLOUT), 0};
    if (::poll(&p, 1, 0) <= 0) return status_;
    const double at = now();
    if (method_ == Method::Icmp) {
        icmphdr reply{};
        unsigned char buffer[256];
        // Reads datagrams until the awaited reply turns up; an empty queue leaves the probe
        // Waiting for a later poll.
        for (;;) {
            ssize_t n = ::recv(fd_, buffer, sizeof buffer, 0);
            if (n < 0) {
                if (errno == EAGAIN || errno == EWOULDBLOCK) return status_;
                error_ = std::string("recv: ") + std::strerror(errno);
                close();
                return status_ = Status::Failed;
            }
            if (static_cast<size_t>(n) < sizeof reply) continue;
            std::memcpy(&reply, buffer, sizeof reply);
            // Replies to anything but the latest echo are passed over. sequence_ is 16 bits, as in
            // the header, so the comparison still holds when it wraps from 65535 to 0.
            if (reply.type == ICMP_ECHOREPLY && ntohs(reply.un.echo.sequence) == sequence_) break;
        }
    } else {
        int err = 0;
        // SO_ERROR holds how the connect ended: 0 when accepted, else an errno value.
        socklen_t len = sizeof err;
        ::getsockopt(fd_, SOL_SOCKET, SO_ERROR, &err, &len);
        if (err != 0 && err != ECONNREFUSED) {
            error_ = std::string("connect: ") + std::strerror(err);
            close();
            return status_ = Status::Failed;
        }
    }
    ms_ = (at - sentAt_) * 1000.0;
    close();
    return status_ = Status::Answered;
}

}  // namespace bh
