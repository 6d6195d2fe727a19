#pragma once
// The engine context: everything the engine keeps besides the scenes themselves: the handle slot
// table, the assets folder and its template cache, the preference store, the data folder, the
// input state, the log settings and sinks, and the haptics sink and counts.
//
// In the manner of Dear ImGui's context: the application creates and owns one and hands it to
// its world (World(context, seed)); a world made without one creates its own. The static
// conveniences (PlayerPrefs::GetInt, Input::GetAxis, Log::debug, Haptics::Play, DataFolder::path)
// work on the current context. A context is current from when it is made; a world makes its
// context current when it is made and again while it builds objects, loads scenes and runs
// frames, and when the current one goes, the one current before it comes back. So two worlds in
// one process share nothing, and a test that makes its own world needs no reset.
//
// The registry of component types is static data (filled by the registrars at start-up); the
// context only gives access to it. Main thread only.
#include <cstdint>
#include <memory>

namespace bh {

class Assets;
class HapticsState;
class InputState;
class Logger;
class PrefStore;
class Registry;
class World;
struct DataFolderState;

class Context {
  public:
    /// A fresh context, made current. Aborts when 255 contexts are alive at once.
    Context();
    /// Must outlive every world made on it (checked: aborts otherwise).
    ~Context();
    Context(const Context&) = delete;
    Context& operator=(const Context&) = delete;

    /// The current context; a programming error (reported, then abort) when there is none.
    static Context& current() {
        if (!current_) noCurrentContext();
        return *current_;
    }
    static Context* tryCurrent() { return current_; }

    const Registry& registry() const;
    Assets& assets() { return *assets_; }
    PrefStore& prefs() { return *prefs_; }
    DataFolderState& dataFolder() { return *dataFolder_; }
    InputState& input() { return *input_; }
    Logger& log() { return *log_; }
    HapticsState& haptics() { return *haptics_; }

    /// The number of this context's handle table (1..255; see engine/core/Handle.h).
    uint32_t handleTable() const { return handleTable_; }

  private:
    friend class World;
    friend class ContextScope;
    [[noreturn]] static void noCurrentContext();
    // The current pair; each world or context on the stack of living ones remembers which pair
    // was current when it came, and gives it back when it goes (if that pair still lives).
    static void enter(Context& context, World* world);
    static void leave(Context& context, World* world);
    static World* currentWorld() { return currentWorld_; }

    static inline Context* current_ = nullptr;
    static inline World* currentWorld_ = nullptr;

    struct Parts;  // what the pointers below point into, in one allocation
    std::unique_ptr<Parts> parts_;
    uint32_t handleTable_ = 0;
    Assets* assets_;
    PrefStore* prefs_;
    DataFolderState* dataFolder_;
    InputState* input_;
    Logger* log_;
    HapticsState* haptics_;
};

/// Makes a world and its context current until the end of the scope, then puts back what was
/// current. Two pointer stores each way.
class ContextScope {
  public:
    explicit ContextScope(World& world);
    ~ContextScope() {
        Context::current_ = context_;
        Context::currentWorld_ = world_;
    }
    ContextScope(const ContextScope&) = delete;
    ContextScope& operator=(const ContextScope&) = delete;

  private:
    Context* context_;
    World* world_;
};

}  // namespace bh
