#pragma once
// A server on 127.0.0.1 that answers every request with one kind of network fault, for the
// fault-matrix tests of the fetchers: a server that never answers, error statuses, a
// connection reset in the middle of the body, a body dripping in a byte at a time, a body far
// over any cap, content that is not what was asked for, bytes that are not HTTP, a peer that
// does not speak TLS, and a redirect to plain http. The certificate is the caller's choice (a
// wrong host, an expired one); trust caFile() to get past the TLS check.
//
//   bhtest::FaultServer server(bhtest::Fault::ResetMidBody);
//   request.url = server.url("/config.json");
//   request.caFile = server.caFile();
//
// Each connection has a thread of its own; the destructor cuts stalls and drips short.
#include <atomic>
#include <map>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "tests/support/TestCertificate.h"

struct ssl_ctx_st;

namespace bhtest {

enum class Fault {
    None,            ///< a valid answer (a configuration, or a collector's init answer)
    Stall,           ///< takes the request, never answers
    ServerError,     ///< 503 with a short page
    ClientError,     ///< 404 with a short page
    ResetMidBody,    ///< headers and part of the promised body, then a TCP reset
    SlowDrip,        ///< a valid answer, one byte every 0.5 seconds
    Oversized,       ///< a 200 promising and sending 64 MB
    InvalidContent,  ///< a 200 with a captive portal's HTML page
    NotHttp,         ///< TLS, then bytes that are no HTTP answer
    NotTls,          ///< plain bytes where the TLS handshake should be
    RedirectToHttp,  ///< 302 to the same path over plain http
};

const char* toString(Fault f);

class FaultServer {
  public:
    explicit FaultServer(Fault fault,
                         TestCertificate certificate = TestCertificate::make("127.0.0.1"));
    ~FaultServer();
    FaultServer(const FaultServer&) = delete;
    FaultServer& operator=(const FaultServer&) = delete;

    std::string url(const std::string& path) const;
    /// The valid answer for `path` (with Fault::None, and what a reset or a drip starts to
    /// send); other paths get a configuration document. Set before the first request.
    void setAnswer(const std::string& path, std::string body, std::string contentType);
    const std::string& caFile() const { return caFile_; }
    int port() const { return port_; }
    /// Connections accepted so far.
    int connections() const { return connections_; }
    /// Bytes of request seen so far, all connections together (headers and bodies).
    std::string received() const;

  private:
    void acceptLoop();
    void serve(int fd);
    bool pause(double seconds);

    Fault fault_;
    TestCertificate certificate_;
    std::string folder_, caFile_;
    ssl_ctx_st* ctx_ = nullptr;
    int listenFd_ = -1;
    int port_ = 0;
    std::atomic<bool> stop_{false};
    std::atomic<int> connections_{0};
    mutable std::mutex mutex_;
    std::string received_;
    struct Answer {
        std::string body, contentType;
    };
    std::map<std::string, Answer> answers_;
    std::thread acceptThread_;
    std::vector<std::thread> threads_;
};

}  // namespace bhtest
