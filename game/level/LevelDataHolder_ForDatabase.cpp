/*
 * Keeps a level's progress in JSON files, one per Kind, and puts it back into the level's
 * stations. Reading checks a whole file first and then hands its records to the stations by their
 * position in the lists. Saving marks a kind; LateUpdate composes the marked kinds and passes
 * changed texts to a ProgressFileWriter, or writes them directly when the files live in memory.
 * Outcomes are collected afterwards, and a failure makes the next save write again. A kind has to
 * be read before it can be saved, and its list needs the same order at both times.
 */
#include "game/level/LevelDataHolder_ForDatabase.h"

#include <algorithm>
#include <charconv>
#include <climits>
#include <nlohmann/json.hpp>

#include "engine/core/World.h"
#include "engine/data/Register.h"
#include "engine/platform/Log.h"
#include "game/level/FileHandler.h"
#include "game/level/JsonHelper.h"
#include "game/level/LevelManager.h"
#include "game/level/ProgressFileWriter.h"
#include "game/production/ProductionArea_Base.h"
#include "game/progression/Player_Upgrade_Parameters.h"
#include "game/progression/ProductionArea_Upgrade_Parameters.h"
#include "game/progression/UnlockedParameters_Base.h"
#include "game/progression/WaiterAI_Upgrade_Parameters.h"
#include "game/progression/WorkerAI_Upgrade_Parameters.h"

namespace {

using J = nlohmann::json;

/// The records' text, member by member in field order, compact: what a JSON writer of plain
/// records gives, without building a document first (a save runs at every landed coin).
class RecordWriter {
  public:
    // Appends to the caller's string and keeps a reference to it, so the string has to outlive the
    // writer.
    explicit RecordWriter(std::string& out) : out_(out) {}
    // The first key after this gets no comma.
    void begin() {
        out_ += '{';
        first_ = true;
    }
    // Leaves first_ false so that a key following a nested object gets its comma: after the inner
    // object in {"a":{"b":1},"c":2} the writer is back in the outer one, which already has a
    // member.
    void end() {
        out_ += '}';
        first_ = false;
    }
    // The name is copied without escaping, so it must not hold quotes, backslashes or control
    // characters; the callers here pass plain identifiers.
    void key(const char* k) {
        if (!first_) out_ += ',';
        first_ = false;
        out_ += '"';
        out_ += k;
        out_ += "\":";
    }
    void number(const char* k, int v) {
        key(k);
        // The longest int, -2147483648, takes 11 characters, so the conversion always fits and its
        // error code needs no test.
        char buf[16];
        auto [end, ec] = std::to_chars(buf, buf + sizeof buf, v);
        (void)ec;
        out_.append(buf, end);
    }
    void boolean(const char* k, bool v) {
        key(k);
        out_ += v ? "true" : "false";
    }
    // Used for reference members that hold no path. The reader does not look at them; a record
    // finds its station by position.
    void null(const char* k) {
        key(k);
        out_ += "null";
    }
    void reference(const char* k, const bh::Component* c) {
        if (!c) return null(k);
        key(k);
        // Goes through the JSON library for the quotes and escapes, since an object's name can
        // hold characters that a bare copy would break on.
        out_ += J(bh::World::pathInScene(c->object())).dump();
    }
    // Writes the step as a nested object; stepOf asks for these same five members, so the two have
    // to change together.
    void step(const char* k, const Upgrade_Order& o) {
        key(k);
        begin();
        number("UpgradationCost", o.UpgradationCost);
        number("Max_Capacity_of_Products", o.Max_Capacity_of_Products);
        number("Current_Capacity_of_Products", o.Current_Capacity_of_Products);
        number("CurrentActive_Products", o.CurrentActive_Products);
        number("Curr_UpgradationCost", o.Curr_UpgradationCost);
        end();
    }
    /// Between two records of the Items array.
    void next() { out_ += ','; }

