#pragma once
// The JSON document type of scene and template files, and small helpers shared by the loader,
// the writer and the field codecs.
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>

#include "engine/data/Result.h"

namespace bh {

using Json = nlohmann::json;

namespace json {

/// Parses `text`; a syntax error reads as "line L, column C: what".
Result<Json> parse(std::string_view text);
/// A short quote of a value for error messages: `"eight"`, `12`, `an object`, `a list`.
std::string describe(const Json& j);
/// The float as the shortest decimal that reads back as the same float, stored as a double so
/// that files show 0.1 rather than 0.10000000149011612.
Json fromFloat(float f);
/// Reads a whole file; an error names the path.
Result<std::string> readFile(const std::string& path);
/// Writes a whole file through a temporary file renamed into place.
Result<void> writeFile(const std::string& path, std::string_view text);

}  // namespace json
}  // namespace bh
