#pragma once
#include <iosfwd>

namespace bh {
class Context;
}

namespace app {

/// Loads every scene of the build list on its own and reports load errors and level-data
/// errors, one line each, on `out`. The scenes come from `context`'s assets folder, each loaded
/// in a world of its own on it. Returns 0 when all is clean, 1 otherwise.
int checkScenes(bh::Context& context, std::ostream& out);

}  // namespace app