  private:
    std::string& out_;
    bool first_ = true;
};
using Kind = LevelDataHolder_ForDatabase::Kind;

// The value of a Kind is its position in the tables and per-kind arrays, and loops cast positions
// back to kinds. The values therefore have to run from 0 to kKinds - 1 without gaps.
int index(Kind k) {
    return static_cast<int>(k);
}

// Accepts whole numbers that fit an int and leaves `out` alone otherwise. 3000000000 is refused as
// above INT_MAX, and 12.0 is refused because the parser stores it as a floating-point number.
bool intOf(const J& rec, const char* key, int& out) {
    auto it = rec.find(key);
    if (it == rec.end() || !it->is_number_integer()) return false;
    // The library keeps non-negative numbers as unsigned. They are compared as such, because a
    // huge one read as int64_t could turn negative and pass for a valid value.
    if (it->is_number_unsigned()) {
        auto v = it->get<uint64_t>();
        if (v > static_cast<uint64_t>(INT_MAX)) return false;
        out = static_cast<int>(v);
        return true;
    }
    auto v = it->get<int64_t>();
    if (v < INT_MIN || v > INT_MAX) return false;
    out = static_cast<int>(v);
    return true;
}

// Takes true and false only; 0, 1 or a text counts as a missing member.
bool boolOf(const J& rec, const char* key, bool& out) {
    auto it = rec.find(key);
    if (it == rec.end() || !it->is_boolean()) return false;
    out = it->get<bool>();
    return true;
}

// Stops at the first bad member and may have filled the ones before it, so callers pass a record
// they throw away on failure.
bool stepOf(const J& rec, const char* key, Upgrade_Order& o) {
    auto it = rec.find(key);
    if (it == rec.end() || !it->is_object()) return false;
    return intOf(*it, "UpgradationCost", o.UpgradationCost) &&
           intOf(*it, "Max_Capacity_of_Products", o.Max_Capacity_of_Products) &&
           intOf(*it, "Current_Capacity_of_Products", o.Current_Capacity_of_Products) &&
           intOf(*it, "CurrentActive_Products", o.CurrentActive_Products) &&
           intOf(*it, "Curr_UpgradationCost", o.Curr_UpgradationCost);
}

/// Member names of the player's, a waiter's and a worker's records.
struct StackNames {
    const char* reference;
    const char* step;
};
// Any kind other than the player's and the waiter's gets the worker's names.
StackNames stackNames(Kind k) {
    switch (k) {
        case Kind::Player:
            return {"player_Upgrade_Parameters", "current_player_Upgrade_Order"};
        case Kind::Waiter:
            return {"waiterAI_Upgrade_Parameters", "current_waiterAI_Upgrade_Order"};
        default:
            return {"workerAI_Upgrade_Parameters", "current_workerAI_Upgrade_Order"};
    }
}

// The two capacity members and the level keep "Player" in their names for waiters and workers too;
// only the reference and the step are named by kind. parseStack reads the same names.
void stackJson(Kind k, const Database_Parameters_Stack_Upgrade& r, RecordWriter& w) {
    StackNames n = stackNames(k);
    w.begin();
    w.null(n.reference);
    w.step(n.step, r.current_Order);
    w.number("Max_Capacity_of_Product_in_Player", r.Max_Capacity_of_Product_in_Player);
    w.number("Curr_Capacity_of_Product_in_Player", r.Curr_Capacity_of_Product_in_Player);
    w.number("Current_Player_UpgradeLevel", r.Current_Player_UpgradeLevel);
    w.end();
}

// Takes a snapshot of a ladder. Max_Capacity_of_Product_in_Player is not set here and keeps the
// record's default; the current capacity comes from the maximum of the current step.
template <class L>
Database_Parameters_Stack_Upgrade stackRecord(L& ladder) {
    Database_Parameters_Stack_Upgrade r;
    r.current_Order = ladder.currentStep();
    r.Curr_Capacity_of_Product_in_Player = ladder.currentStep().Max_Capacity_of_Products;
    r.Current_Player_UpgradeLevel = ladder.Current_UpgradeLevel;
    return r;
}

// Writes the records and refills `records` with the same values in one pass. The list being empty
// also tells that no comma is due yet.
template <class L>
void composeStacks(Kind k, const std::vector<bh::Ref<L>>& ladders,
                   std::vector<Database_Parameters_Stack_Upgrade>& records, RecordWriter& w) {
    records.clear();
    for (const bh::Ref<L>& ref : ladders) {
        if (!records.empty()) w.next();
        // An entry whose ladder has gone still takes its place, so later records keep theirs.
        Database_Parameters_Stack_Upgrade r;
        if (L* l = ref.get()) r = stackRecord(*l);
        records.push_back(r);
        stackJson(k, r, w);
    }
}

// Each member is required except the reference, which is not looked at.
bool parseStack(Kind k, const J& rec, Database_Parameters_Stack_Upgrade& r) {
    StackNames n = stackNames(k);
    return stepOf(rec, n.step, r.current_Order) &&
           intOf(rec, "Max_Capacity_of_Product_in_Player", r.Max_Capacity_of_Product_in_Player) &&
           intOf(rec, "Curr_Capacity_of_Product_in_Player", r.Curr_Capacity_of_Product_in_Player) &&
           intOf(rec, "Current_Player_UpgradeLevel", r.Current_Player_UpgradeLevel);
}

// Returns an empty text on success, otherwise the problem, worded to follow the file name in
// read()'s warning.
template <class L>
std::string applyStacks(Kind k, const J& items, const std::vector<bh::Ref<L>>& ladders,
                        std::vector<Database_Parameters_Stack_Upgrade>& records) {
    std::vector<Database_Parameters_Stack_Upgrade> parsed(items.size());
    for (size_t i = 0; i < items.size(); ++i)
        if (!items[i].is_object() || !parseStack(k, items[i], parsed[i]))
            return "record " + std::to_string(i) + " is not a complete upgrade record";
    // Reached only when every record parsed. With three records of which the last is broken, the
    // first two are not applied either, so the ladders never hold a mix of saved and level data.
    records = parsed;
    // Stops at the shorter list: 3 records for 5 ladders restore the first 3, and the other 2 keep
    // their level data. A ladder that has gone is passed over without shifting the ones after it.
    for (size_t i = 0; i < parsed.size() && i < ladders.size(); ++i)
        if (L* l = ladders[i].get()) {
            Upgrade_Order step = parsed[i].current_Order;
            step.CurrentActive_Products = 0;  // a carried stack has no shelf
            l->restore(parsed[i].Current_Player_UpgradeLevel, step, 0);
        }
    return "";
}

// Replaces the list with what is found under the root. Its order becomes the order of the records,
// so moving stations about in the scene changes which record each one gets.
template <class T>
void gather(bh::Object& root, std::vector<bh::Ref<T>>& out) {
    std::vector<T*> found;
    root.getComponentsInChildren(found, true);
    out.assign(found.begin(), found.end());
}

}  // namespace

