/*
 * Collects analytics events and small key/value settings in memory and moves them in batches into
 * an SQLite file. add() and setState() fill the pending lists, flush() writes both in one
 * transaction, and trim() follows when the stored bodies pass the trim size. The prepared
 * statements exist only between a successful open() and close(), so the methods that use them test
 * db_ first or are called only while it is set. storedCount_ and storedBytes_ mirror the events
 * table: flush() adds to them, while open(), trim() and remove() count afresh.
 */
#include "sdk/analytics/EventStore.h"

#include <sqlite3.h>

#include "engine/platform/DataFolder.h"
#include "engine/platform/Log.h"

namespace ga {

namespace {

// Runs at each open, hence IF NOT EXISTS. AUTOINCREMENT never reuses an id, so id order is
// insertion order, which oldest(), remove() and trim() rely on. The index serves the lookups and
// deletes by session in trim().
constexpr const char* kSchema =
    "CREATE TABLE IF NOT EXISTS events("
    " id INTEGER PRIMARY KEY AUTOINCREMENT,"
    " session TEXT NOT NULL,"
    " category TEXT NOT NULL,"
    " client_ts INTEGER NOT NULL,"
    " body TEXT NOT NULL);"
    "CREATE INDEX IF NOT EXISTS events_session ON events(session);"
    "CREATE TABLE IF NOT EXISTS state(key TEXT PRIMARY KEY, value TEXT NOT NULL);";

// These categories pass the size cap in add(). They get no such exemption in trim(), which deletes
// a session with all its events.
bool keptCategory(std::string_view category) {
    return category == "user" || category == "session_end";
}

}  // namespace

EventStore::~EventStore() {
    close();
}

// SQLite keeps only the message of the latest call on the connection, so this has to be read
// before a cleanup call replaces it.
std::string EventStore::lastError() const {
    return db_ ? sqlite3_errmsg(db_) : "no database";
}

bool EventStore::exec(const char* sql) {
    char* message = nullptr;
    if (sqlite3_exec(db_, sql, nullptr, nullptr, &message) == SQLITE_OK) return true;
    bh::Log::warning(std::string("[GA] queue: ") + (message ? message : "error"));
    sqlite3_free(message);
    return false;
}

// Only for statements that return no rows, since a row counts as failure here. The reset makes the
// statement ready for its next run.
bool EventStore::step(sqlite3_stmt* statement) {
    bool ok = sqlite3_step(statement) == SQLITE_DONE;
    sqlite3_reset(statement);
    return ok;
}

// The tables must exist already, because preparing resolves their names. The chain stops at the
// first failure and leaves the later pointers null, which finalizeAll() accepts.
bool EventStore::prepareAll() {
    auto prep = [&](const char* sql, sqlite3_stmt** out) {
        return sqlite3_prepare_v3(db_, sql, -1, SQLITE_PREPARE_PERSISTENT, out, nullptr) ==
               SQLITE_OK;
    };
    return prep("INSERT INTO events(session, category, client_ts, body) VALUES(?, ?, ?, ?)",
                &insert_) &&
           prep("SELECT id, client_ts, body FROM events ORDER BY id LIMIT ?", &select_) &&
           prep("DELETE FROM events WHERE id BETWEEN ? AND ?", &delete_) &&
           prep("SELECT value FROM state WHERE key = ?", &getState_) && prep("BEGIN", &begin_) &&
           prep("COMMIT", &commit_) &&
           prep(
               "INSERT INTO state(key, value) VALUES(?, ?)"
               " ON CONFLICT(key) DO UPDATE SET value = excluded.value",
               &setState_);
}

// Has to run before sqlite3_close(), which refuses to close a connection that still has
// statements.
void EventStore::finalizeAll() {
    for (sqlite3_stmt** s :
         {&insert_, &select_, &delete_, &getState_, &setState_, &begin_, &commit_}) {
        sqlite3_finalize(*s);
        *s = nullptr;
    }
}

// The cast makes LENGTH count bytes instead of characters ("é" is 2, not 1), matching body.size()
// in add(). SUM over an empty table is NULL, which COALESCE turns into 0. On failure the old
// totals stay.
bool EventStore::recount() {
    sqlite3_stmt* s = nullptr;
    if (sqlite3_prepare_v2(
            db_, "SELECT COUNT(*), COALESCE(SUM(LENGTH(CAST(body AS BLOB))), 0) FROM events", -1,
            &s, nullptr) != SQLITE_OK)
        return false;
    bool ok = sqlite3_step(s) == SQLITE_ROW;
    if (ok) {
        storedCount_ = sqlite3_column_int64(s, 0);
        storedBytes_ = sqlite3_column_int64(s, 1);
    }
    sqlite3_finalize(s);
    return ok;
}

// SQLite writes its main file in whole pages and reads a page cut short as if the missing bytes
// were zeros, which the quick check does not notice: a file cut inside its last page (a copy
// that broke off, a full disk) would hand out events with their last bytes zeroed.
bool EventStore::wholePages(const std::filesystem::path& file) {
    std::error_code ec;
    const auto size = std::filesystem::file_size(file, ec);
    if (ec) return true;  // not there yet: SQLite makes it
    sqlite3_stmt* s = nullptr;
    bool ok = sqlite3_prepare_v2(db_, "PRAGMA page_size", -1, &s, nullptr) == SQLITE_OK &&
              sqlite3_step(s) == SQLITE_ROW;
    const int64_t page = ok ? sqlite3_column_int64(s, 0) : 0;
    sqlite3_finalize(s);
    // With pages of 4096 bytes, 12288 passes as three pages, while 10000 leaves 1808 over and
    // fails. An unknown page size is not held against the file.
    if (page <= 0 || size % static_cast<uint64_t>(page) == 0) return true;
    bh::Log::warning("[GA] queue database " + file.filename().string() + " is cut short (" +
                     std::to_string(size) + " bytes, not whole pages of " + std::to_string(page) +
                     ")");
    return false;
}

// Makes up to two attempts: one on the file as found, one on a fresh file after the first was
// moved aside. Go by the return value, as `error` may still hold the first attempt's message when
// the second succeeds.
bool EventStore::open(const std::filesystem::path& file, std::string& error) {
    close();
    file_ = file;
    onlyCurrentSession_ = false;
    for (int attempt = 0; attempt < 2; ++attempt) {
        int rc = sqlite3_open_v2(file.c_str(), &db_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE,
                                 nullptr);
        bool ok = rc == SQLITE_OK;
        if (ok) {
            // Waits up to 200 ms for another connection's lock before a call gives up as busy.
            sqlite3_busy_timeout(db_, 200);
            sqlite3_stmt* check = nullptr;
            ok = sqlite3_prepare_v2(db_, "PRAGMA quick_check", -1, &check, nullptr) == SQLITE_OK &&
                 sqlite3_step(check) == SQLITE_ROW &&
                 std::string_view(reinterpret_cast<const char*>(sqlite3_column_text(check, 0))) ==
                     "ok";
            sqlite3_finalize(check);
            ok = ok && wholePages(file);
        }
        // The order matters: the schema comes before the statements that name its tables, and the
        // count comes last to set the totals the size caps use.
        ok = ok && exec("PRAGMA journal_mode=WAL") && exec("PRAGMA synchronous=NORMAL") &&
             exec(kSchema) && prepareAll() && recount();
        if (ok) return true;
        // Read before the close, after which there is no connection left to ask. The close is
        // needed even when opening failed, since SQLite usually hands out a handle then too.
        error = lastError();
        finalizeAll();
        sqlite3_close(db_);
        db_ = nullptr;
        if (attempt > 0) break;
        // Not a database we can use: keep it for inspection and start an empty queue.
        std::filesystem::path kept;
        auto aside = bh::DataFolder::keepAside(file.parent_path(), file.filename().string(), &kept);
        bh::Log::warning("[GA] queue database unreadable (" + error + "), kept aside as " +
                         kept.filename().string());
        // If the file could not be moved, a second attempt would only meet it again.
        if (!aside.ok()) break;
        std::error_code ec;
        // These side files belong to the database just moved away and must not be paired with the
        // new one of the same name.
        for (const char* suffix : {"-wal", "-shm"})
            std::filesystem::remove(std::filesystem::path(file.string() + suffix), ec);
    }
    if (error.empty()) error = "cannot open " + file.string();
    return false;
}

// flush() comes first because it needs the statements and the connection. A repeated call returns
// at once.
void EventStore::close() {
    if (!db_) return;
    flush();
    finalizeAll();
    sqlite3_close(db_);
    db_ = nullptr;
}

bool EventStore::add(std::string_view category, std::string_view session, int64_t clientTs,
                     std::string body) {
    // The cap is inclusive: with 6,291,000 bytes held, a body of 456 reaches exactly 6,291,456 and
    // is taken, one of 457 is refused.
    if (!keptCategory(category) && bytes() + static_cast<int64_t>(body.size()) > kMaxBytes) {
        ++refused_;
        return false;
    }
    // Counted before the move below, which leaves `body` without a dependable size.
    pendingBytes_ += static_cast<int64_t>(body.size());
    pending_.push_back({std::string(category), std::string(session), clientTs, std::move(body)});
    return true;
}

// The pending lists are cleared only after the commit, so a failure at any earlier step leaves
// them whole for the next call. With no database or nothing pending it returns true without
// writing.
bool EventStore::flush() {
    if (!db_ || !hasPending()) return true;
    // A plain BEGIN takes no write lock yet, so a locked database tends to show at the first
    // insert instead.
    if (!step(begin_)) {
        if (!writeFailureReported_)
            bh::Log::warning("[GA] queue: write failed (" + lastError() + "), kept in memory");
        writeFailureReported_ = true;
        return false;
    }
    bool ok = true;
    for (const Pending& p : pending_) {
        // SQLITE_STATIC means SQLite does not copy the text, so pending_ must not change until the
        // row has been stepped.
        sqlite3_bind_text(insert_, 1, p.session.data(), static_cast<int>(p.session.size()),
                          SQLITE_STATIC);
        sqlite3_bind_text(insert_, 2, p.category.data(), static_cast<int>(p.category.size()),
                          SQLITE_STATIC);
        sqlite3_bind_int64(insert_, 3, p.clientTs);
        sqlite3_bind_text(insert_, 4, p.body.data(), static_cast<int>(p.body.size()),
                          SQLITE_STATIC);
        ok = sqlite3_step(insert_) == SQLITE_DONE;
        sqlite3_reset(insert_);
        if (!ok) break;
    }
    // A reset keeps the bindings, so the pointers into pending_ are dropped here, before the list
    // can be cleared.
    sqlite3_clear_bindings(insert_);
    // A state value that cannot be written (a state table not of our making) is told once and
    // does not hold back the events written with it.
    std::string stateError;
    for (auto it = pendingState_.begin(); ok && it != pendingState_.end(); ++it) {
        const auto& [key, value] = *it;
        sqlite3_bind_text(setState_, 1, key.data(), static_cast<int>(key.size()), SQLITE_STATIC);
        sqlite3_bind_text(setState_, 2, value.data(), static_cast<int>(value.size()),
                          SQLITE_STATIC);
        if (sqlite3_step(setState_) != SQLITE_DONE && stateError.empty()) stateError = lastError();
        sqlite3_reset(setState_);
    }
    sqlite3_clear_bindings(setState_);
    // After a failed insert the commit is not tried. The message is logged before the rollback can
    // replace it, and the rollback removes the rows already inserted, which the next try would
    // otherwise store twice. SQLite may have rolled back by itself, for instance on a full disk,
    // so the result of ROLLBACK is ignored.
    if (!ok || !step(commit_)) {
        if (!writeFailureReported_)
            bh::Log::warning("[GA] queue: write failed (" + lastError() + "), kept in memory");
        writeFailureReported_ = true;
        sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
        return false;
    }
    if (!stateError.empty() && !stateFailureReported_) {
        stateFailureReported_ = true;
        bh::Log::warning("[GA] queue: state not written (" + stateError + ")");
    }
    if (writeFailureReported_) bh::Log::warning("[GA] queue: writing works again");
    writeFailureReported_ = false;
    storedCount_ += static_cast<int64_t>(pending_.size());
    storedBytes_ += pendingBytes_;
    pending_.clear();
    pendingState_.clear();
    pendingBytes_ = 0;
    if (storedBytes_ > kTrimBytes && !onlyCurrentSession_) trim();
    return true;
}

// A new session makes the previous one eligible for trimming, so the search for older sessions is
// allowed again.
void EventStore::setCurrentSession(std::string session) {
    if (session != currentSession_) onlyCurrentSession_ = false;
    currentSession_ = std::move(session);
}

// Deletes whole sessions, the one with the lowest event id first, until the total fits. With A at
// 2 MiB, B at 1 and the current C at 3, the total of 6 exceeds 5; dropping A leaves 4 and B stays.
void EventStore::trim() {
    sqlite3_stmt* oldest = nullptr;
    sqlite3_stmt* drop = nullptr;
    if (sqlite3_prepare_v2(db_,
                           "SELECT session FROM events WHERE session <> ?"
                           " GROUP BY session ORDER BY MIN(id) LIMIT 1",
                           -1, &oldest, nullptr) != SQLITE_OK ||
        sqlite3_prepare_v2(db_, "DELETE FROM events WHERE session = ?", -1, &drop, nullptr) !=
            SQLITE_OK) {
        sqlite3_finalize(oldest);
        return;
    }
    while (storedBytes_ > kTrimBytes) {
        sqlite3_bind_text(oldest, 1, currentSession_.data(),
                          static_cast<int>(currentSession_.size()), SQLITE_STATIC);
        if (sqlite3_step(oldest) != SQLITE_ROW) {
            onlyCurrentSession_ = true;
            break;
        }
        // A session of NULL (a queue file not of our making) matches no row to delete.
        auto* text = reinterpret_cast<const char*>(sqlite3_column_text(oldest, 0));
        if (!text) break;
        // Copied before the reset, which invalidates the column's pointer. The reset itself is
        // needed before the statement can be bound again.
        std::string session = text;
        sqlite3_reset(oldest);
        sqlite3_bind_text(drop, 1, session.data(), static_cast<int>(session.size()), SQLITE_STATIC);
        bool dropped = sqlite3_step(drop) == SQLITE_DONE;
        int changes = sqlite3_changes(db_);
        trimmed_ += changes;
        sqlite3_reset(drop);
        // If nothing was deleted, the next round would pick the same session again without end.
        // The recount refreshes the total that the loop tests.
        if (!dropped || changes == 0 || !recount()) break;
    }
    sqlite3_finalize(oldest);
    sqlite3_finalize(drop);
}

// Sees flushed events only, not those still pending.
std::vector<EventStore::Row> EventStore::oldest(size_t limit, size_t maxBytes) {
    std::vector<Row> rows;
    if (!db_) return rows;
    sqlite3_bind_int64(select_, 1, static_cast<int64_t>(limit));
    size_t total = 0;
    while (sqlite3_step(select_) == SQLITE_ROW) {
        auto* text = reinterpret_cast<const char*>(sqlite3_column_text(select_, 2));
        size_t length = static_cast<size_t>(sqlite3_column_bytes(select_, 2));
        // Bodies of 400, 500 and 300 bytes with a limit of 1000 give two rows, as the third would
        // make 1200. The first row is exempt, or one oversized event would block the queue for
        // good.
        if (!rows.empty() && total + length > maxBytes) break;
        total += length;
        rows.push_back({sqlite3_column_int64(select_, 0), sqlite3_column_int64(select_, 1),
                        std::string(text ? text : "", length)});
    }
    // Ends the read as well; left open, it would keep the WAL from being fully checkpointed.
    sqlite3_reset(select_);
    return rows;
}

// Both ends are included. Events flushed after a batch was read have higher ids, so removing that
// batch's range leaves them alone. A range that matches nothing still succeeds.
bool EventStore::remove(int64_t first, int64_t last) {
    if (!db_) return false;
    sqlite3_bind_int64(delete_, 1, first);
    sqlite3_bind_int64(delete_, 2, last);
    bool ok = sqlite3_step(delete_) == SQLITE_DONE;
    sqlite3_reset(delete_);
    return ok && recount();
}

std::string EventStore::state(std::string_view key, std::string_view fallback) {
    std::string value(fallback);
    if (!db_) return value;
    // A pending value is newer than the stored one, so it wins.
    if (auto it = pendingState_.find(key); it != pendingState_.end()) return it->second;
    sqlite3_bind_text(getState_, 1, key.data(), static_cast<int>(key.size()), SQLITE_STATIC);
    if (sqlite3_step(getState_) == SQLITE_ROW) {
        auto* text = reinterpret_cast<const char*>(sqlite3_column_text(getState_, 0));
        value.assign(text ? text : "", static_cast<size_t>(sqlite3_column_bytes(getState_, 0)));
    }
    sqlite3_reset(getState_);
    return value;
}

// True means queued, not written. Setting a key again before the flush replaces its value, so only
// the last one reaches the table.
bool EventStore::setState(std::string_view key, std::string_view value) {
    if (!db_) return false;
    pendingState_.insert_or_assign(std::string(key), std::string(value));
    return true;
}

}  // namespace ga
