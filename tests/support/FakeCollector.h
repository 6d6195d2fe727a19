#pragma once
// A stand-in for the analytics collector that checks every request as the real service does:
// route and game key, gzip, the signature over the body bytes, body and batch limits, and every
// event's annotations and id. Answers can be scripted per request. Transport-free: the HTTPS
// test server hands it the requests.
#include <deque>
#include <map>
#include <mutex>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

namespace gatest {

struct CollectorRequest {
    std::string path;
    std::map<std::string, std::string> headers;  ///< names in lower case
    std::string body;                            ///< the bytes as received
};

struct CollectorAnswer {
    int status = 200;
    std::string body;
    double delaySeconds = 0;  ///< the server waits this long before answering
};

class FakeCollector {
  public:
    static constexpr size_t kBodyLimit = 1000000;
    static constexpr size_t kBatchLimit = 500;

    FakeCollector(std::string gameKey, std::string secretKey, int64_t serverTs = 1700000000)
        : gameKey_(std::move(gameKey)), secretKey_(std::move(secretKey)), serverTs_(serverTs) {}

    /// The next events request is answered with `status` (and `body`), after `delaySeconds`,
    /// whether or not it is valid; the ones after it are checked and answered as usual.
    void scriptEvents(int status, double delaySeconds = 0, std::string body = {});
    void scriptInit(int status, double delaySeconds = 0, std::string body = {});

    CollectorAnswer handle(const CollectorRequest& request);

    // What it saw (copies, safe while the server runs).
    std::vector<nlohmann::json> accepted() const;
    std::vector<size_t> acceptedBatches() const;  ///< sizes of the batches answered 200
    std::vector<std::string> refusals() const;    ///< reasons of every 4xx it chose itself
    int initCount() const;
    int eventRequestCount() const;
    /// Every header value and body it received, raw and unpacked, for searching.
    std::string everythingSeen() const;

  private:
    CollectorAnswer refuse(int status, std::string reason);
    bool takeScript(std::deque<CollectorAnswer>& q, CollectorAnswer& out);
    std::string checkInit(const nlohmann::json& body) const;
    std::string checkEvent(const nlohmann::json& e) const;

    std::string gameKey_, secretKey_;
    int64_t serverTs_;
    mutable std::mutex m_;
    std::deque<CollectorAnswer> eventScript_, initScript_;
    std::vector<nlohmann::json> accepted_;
    std::vector<size_t> batches_;
    std::vector<std::string> refusals_;
    int inits_ = 0, eventRequests_ = 0;
    std::string seen_;
};

}  // namespace gatest
