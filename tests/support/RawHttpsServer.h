#pragma once
// A minimal HTTPS/1.1 server on 127.0.0.1 for the test collector. It hands over each request's
// body exactly as received: the collector checks the signature over the compressed bytes, which
// a server that unpacks gzip bodies before its handler runs (cpp-httplib's does) cannot show.
// One request per connection; each connection on its own thread.
#include <atomic>
#include <functional>
#include <map>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "tests/support/TestCertificate.h"

struct ssl_ctx_st;

namespace gatest {

struct RawRequest {
    std::string method, path;
    std::map<std::string, std::string> headers;  ///< names in lower case
    std::string body;
};

struct RawAnswer {
    int status = 200;  ///< 0: cut the connection without an answer
    std::string body;
    double delaySeconds = 0;
};

class RawHttpsServer {
  public:
    using Handler = std::function<RawAnswer(const RawRequest&)>;
    static constexpr size_t kMaxBody = 4 * 1024 * 1024;

    explicit RawHttpsServer(Handler handler);
    ~RawHttpsServer();
    RawHttpsServer(const RawHttpsServer&) = delete;
    RawHttpsServer& operator=(const RawHttpsServer&) = delete;

    /// "https://127.0.0.1:<port>"
    std::string url() const;
    /// A PEM file with the server's certificate, for the client to trust.
    const std::string& caFile() const { return caFile_; }

  private:
    void acceptLoop();
    void serve(int fd);
    bool sleepUnlessStopped(double seconds);

    Handler handler_;
    bhtest::TestCertificate certificate_;
    std::string folder_, caFile_;
    ssl_ctx_st* ctx_ = nullptr;
    int listenFd_ = -1;
    int port_ = 0;
    std::atomic<bool> stop_{false};
    std::thread acceptThread_;
    std::mutex threadsMutex_;
    std::vector<std::thread> connections_;
};

}  // namespace gatest
