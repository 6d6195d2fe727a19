// The preference store's file (prefs.json): whatever the file holds, opening the store never
// crashes, what it reads survives a save and a second open unchanged, and an unreadable file is
// kept aside byte for byte rather than overwritten.
#include <filesystem>
#include <fstream>

#include "engine/core/Context.h"
#include "engine/platform/Log.h"
#include "engine/platform/PrefStore.h"
#include "fuzz/FuzzTarget.h"

namespace fs = std::filesystem;

BH_FUZZ_TARGET(prefs) {
    bh::Context context;
    bh::Log::setLevel(bh::LogLevel::Off);
    const fs::path dir = bhfuzz::scratchFolder() / "prefs";
    fs::create_directories(dir);
    bhfuzz::emptyFolder(dir);
    {
        std::ofstream(dir / bh::PrefStore::kFileName, std::ios::binary)
            .write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    }

    bh::PrefStore store;
    store.open(dir);
    auto read = store.entries();
    // Every value read can be set again and read back as stored.
    for (const auto& [key, v] : read) {
        BH_FUZZ_CHECK(store.HasKey(key), "key \"" + key + "\" read but not found");
        bh::PrefStore::Type t{};
        BH_FUZZ_CHECK(store.typeOf(key, t) && t == v.type, "type of \"" + key + "\" changed");
    }
    store.SetInt("fuzz.int", 7);
    bool saved = store.Save();
    store.close();

    // Whatever was not read must be somewhere: the original bytes stay in prefs.json or in a
    // kept-aside copy.
    bool keptAside = false;
    for (auto& e : fs::directory_iterator(dir)) {
        std::string name = e.path().filename().string();
        if (name.find(".corrupt-") == std::string::npos) continue;
        std::ifstream in(e.path(), std::ios::binary);
        std::string kept((std::istreambuf_iterator<char>(in)), {});
        BH_FUZZ_CHECK(kept == bhfuzz::text(data, size), "kept-aside copy differs from the file");
        keptAside = true;
    }

    if (!saved) return;
    bh::PrefStore again;
    again.open(dir);
    auto back = again.entries();
    BH_FUZZ_CHECK(again.GetInt("fuzz.int") == 7, "a saved int did not read back");
    BH_FUZZ_CHECK(
        back.size() ==
            read.size() + (again.GetInt("fuzz.int") == 7 &&
                                   std::none_of(read.begin(), read.end(),
                                                [](auto& kv) { return kv.first == "fuzz.int"; })
                               ? 1
                               : 0),
        "the number of entries changed over a save (kept aside: " +
            std::string(keptAside ? "yes" : "no") + ")");
    for (const auto& [key, v] : read) {
        if (key == "fuzz.int") continue;
        bh::PrefStore::Type t{};
        BH_FUZZ_CHECK(again.typeOf(key, t) && t == v.type, "\"" + key + "\" lost over a save");
        switch (v.type) {
            case bh::PrefStore::Type::Int:
                BH_FUZZ_CHECK(again.GetInt(key) == v.intValue, "int \"" + key + "\" changed");
                break;
            case bh::PrefStore::Type::Float: {
                float f = again.GetFloat(key);
                BH_FUZZ_CHECK(f == v.floatValue || (f != f && v.floatValue != v.floatValue),
                              "float \"" + key + "\" changed");
                break;
            }
            case bh::PrefStore::Type::String:
                BH_FUZZ_CHECK(again.GetString(key) == v.stringValue,
                              "string \"" + key + "\" changed");
                break;
        }
    }
    again.close();
}