const char* LevelDataHolder_ForDatabase::kindName(Kind kind) {
    // In the order of the Kind values, like the table in baseName; a new kind needs an entry at
    // its own position in both.
    static const char* names[kKinds] = {"unlock", "upgrade", "player", "waiter", "worker"};
    return names[index(kind)];
}

// Gives the name set in the level data, or the built-in one when that is empty, too long or has
// other characters. Either way a usable file name comes out, so reading and saving agree on it.
std::string LevelDataHolder_ForDatabase::baseName(Kind kind) {
    struct Entry {
        // Pointer to the member, so that one table serves all kinds and the name is read from this
        // holder at the call.
        std::string LevelDataHolder_ForDatabase::*field;
        const char* field_name;
        const char* fallback;
    };
    static const Entry entries[kKinds] = {
        {&LevelDataHolder_ForDatabase::AreaStatusFile_Unlock, "AreaStatusFile_Unlock",
         "AreaStatusFile_Unlock"},
        {&LevelDataHolder_ForDatabase::AreaStatusFile_Upgrade, "AreaStatusFile_Upgrade",
         "AreaStatusFile_Upgrade"},
        {&LevelDataHolder_ForDatabase::Player_Upgrade_File, "Player_Upgrade_File",
         "Player_Upgrade_File"},
        {&LevelDataHolder_ForDatabase::Waiter_Upgrade_File, "Waiter_Upgrade_File",
         "Waiter_Upgrade_File"},
        {&LevelDataHolder_ForDatabase::Worker_Upgrade_File, "Worker_Upgrade_File",
         "Worker_Upgrade_File"},
    };
    const Entry& e = entries[index(kind)];
    const std::string& given = this->*e.field;
    if (FileHandler::isPlainBaseName(given)) return given;
    // A bad name is met again at later calls; the flag holds the error to one line per kind.
    if (!badNameReported_[index(kind)]) {
        badNameReported_[index(kind)] = true;
        bh::Log::error("level data: " + world().pathOf(object()) +
                       ": LevelDataHolder_ForDatabase." + e.field_name + " \"" + given +
                       "\" is not a plain name (letters, digits, underscores); \"" + e.fallback +
                       "\" is used");
    }
    return e.fallback;
}

