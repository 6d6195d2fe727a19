#pragma once
// A local HTTPS server for tests, on 127.0.0.1 at a free port, with a self-signed certificate
// made at run time (tests/support/TestCertificate.h). Its answers are scripted per path:
//
//   bhtest::TestHttpsServer server;                       // certificate for 127.0.0.1
//   server.answer("/config.json", bhtest::reply(200, R"({"IsTestAds":false})"));
//   server.answer("/slow", bhtest::reply(200, "late").delayed(6));
//   server.answer("/drop", bhtest::dropConnection());
//   server.answer("/away", bhtest::redirectTo("http://127.0.0.1:1/x"));
//   request.url = server.url("/config.json");
//   request.caFile = server.caFile();                     // or --ca-file
//
// A server made with another host name (TestHttpsServer(TestHttpsServer::forHost("wrong.test")))
// still listens on 127.0.0.1, so a client that checks the host name refuses it.
//
// Requests run on the server's own threads; the scripted answers and the record of requests are
// guarded, so a test may change them while a client runs. Unscripted paths answer 404. A
// `handler` replaces the scripting for servers that must look at each request (a collector).
// The destructor stops the server, cutting any scripted delay short.
#include <condition_variable>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "tests/support/TestCertificate.h"

namespace bhtest {

struct ScriptedAnswer {
    int status = 200;
    std::string body;
    std::string contentType = "application/json";
    /// Seconds to wait before answering (a slow server).
    double delaySeconds = 0;
    /// Cut the connection off without an answer.
    bool resetConnection = false;
    /// The Location of a redirect (give a 3xx status with it).
    std::string location;
    /// Send the body in chunks with no length given up front.
    bool chunked = false;
    std::vector<std::pair<std::string, std::string>> headers;

    ScriptedAnswer& delayed(double seconds) {
        delaySeconds = seconds;
        return *this;
    }
    ScriptedAnswer& inChunks() {
        chunked = true;
        return *this;
    }
    ScriptedAnswer& withHeader(std::string name, std::string value) {
        headers.emplace_back(std::move(name), std::move(value));
        return *this;
    }
};

inline ScriptedAnswer reply(int status, std::string body = {},
                            std::string contentType = "application/json") {
    ScriptedAnswer a;
    a.status = status;
    a.body = std::move(body);
    a.contentType = std::move(contentType);
    return a;
}
inline ScriptedAnswer dropConnection() {
    ScriptedAnswer a;
    a.resetConnection = true;
    return a;
}
inline ScriptedAnswer redirectTo(std::string location, int status = 302) {
    ScriptedAnswer a;
    a.status = status;
    a.location = std::move(location);
    return a;
}

struct ReceivedRequest {
    std::string method;
    std::string path;
    /// The body as cpp-httplib hands it over: a body sent with "Content-Encoding: gzip" arrives
    /// already decompressed (the header is kept, so a check can tell).
    std::string body;
    std::multimap<std::string, std::string> headers;  ///< names as the client sent them
    std::string header(const std::string& name) const;
};

class TestHttpsServer {
  public:
    struct Options {
        /// The host the certificate is made for (not where the server listens).
        std::string certificateHost = "127.0.0.1";
    };
    static Options forHost(std::string host) {
        Options o;
        o.certificateHost = std::move(host);
        return o;
    }
    using Handler = std::function<ScriptedAnswer(const ReceivedRequest&)>;

    TestHttpsServer() : TestHttpsServer(Options{}) {}
    explicit TestHttpsServer(Options options);
    ~TestHttpsServer();
    TestHttpsServer(const TestHttpsServer&) = delete;
    TestHttpsServer& operator=(const TestHttpsServer&) = delete;

    int port() const { return port_; }
    /// "https://127.0.0.1:<port>" followed by `path`.
    std::string url(const std::string& path) const;
    /// A PEM file holding the server's certificate, to be trusted by the client.
    const std::string& caFile() const { return caFile_; }
    const TestCertificate& certificate() const { return certificate_; }

    /// Every request to `path` (any method) gets `a` from now on.
    void answer(const std::string& path, ScriptedAnswer a);
    /// Requests to `path` get these in turn; the last one repeats.
    void answerInTurn(const std::string& path, std::vector<ScriptedAnswer> answers);
    /// Handles every request itself (the scripts are then not used).
    void setHandler(Handler handler);

    /// The requests received so far, in order of arrival.
    std::vector<ReceivedRequest> requests() const;
    size_t requestCount(const std::string& path) const;

  private:
    struct Impl;
    ScriptedAnswer next(const ReceivedRequest& r);
    bool sleepUnlessStopped(double seconds);

    TestCertificate certificate_;
    std::filesystem::path folder_;
    std::string caFile_;
    int port_ = 0;
    std::unique_ptr<Impl> impl_;
    std::thread thread_;

    mutable std::mutex mutex_;
    std::condition_variable stopping_;
    bool stopped_ = false;
    std::map<std::string, std::vector<ScriptedAnswer>> scripts_;
    std::map<std::string, size_t> turns_;
    Handler handler_;
    std::vector<ReceivedRequest> received_;
};

}  // namespace bhtest
