#pragma once
// Ping: the round-trip time to an address, measured without blocking. An ICMP echo through an
// unprivileged datagram ICMP socket where the system allows one (Linux: the caller's group within
// net.ipv4.ping_group_range), else the time a TCP connection to a port of the same address takes
// to be answered (accepted or refused: either way the host replied). The address is a numeric
// IPv4 or IPv6 address; nothing is resolved, so no name lookup ever leaves the machine.
//
// PingProbe is the interface the publisher's ping loop drives once a frame; SystemPingProbe is the
// real one, and tests give a scripted one.
#include <cstdint>
#include <string>

namespace bh {

class PingProbe {
  public:
    enum class Status {
        Idle,      ///< nothing sent
        Waiting,   ///< sent, no answer yet
        Answered,  ///< milliseconds() holds the round trip
        Failed,    ///< could not be sent or the network refused it at once (error() says why)
    };
    virtual ~PingProbe() = default;
    /// Sends one echo to `address`, dropping any echo still out.
    virtual void start(const std::string& address) = 0;
    /// Looks for the answer without blocking.
    virtual Status poll() = 0;
    /// Drops the echo that is out (its answer, if it comes, is ignored).
    virtual void cancel() = 0;
    /// The round trip of the last answer, in milliseconds.
    virtual double milliseconds() const = 0;
    virtual std::string error() const = 0;
};

class SystemPingProbe : public PingProbe {
  public:
    enum class Method { Icmp, TcpConnect };
    /// The TCP port tried when ICMP is not allowed (443, as a host that serves HTTPS answers on).
    explicit SystemPingProbe(uint16_t tcpPort = 443) : tcpPort_(tcpPort) {}
    ~SystemPingProbe() override;
    SystemPingProbe(const SystemPingProbe&) = delete;
    SystemPingProbe& operator=(const SystemPingProbe&) = delete;

    void start(const std::string& address) override;
    Status poll() override;
    void cancel() override;
    double milliseconds() const override { return ms_; }
    std::string error() const override { return error_; }
    /// How the last echo was sent.
    Method method() const { return method_; }
    /// Never try ICMP (tests of the TCP path).
    void setIcmpAllowed(bool allowed) { icmpAllowed_ = allowed; }

  private:
    bool startIcmp(const std::string& address);
    bool startTcp(const std::string& address);
    void close();

    uint16_t tcpPort_;
    bool icmpAllowed_ = true;
    int fd_ = -1;
    Method method_ = Method::TcpConnect;
    Status status_ = Status::Idle;
    uint16_t sequence_ = 0;
    double sentAt_ = 0;  // monotonic seconds
    double ms_ = 0;
    std::string error_;
};

}  // namespace bh