// Builds the file's text for a kind and, on the way, refills that kind's database_Parameters list,
// so the list afterwards shows what the text says.
void LevelDataHolder_ForDatabase::compose(Kind kind, std::string& text) {
    // Overwrites instead of making a new string, which lets the buffer of the last save be used
    // again.
    text.assign("{\"Items\":[");
    RecordWriter w(text);
    switch (kind) {
        case Kind::Unlock:
            database_Parameters_Unlock.clear();
            for (const auto& ref : unlockedParameters_Bases_of_Level) {
                if (!database_Parameters_Unlock.empty()) w.next();
                // An area that has gone is written with the record's defaults, keeping the
                // positions of the areas after it.
                Database_Parameter_Unlock r;
                if (UnlockedParameters_Base* a = ref.get()) {
                    r.unlockedParameters_Base = a;
                    r.areaStatus = a->AreaStatus;
                    r.Area_Unlock_Cost = a->Area_Unlock_Cost;
                    r.isUnlockedOnce = a->isUnlockedOnce;
                    r.IsPrimaryUnlocked = a->IsPrimaryUnlocked;
                }
                database_Parameters_Unlock.push_back(r);
                w.begin();
                // Written as the area's path in the scene, or null when the area has gone. apply()
                // does not use it.
                w.reference("unlockedParameters_Base", r.unlockedParameters_Base.get());
                w.number("areaStatus", static_cast<int>(r.areaStatus));
                w.number("Area_Unlock_Cost", r.Area_Unlock_Cost);
                w.boolean("isUnlockedOnce", r.isUnlockedOnce);
                w.boolean("IsPrimaryUnlocked", r.IsPrimaryUnlocked);
                w.end();
            }
            break;
        case Kind::Upgrade:
            database_Parameters_Updrade.clear();
            for (const auto& ref : productionArea_Upgrades) {
                if (!database_Parameters_Updrade.empty()) w.next();
                // Max_Capacity_of_Products and UpgradeCost stay at the record's defaults. apply()
                // insists on finding them in the file but restores a ladder from the step and the
                // level alone.
                Database_Parameter_Upgrades r;
                if (ProductionArea_Upgrade_Parameters* l = ref.get()) {
                    r.current_upgrade_Orders = l->current_upgrade_Orders;
                    r.Current_UpgradeLevel = l->Current_UpgradeLevel;
                }
                database_Parameters_Updrade.push_back(r);
                w.begin();
                w.null("productionArea_Upgrade");
                w.step("current_upgrade_Orders", r.current_upgrade_Orders);
                w.number("Max_Capacity_of_Products", r.Max_Capacity_of_Products);
                w.number("UpgradeCost", r.UpgradeCost);
                w.number("Current_UpgradeLevel", r.Current_UpgradeLevel);
                w.end();
            }
            break;
        case Kind::Player:
            composeStacks(kind, player_Upgrade_Parameters, database_Parameters_Player_Upgrades, w);
            break;
        case Kind::Waiter:
            composeStacks(kind, waiterAI_Upgrade_Parameters, database_Parameters_Waiter_Upgrades,
                          w);
            break;
        case Kind::Worker:
            composeStacks(kind, workerAI_Upgrade_Parameters, database_Parameters_Worker_Upgrades,
                          w);
            break;
    }
    // An empty list gives {"Items":[]}, which reads back as a valid file with no records.
    text += "]}";
}

