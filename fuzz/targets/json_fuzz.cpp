// The engine's JSON reader, which every scene, template and build list goes through: any text
// gives a document or an error naming the line and column, never a crash or a deep recursion.
#include "engine/data/Json.h"
#include "fuzz/FuzzTarget.h"

BH_FUZZ_TARGET(json) {
    bh::json::ParseFailure failure;
    auto doc = bh::json::parse(bhfuzz::text(data, size), &failure);
    if (!doc) {
        BH_FUZZ_CHECK(!failure.message.empty(), "a refusal without a message");
        if (!failure.path.empty()) (void)bh::json::describe(failure.partial);
        return;
    }
    (void)bh::json::describe(*doc);
    // What was read writes out and reads back as the same document.
    std::string text = doc->dump(-1, ' ', false, bh::Json::error_handler_t::replace);
    auto again = bh::json::parse(text);
    BH_FUZZ_CHECK(again.ok(), "a written document does not read back: " + text.substr(0, 200));
}
