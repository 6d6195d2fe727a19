#pragma once
// Names the place a JSON path points to inside a scene or template file the way the loader's
// errors do, for errors found before any object is built (a number the JSON library refuses
// while parsing).
#include <string>
#include <string_view>
#include <vector>

#include "engine/data/Json.h"

namespace bh {

class FilePlace {
  public:
    /// `object "A/B", component "Cooker", field "steps[2].time"` (as much of it as the path
    /// reaches), or `top level`. `doc` is the document as far as it was read. A scene file's
    /// objects are in its "objects" list; a template file (`templateName` given) is its root
    /// object, named from the template's root. Same-named siblings are numbered as in object
    /// paths ("Name#2").
    static std::string describe(const Json& doc, const std::vector<std::string>& path,
                                std::string_view templateName);
};

}  // namespace bh