// Composes afresh from the stations' present state and neither marks nor writes anything, but the
// kind's database_Parameters list is refilled as with a save.
std::string LevelDataHolder_ForDatabase::fileText(Kind kind) {
    std::string text;
    compose(kind, text);
    return text;
}

// Normally notes just that the kind is due. The text is composed later from the state at that
// time, so several saves within a frame end in one write holding the last state.
void LevelDataHolder_ForDatabase::save(Kind kind) {
    // Until the kind's file has been read, a save would overwrite the saved progress with the
    // level data's state.
    if (!read_[index(kind)]) {
        bh::Log::debug(std::string("progress not saved before it was read: ") + kindName(kind));
        return;
    }
    asked_[index(kind)] = true;
    // Lets LateUpdate leave after one test in the frames where nothing was asked.
    anyAsked_ = true;
    // A holder whose LateUpdate does not run (disabled, or saves before its first frame has
    // started it) writes at once, and waits for the disk.
    if (!isActiveAndEnabled() || !hasStarted()) flushSaves();
}

// Both flags are cleared before the write they stand for, so a save asked for during it is kept
// for the next round instead of being lost.
void LevelDataHolder_ForDatabase::writeAsked() {
    if (!anyAsked_) return;
    anyAsked_ = false;
    for (int k = 0; k < kKinds; ++k)
        if (asked_[k]) {
            asked_[k] = false;
            write(static_cast<Kind>(k));
        }
}

// Composes the kind's text and passes it on if it differs from the last one. On disk the result is
// not known here; collect() learns it later.
void LevelDataHolder_ForDatabase::write(Kind kind) {
    // The files of the index this level was read as: the index moves on when the level is
    // completed, and the saves of the walk out and the packing still belong to this level.
    const int k = index(kind);
    // The name is built once and then kept, so later writes go to the same file and the messages
    // in collect() can name it.
    if (lastWrittenName_[k].empty())
        lastWrittenName_[k] = FileHandler::fileName(baseName(kind), fileIndex_);
    const std::string& name = lastWrittenName_[k];
    compose(kind, scratch_);
    // A landing that changed nothing since the charge before it was saved writes nothing.
    std::string& last = written_[k];
    if (scratch_ == last) return;
    // Remembered before the outcome is known, so an unchanged state is not handed over again while
    // the write is under way. A failure clears it, and as a composed text is never empty, the next
    // comparison is sure to differ.
    last = scratch_;
    // In memory the outcome is known at once, so the bookkeeping that collect() does for disk
    // writes is done here.
    if (!FileHandler::writesToDisk()) {
        std::string error;
        const bool ok = FileHandler::WriteFile(name, scratch_, &error);
        if (!ok) last.clear();  // the next save tries again, changed or not
        if (!ok && !writeFailing_[k])
            bh::Log::error("progress file " + name +
                           " not saved, the last saved one stands: " + error);
        // Logged only on the change from failing to working, the counterpart of the single error
        // line.
        if (ok && writeFailing_[k]) bh::Log::warning("progress file " + name + " saved again");
        writeFailing_[k] = !ok;
        // Counts writes that succeeded; texts skipped as unchanged do not count.
        if (ok) ++saves_[k];
        return;
    }
    // Made at the first write to disk, so a holder that keeps its files in memory or never saves
    // has no writer.
    if (!writer_) {
        writer_ = std::make_unique<ProgressFileWriter>(kKinds);
        folder_ = FileHandler::folder();  // the data folder stays for the run
    }
    writer_->post(k, folder_, name, scratch_);
}

