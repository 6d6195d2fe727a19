#pragma once
// The JSON document type of scene and template files, and small helpers shared by the loader,
// the writer and the field codecs.
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>
#include <vector>

#include "engine/data/LoadLimits.h"
#include "engine/data/Result.h"

namespace bh {

using Json = nlohmann::json;

namespace json {

/// Why a text did not parse.
struct ParseFailure {
    /// "line L, column C: what".
    std::string message;
    /// For a value the JSON library refuses once it has read it (a number too large for a
    /// double): the keys and list indices that lead to it ("objects", "0", "components", ...)
    /// and the part of the document read until then, so that a loader can name the object and
    /// the field. Empty for syntax errors, whose place is the line and column.
    std::vector<std::string> path;
    Json partial;
};

/// Parses `text` without recursion; lists and objects nested deeper than `maxDepth` are refused
/// before any is built. An error (any the JSON library raises, as the text of the error) reads
/// as "line L, column C: what"; `failure`, when given, receives the details.
Result<Json> parse(std::string_view text, ParseFailure* failure = nullptr,
                   int maxDepth = LoadLimits::kJsonDepth);
/// A short quote of a value for error messages: `"eight"`, `12`, `an object`, `a list`.
std::string describe(const Json& j);
/// The float as the shortest decimal that reads back as the same float, stored as a double so
/// that files show 0.1 rather than 0.10000000149011612.
Json fromFloat(float f);
/// Reads a whole regular file of at most `maxBytes` bytes. The error says why, without the
/// path: "no such file", "not a regular file (a pipe)", "larger than the limit of N bytes".
Result<std::string> readFile(const std::string& path, size_t maxBytes);
/// Writes a whole file through a temporary file renamed into place.
Result<void> writeFile(const std::string& path, std::string_view text);

}  // namespace json
}  // namespace bh
