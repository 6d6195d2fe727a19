/*
 * Keeps the list of living contexts and worlds that decides which pair is current. Making a
 * context builds its parts, claims a handle table and then enters; entering records the pair it
 * displaces, and leaving removes that record and hands currency back. Worlds and contexts need not
 * leave in reverse order, since a recorded pair is checked against the list before it is restored.
 * ContextScope switches the same two pointers without touching the list.
 */
#include "engine/core/Context.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "engine/core/Handle.h"
#include "engine/core/World.h"
#include "engine/data/Assets.h"
#include "engine/data/Registry.h"
#include "engine/input/InputState.h"
#include "engine/platform/DataFolder.h"
#include "engine/platform/HapticsState.h"
#include "engine/platform/Logger.h"
#include "engine/platform/PrefStore.h"

namespace bh {

namespace {

// Which handle tables are taken by a living context. Table 0 is never handed out.
bool g_tableTaken[detail::kSlotTables] = {true};

// The living contexts and worlds, oldest first, each with the pair that was current when it came.
struct Entry {
    Context* context;
    World* world;  // null for a context's own entry
    Context* previousContext;
    World* previousWorld;
};
// Built on the first call, so a context made during static initialisation elsewhere still finds a
// constructed list.
std::vector<Entry>& entries() {
    static std::vector<Entry> list;
    return list;
}

// Compares addresses without following them, so it can be asked about a pair already destroyed.
bool isLiving(const Context* context, const World* world) {
    for (const Entry& e : entries())
        if (e.context == context && e.world == world) return true;
    return false;
}

[[noreturn]] void fail(const char* message) {
    std::fprintf(stderr, "bunhouse: %s\n", message);
    std::abort();
}

}  // namespace

struct Context::Parts {
    Assets assets;
    PrefStore prefs;
    DataFolderState dataFolder;
    InputState input;
    Logger log;
    HapticsState haptics;
};

Context::Context()
    : parts_(std::make_unique<Parts>()),
      assets_(&parts_->assets),
      prefs_(&parts_->prefs),
      dataFolder_(&parts_->dataFolder),
      input_(&parts_->input),
      log_(&parts_->log),
      haptics_(&parts_->haptics) {
    // Takes the lowest free number: with 1 and 3 taken, the new context gets 2. A non-zero
    // handleTable_ ends the loop.
    for (uint32_t i = 1; i < detail::kSlotTables && handleTable_ == 0; ++i)
        if (!g_tableTaken[i]) {
            g_tableTaken[i] = true;
            handleTable_ = i;
        }
    if (handleTable_ == 0) fail("more than 255 engine contexts alive at once");
    enter(*this, nullptr);
}

Context::~Context() {
    for (const Entry& e : entries())
        if (e.context == this && e.world) fail("an engine context destroyed before its world");
    leave(*this, nullptr);
    g_tableTaken[handleTable_] = false;
}

const Registry& Context::registry() const {
    return Registry::shared();
}

void Context::noCurrentContext() {
    fail("no engine context is current (make a bh::Context or a bh::World first)");
}

void Context::enter(Context& context, World* world) {
    // The record must come first, while current_ and currentWorld_ still hold the displaced pair.
    entries().push_back({&context, world, current_, currentWorld_});
    current_ = &context;
    currentWorld_ = world;
}

void Context::leave(Context& context, World* world) {
    auto& list = entries();
    auto it = std::find_if(list.rbegin(), list.rend(), [&](const Entry& e) {
        return e.context == &context && e.world == world;
    });
    if (it == list.rend()) return;
    const Entry gone = *it;
    // base() of a reverse iterator points one element past it, so stepping once more gives the
    // forward iterator to the same entry.
    list.erase(std::next(it).base());
    if (current_ != &context || currentWorld_ != world) return;  // something else is current
    // With contexts A, B and C made in that order and B destroyed while C is current, C's own exit
    // finds B missing and falls through to the last entry, A.
    if (gone.previousContext && isLiving(gone.previousContext, gone.previousWorld)) {
        current_ = gone.previousContext;
        currentWorld_ = gone.previousWorld;
    } else if (!list.empty()) {
        // What was current before is gone too: the most recent living one takes over, with its
        // most recent world.
        current_ = list.back().context;
        currentWorld_ = nullptr;
        for (auto e = list.rbegin(); e != list.rend() && !currentWorld_; ++e)
            if (e->context == current_) currentWorld_ = e->world;
    } else {
        current_ = nullptr;
        currentWorld_ = nullptr;
    }
}

ContextScope::ContextScope(World& world)
    : context_(Context::current_), world_(Context::currentWorld_) {
    Context::current_ = &world.context();
    Context::currentWorld_ = &world;
}

}  // namespace bh