// Takes over what the writer reports for each kind since it was last asked. Without a writer there
// is nothing to ask for.
void LevelDataHolder_ForDatabase::collect() {
    if (!writer_) return;
    for (int k = 0; k < kKinds; ++k) {
        ProgressFileWriter::Outcome o = writer_->take(k);
        // Without a report the failing flag has to stay as it is; going on would take silence for
        // success and log "saved again".
        if (!o.any) continue;
        // Added whether or not the report also tells of a failure, so writes that did succeed are
        // counted.
        saves_[k] += o.written;
        const std::string& name = lastWrittenName_[k];
        if (o.failed) {
            written_[k].clear();  // the next save tries again, changed or not
            // Saves come many times a second while a pad is paid: one line until it works again.
            if (!writeFailing_[k])
                bh::Log::error("progress file " + name +
                               " not saved, the last saved one stands: " + o.error);
        } else if (writeFailing_[k]) {
            bh::Log::warning("progress file " + name + " saved again");
        }
        // Set last, because the messages above compare the new outcome with the previous one.
        writeFailing_[k] = o.failed;
    }
}

// The order matters: what is due is handed over first, then the writer is drained, and only then
// are the outcomes complete enough to collect. Unlike LateUpdate, this holds the caller up until
// the disk is done.
void LevelDataHolder_ForDatabase::flushSaves() {
    writeAsked();
    if (writer_) writer_->drain();
    collect();
}

// Does not wait for the disk: the outcome of a write posted in this frame may be picked up in a
// later one.
void LevelDataHolder_ForDatabase::LateUpdate() {
    writeAsked();
    collect();
}

void LevelDataHolder_ForDatabase::OnDisable() {
    // Also the first step of the level's end: the stations under the holder are still whole.
    flushSaves();
}

// Saves that came after OnDisable go out here, before the writer is given up.
void LevelDataHolder_ForDatabase::OnDestroy() {
    flushSaves();
    writer_.reset();
}

void LevelDataHolder_ForDatabase::OnApplicationPause(bool paused) {
    // Waits for the disk, since a paused application may be ended without another call. Nothing is
    // needed on resuming.
    if (paused) flushSaves();
}

LevelDataHolder_ForDatabase::~LevelDataHolder_ForDatabase() {
    writer_.reset();  // finishes the writes handed over
}

// This and the four methods after it are the entry points for the stations, one per kind; the
// rules on when a save takes effect are in save().
void LevelDataHolder_ForDatabase::Save_UnlockPrems() {
    save(Kind::Unlock);
}
void LevelDataHolder_ForDatabase::Save_UgradePrems() {
    save(Kind::Upgrade);
}
void LevelDataHolder_ForDatabase::Save_Player_UgradePrems() {
    save(Kind::Player);
}
void LevelDataHolder_ForDatabase::Save_Waiter_UgradePrems() {
    save(Kind::Waiter);
}
void LevelDataHolder_ForDatabase::Save_Worker_UgradePrems() {
    save(Kind::Worker);
}

