#pragma once
#include <iosfwd>
#include <string>

namespace bh {
class Context;
}

namespace app {

/// The level root's authoring steps as a tool: loads `scene`, rebuilds the gather-able copy and
/// real-object lists of its Level_Base from the objects under it, and writes the scene to
/// `outFile`, in a world on `context`. Returns the exit code.
int rebuildGatherLists(bh::Context& context, const std::string& scene, const std::string& outFile,
                       std::ostream& out);

}  // namespace app
