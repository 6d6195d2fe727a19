#pragma once
// The offline queue: events kept in an SQLite database in the data folder until the collector
// has taken them, so that a kill or a long time without network loses nothing.
//
// add() and setState() only change lists in memory; flush() writes them in one transaction (the
// client calls it once per frame when there is something to write, and before every send). The
// database runs in WAL mode with synchronous=NORMAL: a committed event survives the process
// being killed.
//
// Size caps count the bytes of the stored event bodies: above kTrimBytes (5 MiB) the oldest
// sessions other than the current one are dropped; above kMaxBytes (6 MiB) only "user" and
// "session_end" events are accepted.
#include <cstdint>
#include <filesystem>
#include <map>
#include <string>
#include <string_view>
#include <vector>

struct sqlite3;
struct sqlite3_stmt;

namespace ga {

class EventStore {
  public:
    static constexpr int64_t kTrimBytes = 5 * 1024 * 1024;
    static constexpr int64_t kMaxBytes = 6 * 1024 * 1024;

    struct Row {
        int64_t id = 0;
        int64_t clientTs = 0;  ///< local unix seconds when the event happened
        std::string body;      ///< the event object without client_ts
    };

    EventStore() = default;
    ~EventStore();
    EventStore(const EventStore&) = delete;
    EventStore& operator=(const EventStore&) = delete;

    /// Opens or creates the database. A file that is not a readable database of ours is kept
    /// aside ("<name>.corrupt-<time>") and a new one is made. False (with `error`) only when no
    /// database can be used at all.
    bool open(const std::filesystem::path& file, std::string& error);
    void close();
    bool isOpen() const { return db_ != nullptr; }

    /// Queues an event of `category` for `session` (the current one). False when refused by the
    /// 6 MiB cap.
    bool add(std::string_view category, std::string_view session, int64_t clientTs,
             std::string body);
    /// Writes the events added since the last flush; then trims to the caps. False when the
    /// write failed (the events stay in memory for the next try).
    bool flush();
    size_t pendingCount() const { return pending_.size(); }
    /// Events or state values wait for the next flush.
    bool hasPending() const { return !pending_.empty() || !pendingState_.empty(); }

    /// Up to `limit` of the oldest stored events, whose bodies add up to at most `maxBytes`
    /// (at least one event whenever one is stored).
    std::vector<Row> oldest(size_t limit, size_t maxBytes);
    /// Deletes the stored events with ids from `first` to `last`.
    bool remove(int64_t first, int64_t last);

    int64_t storedCount() const { return storedCount_; }
    /// Body bytes stored plus those waiting in memory.
    int64_t bytes() const { return storedBytes_ + pendingBytes_; }
    int64_t refusedCount() const { return refused_; }
    int64_t trimmedCount() const { return trimmed_; }

    /// Small persistent values of the client (user id, session number, attempt counts). A value
    /// set is read back at once and written with the next flush, in the events' transaction.
    std::string state(std::string_view key, std::string_view fallback = {});
    bool setState(std::string_view key, std::string_view value);

    void setCurrentSession(std::string session);

  private:
    struct Pending {
        std::string category, session;
        int64_t clientTs = 0;
        std::string body;
    };
    bool exec(const char* sql);
    bool step(sqlite3_stmt* statement);
    bool prepareAll();
    void finalizeAll();
    bool recount();
    bool wholePages(const std::filesystem::path& file);
    void trim();
    std::string lastError() const;

    sqlite3* db_ = nullptr;
    sqlite3_stmt* insert_ = nullptr;
    sqlite3_stmt* select_ = nullptr;
    sqlite3_stmt* delete_ = nullptr;
    sqlite3_stmt* getState_ = nullptr;
    sqlite3_stmt* setState_ = nullptr;
    sqlite3_stmt* begin_ = nullptr;
    sqlite3_stmt* commit_ = nullptr;
    std::filesystem::path file_;
    std::vector<Pending> pending_;
    std::map<std::string, std::string, std::less<>> pendingState_;
    std::string currentSession_;
    int64_t storedBytes_ = 0, pendingBytes_ = 0, storedCount_ = 0;
    bool writeFailureReported_ = false;  // a full disk is told once, and again when it ends
    bool stateFailureReported_ = false;
    // Only the current session is stored: nothing to trim until the session changes, so the
    // writes above 5 MiB do not look for older sessions again each frame.
    bool onlyCurrentSession_ = false;
    int64_t refused_ = 0, trimmed_ = 0;
};

}  // namespace ga