// Puts the records of one file into the stations, or returns what is wrong with them and leaves
// the stations untouched. Each kind is handled in two passes, first parsing everything into a
// local list, then applying it by position.
std::string LevelDataHolder_ForDatabase::apply(Kind kind, const J& items) {
    switch (kind) {
        case Kind::Unlock: {
            std::vector<Database_Parameter_Unlock> parsed(items.size());
            for (size_t i = 0; i < items.size(); ++i) {
                const J& rec = items[i];
                int status = 0;
                Database_Parameter_Unlock& r = parsed[i];
                if (!rec.is_object() || !intOf(rec, "areaStatus", status) ||
                    !intOf(rec, "Area_Unlock_Cost", r.Area_Unlock_Cost) ||
                    !boolOf(rec, "isUnlockedOnce", r.isUnlockedOnce) ||
                    !boolOf(rec, "IsPrimaryUnlocked", r.IsPrimaryUnlocked))
                    return "record " + std::to_string(i) + " is not a complete unlock record";
                // Tested before the cast below, so no Status outside 0 and 1 gets into an area.
                if (status != 0 && status != 1)
                    return "record " + std::to_string(i) + " has the unknown status " +
                           std::to_string(status);
                r.areaStatus = static_cast<Status>(status);
            }
            // From here nothing can fail, so the kept records and the areas are changed together.
            database_Parameters_Unlock = parsed;
            for (size_t i = 0; i < parsed.size() && i < unlockedParameters_Bases_of_Level.size();
                 ++i) {
                UnlockedParameters_Base* a = unlockedParameters_Bases_of_Level[i].get();
                if (!a) continue;
                const Database_Parameter_Unlock& r = parsed[i];
                // The level data's cost is the upper limit. With 100 in the level data, a saved
                // 150 becomes 100, a saved 40 stays 40 and a saved -5 becomes 0, which opens a
                // locked area below.
                int authored = std::max(0, a->Area_Unlock_Cost);
                a->isUnlockedOnce = r.isUnlockedOnce;
                a->AreaStatus = r.areaStatus;
                a->Area_Unlock_Cost = std::clamp(r.Area_Unlock_Cost, 0, authored);
                a->IsPrimaryUnlocked = r.IsPrimaryUnlocked;
                // Paid in full before the last coin landed (a quit in between): it opens now.
                if (a->AreaStatus == Status::Locked && a->Area_Unlock_Cost <= 0) {
                    // Only the status and the primary flag are raised; isUnlockedOnce keeps the
                    // saved value.
                    a->AreaStatus = Status::Unlocked;
                    a->IsPrimaryUnlocked = true;
                }
            }
            return "";
        }
        case Kind::Upgrade: {
            std::vector<Database_Parameter_Upgrades> parsed(items.size());
            for (size_t i = 0; i < items.size(); ++i) {
                const J& rec = items[i];
                Database_Parameter_Upgrades& r = parsed[i];
                if (!rec.is_object() ||
                    !stepOf(rec, "current_upgrade_Orders", r.current_upgrade_Orders) ||
                    !intOf(rec, "Max_Capacity_of_Products", r.Max_Capacity_of_Products) ||
                    !intOf(rec, "UpgradeCost", r.UpgradeCost) ||
                    !intOf(rec, "Current_UpgradeLevel", r.Current_UpgradeLevel))
                    return "record " + std::to_string(i) + " is not a complete upgrade record";
            }
            database_Parameters_Updrade = parsed;
            for (size_t i = 0; i < parsed.size() && i < productionArea_Upgrades.size(); ++i)
                if (ProductionArea_Upgrade_Parameters* l = productionArea_Upgrades[i].get()) {
                    ProductionArea_Base* area = l->productionArea.get();
                    // The number of product places in the ladder's area, passed to restore() along
                    // with the step; 0 when the ladder has no area.
                    int slots = area ? static_cast<int>(area->Product.size()) : 0;
                    l->restore(parsed[i].Current_UpgradeLevel, parsed[i].current_upgrade_Orders,
                               slots);
                }
            return "";
        }
        case Kind::Player:
            return applyStacks(kind, items, player_Upgrade_Parameters,
                               database_Parameters_Player_Upgrades);
        case Kind::Waiter:
            return applyStacks(kind, items, waiterAI_Upgrade_Parameters,
                               database_Parameters_Waiter_Upgrades);
        case Kind::Worker:
            return applyStacks(kind, items, workerAI_Upgrade_Parameters,
                               database_Parameters_Worker_Upgrades);
    }
    return "";
}

