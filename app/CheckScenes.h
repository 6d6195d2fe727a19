#pragma once
#include <iosfwd>

namespace app {

/// Loads every scene of the build list on its own and reports load errors and level-data
/// errors, one line each, on `out`. Returns 0 when all is clean, 1 otherwise.
int checkScenes(std::ostream& out);

}  // namespace app
