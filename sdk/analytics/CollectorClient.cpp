/*
 * Records game events into a persistent queue and sends them to the collector in signed,
 * compressed batches. Public calls build a JSON body, join it with the session's annotation
 * fragment and store it; the per-frame update writes the queue and, one request at a time, sends
 * the session's init and then the batches. The init must succeed first, because its answer
 * supplies the clock offset that each batch applies. Batch rows stay in the store until an answer
 * arrives, so an unanswered request loses nothing.
 */
#include "sdk/analytics/CollectorClient.h"

#include <chrono>
#include <cmath>
#include <nlohmann/json.hpp>

#include "engine/platform/Log.h"
#include "sdk/analytics/Gzip.h"
#include "sdk/analytics/Signature.h"

namespace ga {

namespace {

constexpr size_t kRemembered = 10;

// Returns the members without the outer braces so that they can be joined to the fragment with a
// comma. The object must have at least one member, or the joined text would start with a comma.
std::string dumpMembers(const nlohmann::json& members) {
    std::string text = members.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
    return text.substr(1, text.size() - 2);
}

// The collector's reason as one short printable line.
std::string reasonLine(const std::string& body) {
    // Each control or non-ASCII byte becomes one space, so line breaks in an answer cannot split
    // the log line; the text ends at 300 bytes.
    std::string out;
    for (char c : body) {
        if (out.size() >= 300) break;
        auto u = static_cast<unsigned char>(c);
        out += (u >= 0x20 && u < 0x7F) ? c : ' ';
    }
    return out;
}

// A unix time in seconds that the clock offset and the client_ts values may be computed with
// without overflow: from 1970 to about 2242.
bool isUnixTime(int64_t t) {
    return t >= 0 && t < (int64_t{1} << 33);
}

// A queued event as this client writes it: a JSON object with members. A row the queue file
// holds in any other form (a damaged or foreign file) could only spoil the batch it is sent in.
bool isEventBody(const std::string& body) {
    // The parser would accept white space around the object, but sendBatch cuts off the first byte
    // and relies on it being the brace, hence the check of both ends. Parsing runs without
    // exceptions: bad text yields a discarded value, which is not an object.
    if (body.size() < 3 || body.front() != '{' || body.back() != '}') return false;
    nlohmann::json j = nlohmann::json::parse(body, nullptr, false);
    return j.is_object() && !j.empty();
}

bool isHttps(std::string_view url) {
    // The length test asks for at least one character after the scheme; the comparison is
    // case-sensitive.
    return url.size() > 8 && url.substr(0, 8) == "https://";
}

}  // namespace

int64_t CollectorClient::systemUnixTime() {
    using namespace std::chrono;
    return duration_cast<seconds>(system_clock::now().time_since_epoch()).count();
}

CollectorClient::CollectorClient(CollectorTransport& transport, UnixClock clock)
    : transport_(transport), clock_(std::move(clock)) {}

// No time is passed in here, so the session ends at the last `now` the client was given.
// Destroying alive_ also makes any late answer return before it touches this object.
CollectorClient::~CollectorClient() {
    if (running_) stop(now_);
}

bool CollectorClient::start(const std::filesystem::path& storeFile, CollectorSettings settings,
                            double now, std::string& error) {
    // A running session is ended before the new settings are checked, so a refused restart leaves
    // the client stopped.
    if (running_) stop(now);
    if (!EventRules::isValidGameKey(settings.gameKey) ||
        !EventRules::isValidSecretKey(settings.secretKey)) {
        error = "the game key must be 32 and the secret key 40 letters and digits";
        return false;
    }
    while (!settings.url.empty() && settings.url.back() == '/') settings.url.pop_back();
    if (!isHttps(settings.url)) {
        error = "the collector URL must be https";
        return false;
    }
    // Written as a negated comparison so that a NaN interval is refused too.
    if (settings.batchLimit == 0 || settings.bodyLimit < 1024 || !(settings.sendInterval > 0)) {
        error = "batch limits and the send interval must be positive";
        return false;
    }
    if (!store_.open(storeFile, error)) return false;
    settings_ = std::move(settings);
    annotations_ = Annotations{};
    annotations_.detectDevice();
    annotations_.build = settings_.build;
    // The user id lives in the store, so it stays the same across runs; a new one is made only
    // when none is stored.
    annotations_.userId = store_.state("user_id");
    if (annotations_.userId.empty()) {
        annotations_.userId = Annotations::newUuid();
        store_.setState("user_id", annotations_.userId);
    }
    // These flags must be set before startSession, which records the "user" event: record ignores
    // events while the client is not running or not enabled.
    running_ = true;
    enabled_ = true;
    refused_ = false;
    nextFlushAt_ = 0;
    capWarned_ = false;
    now_ = now;
    startSession(now);
    return true;
}

void CollectorClient::stop(double now) {
    if (!running_) return;
    now_ = now;
    // The session end has to be added and flushed while the store is still open. Replacing alive_
    // below expires the weak pointers held by pending callbacks.
    endSession(now, clock_());
    store_.close();
    running_ = false;
    initialised_ = false;
    inFlight_ = false;
    alive_ = std::make_shared<int>(0);  // answers still on their way are ignored
}

// Continues the stored session count: "4" makes this session 5, and a missing or unreadable number
// makes it 1. Used by start and by a resume after a long pause.
void CollectorClient::startSession(double now) {
    int64_t num = 0;
    try {
        num = std::stoll(store_.state("session_num", "0"));
    } catch (const std::exception&) {
        num = 0;
    }
    annotations_.sessionNum = num + 1;
    store_.setState("session_num", std::to_string(annotations_.sessionNum));
    annotations_.sessionId = Annotations::newUuid();
    store_.setCurrentSession(annotations_.sessionId);
    // Built after the session number and id are set and before the first record, because each
    // event of the session copies this text.
    fragment_ = annotations_.fragment();
    sessionStart_ = now;
    pausedAt_ = -1;
    // Batches wait until this session's own init is answered; with nextInitAt_ at `now`, the next
    // update may send it at once.
    initialised_ = false;
    nextInitAt_ = now;
    record("user", "user", R"("category":"user")");
}

// Adds the event directly instead of through record, because its timestamp may lie in the past
// when a pause ended the session. The length is never negative and is rounded to whole seconds, so
// 12.6 becomes 13.
void CollectorClient::endSession(double now, int64_t clientTs) {
    const double length = std::max(0.0, now - sessionStart_);
    nlohmann::json m = {{"category", "session_end"},
                        {"length", static_cast<int64_t>(std::llround(length))}};
    std::string body = "{" + dumpMembers(m) + "," + fragment_ + "}";
    if (enabled_ && store_.add("session_end", annotations_.sessionId, clientTs, std::move(body)))
        remember("session_end");
    store_.flush();
}

void CollectorClient::remember(std::string id) {
    lastIds_.push_back(std::move(id));
    if (lastIds_.size() > kRemembered) lastIds_.pop_front();
}

// Joins members and fragment into one object, `{members,fragment}`; the 3 extra bytes reserved are
// the two braces and the comma. The event gets the local unix time here, and the server offset is
// added only on sending.
void CollectorClient::record(std::string_view category, std::string_view eventId,
                             std::string members) {
    if (!running_ || !enabled_) return;
    std::string body;
    body.reserve(members.size() + fragment_.size() + 3);
    body += '{';
    body += members;
    body += ',';
    body += fragment_;
    body += '}';
    // A refusal by the store counts as a dropped event. The warning appears once per run, since
    // only start resets capWarned_.
    if (!store_.add(category, annotations_.sessionId, clock_(), std::move(body))) {
        ++dropped_;
        if (!capWarned_) {
            capWarned_ = true;
            bh::Log::warning(
                "[GA] queue above 6 MiB: only session events are kept until it drains");
        }
        return;
    }
    remember(std::string(eventId));
}

void CollectorClient::design(std::string_view eventId, std::optional<double> value) {
    if (!running_ || !enabled_) return;
    EventRules::Outcome id = EventRules::designId(eventId);
    // JSON has no form for NaN or infinity, so such a value drops the whole event.
    if (!id.ok() || (value && !std::isfinite(*value))) {
        ++dropped_;
        bh::Log::warning(
            "[GA] design event dropped: " +
            (id.ok() ? "\"" + id.id + "\" has a value that is not a number" : id.reason));
        return;
    }
    if (id.verdict == EventRules::Verdict::Fixed) bh::Log::debug("[GA] design event " + id.reason);
    nlohmann::json m = {{"category", "design"}, {"event_id", id.id}};
    if (value) m["value"] = *value;
    record("design", id.id, dumpMembers(m));
}

// The event id is the mended one, so two spellings that mend to the same id share one attempt
// count.
void CollectorClient::progression(ProgressionStatus status, std::string_view name) {
    if (!running_ || !enabled_) return;
    EventRules::Outcome id = EventRules::progressionId(status, name);
    if (!id.ok()) {
        ++dropped_;
        bh::Log::warning("[GA] progression event dropped: " + id.reason);
        return;
    }
    if (id.verdict == EventRules::Verdict::Fixed)
        bh::Log::debug("[GA] progression event " + id.reason);
    nlohmann::json m = {{"category", "progression"}, {"event_id", id.id}};
    // Attempts of one progression are counted across runs: each Start adds one, a Complete
    // reports them (at least 1) and starts the count again.
    std::string key = "attempts:" + id.id.substr(id.id.find(':') + 1);
    int64_t attempts = 0;
    try {
        attempts = std::stoll(store_.state(key, "0"));
    } catch (const std::exception&) {
        attempts = 0;
    }
    if (status == ProgressionStatus::Start) {
        store_.setState(key, std::to_string(attempts + 1));
    } else if (status == ProgressionStatus::Complete) {
        m["attempt_num"] = std::max<int64_t>(1, attempts);
        store_.setState(key, "0");
    }
    record("progression", id.id, dumpMembers(m));
}

void CollectorClient::error(ErrorSeverity severity, std::string_view message) {
    if (!running_ || !enabled_) return;
    // An undefined severity has an empty name and is dropped below.
    std::string_view name = EventRules::severityName(severity);
    if (name.empty()) {
        ++dropped_;
        bh::Log::warning("[GA] error event dropped: severity undefined");
        return;
    }
    nlohmann::json m = {{"category", "error"},
                        {"severity", name},
                        {"message", EventRules::cutUtf8(message, EventRules::kMessageMax)}};
    record("error", "error:" + std::string(name), dumpMembers(m));
}

// A repeated pause keeps the first pause time, and a resume without a pause does nothing.
void CollectorClient::pause(bool paused, double now) {
    if (!running_) return;
    now_ = now;
    if (paused) {
        if (pausedAt_ < 0) pausedAt_ = now;
        store_.flush();
        return;
    }
    if (pausedAt_ < 0) return;
    const double away = now - pausedAt_;
    const double pausedAt = pausedAt_;
    pausedAt_ = -1;
    // A pause of exactly the time-out still continues the session. With a time-out of 20, a pause
    // at 100 and a resume at 130 give 30 seconds away: the old session ends as of 100, its
    // client_ts set back by 30, and a new one starts at 130.
    if (away <= settings_.sessionTimeout) return;
    endSession(pausedAt, clock_() - static_cast<int64_t>(std::llround(away)));
    startSession(now);
}

void CollectorClient::update(double now) {
    if (!running_) return;
    now_ = now;
    // After a failed write (a full disk) the events wait in memory and the next try comes a
    // send interval later, not every frame.
    if (store_.hasPending() && now >= nextFlushAt_ && !store_.flush())
        nextFlushAt_ = now + settings_.sendInterval;
    // The queue is written above even when sending is blocked, so a refused init does not keep
    // events in memory only.
    if (inFlight_ || !enabled_ || refused_) return;
    if (!initialised_) {
        if (now >= nextInitAt_) sendInit(now);
        return;
    }
    if (now >= nextSendAt_) sendBatch(now);
}

// Shared path of both request kinds. It marks the client busy until the answer arrives, then
// stores the status and hands the answer to `then`.
void CollectorClient::post(std::string_view route, std::string body,
                           std::function<void(const CollectorTransport::Response&)> then) {
    CollectorTransport::Request request;
    request.url = settings_.url + "/v2/" + settings_.gameKey + "/" + std::string(route);
    // Compression comes before signing because the signature covers the compressed bytes; the body
    // must not change after that.
    request.body = Gzip::compress(body);
    request.headers = {{"Content-Type", "application/json"},
                       {"Content-Encoding", "gzip"},
                       {"Authorization", Signature::sign(settings_.secretKey, request.body)}};
    request.timeoutSeconds = settings_.requestTimeout;
    inFlight_ = true;
    // The callback holds only a weak pointer, so it does not keep the token alive. Once stop or
    // the destructor has let go of the token, the callback returns before using `this`.
    std::weak_ptr<int> alive = alive_;
    transport_.post(std::move(request),
                    [this, alive, then = std::move(then)](CollectorTransport::Response r) {
                        if (alive.expired()) return;
                        inFlight_ = false;
                        lastStatus_ = r.answered ? r.status : 0;
                        then(r);
                    });
}

void CollectorClient::sendInit(double now) {
    // Set before the answer is known, so an init without an answer or with an unusable one is
    // repeated after one interval.
    nextInitAt_ = now + settings_.sendInterval;
    post("init", annotations_.initBody(),
         [this, session = annotations_.sessionId](const CollectorTransport::Response& r) {
             // A session that ended while its init was on the way (a long pause): the new one
             // sends its own.
             if (session != annotations_.sessionId) return;
             onInitAnswer(r);
         });
}

void CollectorClient::onInitAnswer(const CollectorTransport::Response& r) {
    if (!r.answered) {
        lastOutcome_ = "init: no answer (" + r.error + ")";
        bh::Log::debug("[GA] " + lastOutcome_);
        return;
    }
    if (r.status != 200) {
        // Keys or the request itself refused: nothing this run would be taken, so events wait
        // in the queue for a run whose init is accepted.
        refused_ = true;
        lastOutcome_ = "init refused: " + std::to_string(r.status);
        if (r.status == 400) lastOutcome_ += " (" + reasonLine(r.body) + ")";
        if (r.status == 401) lastOutcome_ += " (game key or signature not accepted)";
        bh::Log::warning("[GA] " + lastOutcome_ + "; events stay queued for a later run");
        return;
    }
    // Text that is not JSON gives a discarded value and takes the same path as a missing
    // server_ts. The checks run in order: the number is read only once it is known to exist and to
    // be an integer.
    nlohmann::json answer = nlohmann::json::parse(r.body, nullptr, false);
    if (!answer.is_object() || !answer.contains("server_ts") ||
        !answer["server_ts"].is_number_integer() ||
        !isUnixTime(answer["server_ts"].get<int64_t>())) {
        lastOutcome_ = "init: answer without server_ts";
        bh::Log::warning("[GA] " + lastOutcome_);
        return;  // tried again at the next interval
    }
    // Only a boolean false turns analytics off; any other value reads as the default, on.
    if (auto enabled = answer.find("enabled");
        enabled != answer.end() && enabled->is_boolean() && !enabled->get<bool>()) {
        // Stops both recording and sending until the next start sets it again.
        enabled_ = false;
        lastOutcome_ = "init: the collector turned analytics off for this game";
        bh::Log::warning("[GA] " + lastOutcome_);
        return;
    }
    // With server_ts 1700000100 and a local clock of 1700000000 the offset is 100. It is added to
    // each row when sent, including rows left from earlier runs, while the stored times stay
    // unchanged.
    offset_ = answer["server_ts"].get<int64_t>() - clock_();
    initialised_ = true;
    lastOutcome_ = "init: 200";
    // The last `now` makes the first batch due at the next update.
    nextSendAt_ = now_;
}

// Builds a JSON array from the oldest rows, inserting a corrected client_ts at the front of each
// object. `taken` counts the rows the batch covers, damaged ones included, while `count` holds
// only those really sent.
void CollectorClient::sendBatch(double now) {
    nextSendAt_ = now + settings_.sendInterval;
    std::vector<EventStore::Row> rows = store_.oldest(settings_.batchLimit, settings_.bodyLimit);
    if (rows.empty()) return;
    std::string body = "[";
    size_t count = 0, taken = 0, damaged = 0;
    for (const EventStore::Row& row : rows) {
        // Damaged rows travel inside the batch's id range, so the answer that deletes the
        // batch deletes them too; they are never sent.
        if (!isUnixTime(row.clientTs) || !isEventBody(row.body)) {
            ++damaged;
            ++taken;
            continue;
        }
        std::string ts = "{\"client_ts\":" + std::to_string(row.clientTs + offset_) + ",";
        // The row's opening brace is dropped in favour of the one in `ts`, hence the minus 1; a
        // comma is added from the second event on. For the 7-byte body {"a":1} and a 24-byte `ts`,
        // that is 30 bytes for the first event and 31 for later ones.
        size_t extra = ts.size() + row.body.size() - 1 + (count > 0 ? 1 : 0);
        // The extra 1 is the closing bracket. The first event is exempt from the limit: otherwise
        // an oversized one would block the queue's head, and `taken` could be 0 when rows[taken -
        // 1] is read.
        if (count > 0 && body.size() + extra + 1 > settings_.bodyLimit) break;
        if (count > 0) body += ',';
        body += ts;
        // Copies from the second byte on, leaving out the row's opening brace.
        body.append(row.body, 1);
        ++count;
        ++taken;
    }
    body += ']';
    const int64_t first = rows.front().id, last = rows[taken - 1].id;
    if (damaged > 0)
        bh::Log::warning("[GA] queue: " + std::to_string(damaged) +
                         " damaged event(s) dropped unsent");
    if (count == 0) {
        // Nothing sendable in this stretch of the queue: the damaged rows go at once.
        if (store_.remove(first, last)) {
            dropped_ += static_cast<int64_t>(damaged);
            nextSendAt_ = now;  // the rows after them go at the next update
        }
        return;
    }
    post("events", std::move(body),
         [this, first, last, count](const CollectorTransport::Response& r) {
             onBatchAnswer(r, first, last, count);
         });
}

// Without an answer the rows stay, and the next try comes at the time sendBatch has already set.
// With an answer they are removed whatever the status, so a refused batch is not sent again.
void CollectorClient::onBatchAnswer(const CollectorTransport::Response& r, int64_t first,
                                    int64_t last, size_t count) {
    if (!r.answered) {
        lastOutcome_ = "events: no answer (" + r.error + "), kept " + std::to_string(count);
        bh::Log::debug("[GA] " + lastOutcome_);
        return;
    }
    if (running_) store_.remove(first, last);
    if (r.status == 200 || r.status == 204) {
        sent_ += static_cast<int64_t>(count);
        lastOutcome_ = "events: " + std::to_string(r.status) + ", sent " + std::to_string(count);
        return;
    }
    dropped_ += static_cast<int64_t>(count);
    lastOutcome_ =
        "events refused: " + std::to_string(r.status) + ", dropped " + std::to_string(count);
    if (r.status == 400) lastOutcome_ += " (" + reasonLine(r.body) + ")";
    bh::Log::warning("[GA] " + lastOutcome_);
}

CollectorClient::Stats CollectorClient::stats() const {
    Stats s;
    // Adds the rows already written to those still waiting in memory.
    s.queued = store_.storedCount() + static_cast<int64_t>(store_.pendingCount());
    s.sent = sent_;
    s.dropped = dropped_ + store_.trimmedCount();
    s.lastStatus = lastStatus_;
    s.lastOutcome = lastOutcome_;
    s.initialised = initialised_;
    s.enabled = enabled_;
    s.refused = refused_;
    s.storeBytes = store_.bytes();
    s.lastEventIds = lastIds_;
    return s;
}

}  // namespace ga