// Loads one kind and applies it. Missing, empty or "{}" files change nothing and are not reported;
// a file that cannot be used is moved aside with a warning, and the level data stays in force for
// that kind.
void LevelDataHolder_ForDatabase::read(Kind kind) {
    // The first read of any kind fixes the level index for this holder. Later reads and all writes
    // use it, so the files stay together even after the current index has moved on.
    if (!readAny_) fileIndex_ = ostra::LevelManager::currentlevel_ID;
    readAny_ = true;
    // Set before the file is looked at, so a missing or bad file still opens the way for saves.
    // Otherwise a new level could never write its first progress.
    read_[index(kind)] = true;
    std::string name = FileHandler::fileName(baseName(kind), fileIndex_);
    std::string text;
    FileHandler::ReadStatus status = FileHandler::ReadFile(name, text);
    if (status == FileHandler::ReadStatus::Missing) return;
    // Empty means the file was applied; otherwise it completes the sentence in the warning below.
    std::string problem;
    J items;
    if (status == FileHandler::ReadStatus::Unreadable)
        problem = "cannot be read";
    else if (text.empty() || text == "{}")
        return;  // as good as missing
    else if (!JsonHelper::FromJson(text, items))
        problem = "is not a JSON object with an Items array";
    else
        problem = apply(kind, items);
    if (problem.empty()) {
        if (bh::Log::level() <= bh::LogLevel::Debug)
            bh::Log::debug("restored " + std::to_string(items.size()) + " records from " + name);
        return;
    }
    // Done before any further save of this kind, which would otherwise replace the bad file and
    // leave nothing to look into.
    std::string kept = FileHandler::keepAside(name);
    bh::Log::warning("progress file " + name + " " + problem +
                     "; the level keeps its level data for it" +
                     (kept.empty() ? std::string() : ", the file is kept as " + kept));
}

// This and the four methods after it each load one kind. They have to run after the kind's list of
// stations is filled, because records without a station at their position are not applied.
void LevelDataHolder_ForDatabase::ReadData_Unlcok() {
    read(Kind::Unlock);
}
void LevelDataHolder_ForDatabase::ReadData_Upgrade() {
    read(Kind::Upgrade);
}
void LevelDataHolder_ForDatabase::ReadData_Player_Upgrade() {
    read(Kind::Player);
}
void LevelDataHolder_ForDatabase::ReadData_Waiter_Upgrade() {
    read(Kind::Waiter);
}
void LevelDataHolder_ForDatabase::ReadData_Worker_Upgrade() {
    read(Kind::Worker);
}

// Fills the kind's list from the objects under this holder and drops the records kept for the old
// list, whose positions may no longer fit. The four methods after it do the same for the other
// kinds.
void LevelDataHolder_ForDatabase::GatherLevelUnlockData_Unlock() {
    database_Parameters_Unlock.clear();
    gather(object(), unlockedParameters_Bases_of_Level);
}
void LevelDataHolder_ForDatabase::GatherLevelUnlockData_Upgrade() {
    database_Parameters_Updrade.clear();
    gather(object(), productionArea_Upgrades);
}
void LevelDataHolder_ForDatabase::GatherLevelUnlockData_Player_Upgrade() {
    database_Parameters_Player_Upgrades.clear();
    gather(object(), player_Upgrade_Parameters);
}
void LevelDataHolder_ForDatabase::GatherLevelUnlockData_Waiter_Upgrade() {
    database_Parameters_Waiter_Upgrades.clear();
    gather(object(), waiterAI_Upgrade_Parameters);
}
void LevelDataHolder_ForDatabase::GatherLevelUnlockData_Worker_Upgrade() {
    database_Parameters_Worker_Upgrades.clear();
    gather(object(), workerAI_Upgrade_Parameters);
}

// Both the file names and the station lists are fields, so a level can bring its own lists or have
// them filled by the gathering methods. baseName() names the file fields by these same strings in
// its error.
BH_REGISTER_COMPONENT(LevelDataHolder_ForDatabase) {
    using H = LevelDataHolder_ForDatabase;
    type.field("Waiter_Upgrade_File", &H::Waiter_Upgrade_File);
    type.field("Worker_Upgrade_File", &H::Worker_Upgrade_File);
    type.field("AreaStatusFile_Unlock", &H::AreaStatusFile_Unlock);
    type.field("AreaStatusFile_Upgrade", &H::AreaStatusFile_Upgrade);
    type.field("Player_Upgrade_File", &H::Player_Upgrade_File);
    type.field("unlockedParameters_Bases_of_Level", &H::unlockedParameters_Bases_of_Level);
    type.field("productionArea_Upgrades", &H::productionArea_Upgrades);
    type.field("player_Upgrade_Parameters", &H::player_Upgrade_Parameters);
    type.field("waiterAI_Upgrade_Parameters", &H::waiterAI_Upgrade_Parameters);
    type.field("workerAI_Upgrade_Parameters", &H::workerAI_Upgrade_Parameters);
}
