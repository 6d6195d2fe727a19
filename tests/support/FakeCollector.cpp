/*
 * Plays the analytics collector for the tests, checking requests strictly and keeping a record of
 * what it saw, accepted and refused. handle() takes a request through the route, any scripted
 * answer, the game key, the signature and the unpacking, then hands the JSON to checkInit or
 * checkEvent; the first failed check ends it through refuse(). Scripted answers wait in two
 * queues, one for init and one for events, and each request on a known route uses up at most one.
 * One mutex guards this shared state: handle() holds it throughout, and the helpers it calls rely
 * on that.
 */
#include "tests/support/FakeCollector.h"

#include <regex>

#include "sdk/analytics/EventRules.h"
#include "sdk/analytics/Gzip.h"
#include "sdk/analytics/Signature.h"

namespace gatest {

namespace {

// Group 1 is the game key and group 2 the endpoint; handle() reads both.
const std::regex kRoute(R"(^/v2/([^/]+)/(init|events)$)");
const std::regex kUuid(R"(^[0-9a-f]{8}-[0-9a-f]{4}-[0-9a-f]{4}-[0-9a-f]{4}-[0-9a-f]{12}$)");
// One to three numbers, so "linux 6.1.0" and "linux 0" pass while "linux 6.1.0-18" does not.
const std::regex kOsVersion(R"(^linux [0-9]{1,5}(\.[0-9]{1,5}){0,2}$)");
const std::regex kSdkVersion(R"(^rest api v2$)");

// Missing, non-string and empty values all fail. The length is counted in bytes, not characters.
bool shortString(const nlohmann::json& j, const char* key, size_t max) {
    return j.contains(key) && j[key].is_string() && !j[key].get<std::string>().empty() &&
           j[key].get<std::string>().size() <= max;
}

bool matches(const nlohmann::json& j, const char* key, const std::regex& re) {
    return j.contains(key) && j[key].is_string() && std::regex_match(j[key].get<std::string>(), re);
}

// The lower bound is the caller's, so 0 can be allowed. A number written as 1.0 is not an integer
// in JSON terms here and fails.
bool positiveInt(const nlohmann::json& j, const char* key, int64_t min) {
    return j.contains(key) && j[key].is_number_integer() && j[key].get<int64_t>() >= min;
}

}  // namespace

// Queues an answer for one coming events request. Status 200 with an empty body is special: the
// request is then checked as usual and only the delay is taken from the script.
void FakeCollector::scriptEvents(int status, double delaySeconds, std::string body) {
    std::lock_guard<std::mutex> g(m_);
    eventScript_.push_back({status, std::move(body), delaySeconds});
}

void FakeCollector::scriptInit(int status, double delaySeconds, std::string body) {
    std::lock_guard<std::mutex> g(m_);
    initScript_.push_back({status, std::move(body), delaySeconds});
}

// Takes the oldest scripted answer, or returns false when none waits. The caller must hold the
// mutex.
bool FakeCollector::takeScript(std::deque<CollectorAnswer>& q, CollectorAnswer& out) {
    if (q.empty()) return false;
    out = q.front();
    q.pop_front();
    // The minus sign is the mark for handle(): {200, "", 2} comes out as -200 with a delay of 2,
    // and any other answer keeps its status.
    if (out.status == 200 && out.body.empty()) out.status = -out.status;  // "answer normally"
    return true;
}

// Must not lock, since handle() already holds the mutex and std::mutex cannot be taken twice by
// one thread. The delay is 0, so a scripted delay is not applied to a refusal.
CollectorAnswer FakeCollector::refuse(int status, std::string reason) {
    refusals_.push_back(reason);
    return {status, nlohmann::json{{"errors", {reason}}}.dump(), 0};
}

// The delay is only passed back in the answer, not waited for here, so the lock is not held during
// it.
CollectorAnswer FakeCollector::handle(const CollectorRequest& request) {
    std::lock_guard<std::mutex> g(m_);
    // Recorded before the first check, so refused requests appear in everythingSeen() too.
    for (auto& [name, value] : request.headers) seen_ += name + ": " + value + "\n";
    seen_ += request.body + "\n";

    std::smatch route;
    if (!std::regex_match(request.path, route, kRoute)) return refuse(404, "no such route");
    // Counted before the script and the key are looked at: scripted and refused requests count,
    // unknown routes do not.
    const bool init = route[2] == "init";
    if (init)
        ++inits_;
    else
        ++eventRequests_;
    CollectorAnswer scripted;
    double delay = 0;
    if (takeScript(init ? initScript_ : eventScript_, scripted)) {
        // A full scripted answer skips the checks and the storing below, so even a scripted 200
        // with a body adds nothing to accepted().
        if (scripted.status > 0) return scripted;
        delay = scripted.delaySeconds;  // a slow but otherwise normal answer
    }

    if (route[1] != gameKey_) return refuse(401, "unknown game key");
    // A missing header reads as an empty string, which fails the comparisons below like a wrong
    // value.
    auto header = [&](const char* name) {
        auto it = request.headers.find(name);
        return it == request.headers.end() ? std::string() : it->second;
    };
    // The signature covers the body as sent, still packed, so it is checked before unpacking.
    if (!ga::Signature::matches(ga::Signature::sign(secretKey_, request.body),
                                header("authorization")))
        return refuse(401, "signature does not match the body");
    // The limit applies twice: to the packed body here and to the unpacked text below.
    if (request.body.size() > kBodyLimit) return refuse(413, "body above 1 MB");
    if (header("content-encoding") != "gzip") return refuse(400, "body not gzip");
    if (header("content-type") != "application/json") return refuse(400, "not application/json");
    std::string text;
    if (!ga::Gzip::decompress(request.body, text, kBodyLimit))
        return refuse(text.size() > kBodyLimit ? 413 : 400, "gzip body damaged or above 1 MB");
    seen_ += text + "\n";
    // With exceptions switched off, bad JSON comes back as a discarded value.
    nlohmann::json body = nlohmann::json::parse(text, nullptr, false);
    if (body.is_discarded()) return refuse(400, "invalid JSON");

    if (init) {
        std::string problem = checkInit(body);
        if (!problem.empty()) return refuse(400, problem);
        return {200,
                nlohmann::json{
                    {"enabled", true}, {"server_ts", serverTs_}, {"flags", nlohmann::json::array()}}
                    .dump(),
                delay};
    }
    if (!body.is_array() || body.empty()) return refuse(400, "events must be a non-empty array");
    if (body.size() > kBatchLimit) return refuse(400, "more than 500 events");
    // All events are checked before any is stored. With three events and a fault in the third, the
    // whole batch is refused and the first two are not accepted either.
    for (const nlohmann::json& e : body) {
        std::string problem = checkEvent(e);
        if (!problem.empty()) return refuse(400, problem + " in " + e.dump());
    }
    for (const nlohmann::json& e : body) accepted_.push_back(e);
    batches_.push_back(body.size());
    return {200, "", delay};
}

// Returns the name of the first field that fails, or an empty string when the body is in order;
// refuse() passes that name on.
std::string FakeCollector::checkInit(const nlohmann::json& b) const {
    if (!b.is_object()) return "init body must be an object";
    if (!shortString(b, "user_id", 64)) return "user_id";
    if (!matches(b, "sdk_version", kSdkVersion)) return "sdk_version";
    if (!matches(b, "os_version", kOsVersion)) return "os_version";
    if (!b.contains("platform") || b["platform"] != "linux") return "platform";
    if (!shortString(b, "manufacturer", 64) || !shortString(b, "device", 64)) return "device";
    if (!matches(b, "session_id", kUuid)) return "session_id";
    if (!positiveInt(b, "session_num", 1)) return "session_num";
    if (!shortString(b, "build", 32)) return "build";
    return {};
}

// Checks the fields shared by all events first, then those of the category. The result has the
// same form as in checkInit.
std::string FakeCollector::checkEvent(const nlohmann::json& e) const {
    if (!e.is_object()) return "event must be an object";
    if (!e.contains("v") || e["v"] != 2) return "v";
    if (!shortString(e, "user_id", 64)) return "user_id";
    if (!positiveInt(e, "client_ts", 1)) return "client_ts";
    if (!matches(e, "sdk_version", kSdkVersion)) return "sdk_version";
    if (!matches(e, "os_version", kOsVersion)) return "os_version";
    if (!shortString(e, "manufacturer", 64) || !shortString(e, "device", 64)) return "device";
    if (!e.contains("platform") || e["platform"] != "linux") return "platform";
    if (!matches(e, "session_id", kUuid)) return "session_id";
    if (!positiveInt(e, "session_num", 1)) return "session_num";
    static const std::vector<std::string> kConnections = {"offline", "wwan", "wifi", "lan"};
    if (!e.contains("connection_type") || !e["connection_type"].is_string() ||
        std::find(kConnections.begin(), kConnections.end(), e["connection_type"]) ==
            kConnections.end())
        return "connection_type";
    if (!shortString(e, "build", 32)) return "build";
    if (!e.contains("category") || !e["category"].is_string()) return "category";
    const std::string category = e["category"];
    // Missing or not a string becomes empty, so the id rules can judge it without a JSON
    // exception.
    auto eventId = [&] {
        return e.contains("event_id") && e["event_id"].is_string()
                   ? e["event_id"].get<std::string>()
                   : std::string();
    };
    if (category == "user") return {};
    // A session may have length 0, but the field has to be there.
    if (category == "session_end") return positiveInt(e, "length", 0) ? "" : "length";
    if (category == "design") {
        if (!ga::EventRules::isValidDesignId(eventId())) return "design event_id";
        if (e.contains("value") && !e["value"].is_number()) return "value";
        return {};
    }
    if (category == "progression") {
        std::string id = eventId();
        if (!ga::EventRules::isValidProgressionId(id)) return "progression event_id";
        // rfind from position 0 tests for a prefix. Only completed attempts must carry their
        // number, counted from 1.
        if (id.rfind("Complete:", 0) == 0 && !positiveInt(e, "attempt_num", 1))
            return "attempt_num";
        return {};
    }
    if (category == "error") {
        static const std::vector<std::string> kSeverities = {"debug", "info", "warning", "error",
                                                             "critical"};
        if (!e.contains("severity") || !e["severity"].is_string() ||
            std::find(kSeverities.begin(), kSeverities.end(), e["severity"]) == kSeverities.end())
            return "severity";
        // Unlike the fields checked by shortString, a message may be empty; the limit is 8192
        // bytes.
        if (!e.contains("message") || !e["message"].is_string() ||
            e["message"].get<std::string>().size() > 8192)
            return "message";
        return {};
    }
    return "unknown category";
}

// Returns a copy made under the lock, so a test can go through it while further requests are
// handled.
std::vector<nlohmann::json> FakeCollector::accepted() const {
    std::lock_guard<std::mutex> g(m_);
    return accepted_;
}

std::vector<size_t> FakeCollector::acceptedBatches() const {
    std::lock_guard<std::mutex> g(m_);
    return batches_;
}

std::vector<std::string> FakeCollector::refusals() const {
    std::lock_guard<std::mutex> g(m_);
    return refusals_;
}

int FakeCollector::initCount() const {
    std::lock_guard<std::mutex> g(m_);
    return inits_;
}

int FakeCollector::eventRequestCount() const {
    std::lock_guard<std::mutex> g(m_);
    return eventRequests_;
}

// Holds headers and raw bodies, plus the unpacked text of requests that got as far as unpacking,
// so plain words can be searched for.
std::string FakeCollector::everythingSeen() const {
    std::lock_guard<std::mutex> g(m_);
    return seen_;
}

}  // namespace gatest
