#pragma once
// ConsoleView: the in-game log console drawn with Dear ImGui while it is open (unlocked with the
// corner code): the log since start with level and text filters, copy to the clipboard and the
// console's command line; a scene inspector (the loaded scenes' objects, their components and
// registered fields, editable where the field takes the value); a metrics pane; the publisher's
// switches in its header.
#include <cstdint>
#include <string>

namespace bh {
class World;
}

namespace app::desktop {

class ConsoleView {
  public:
    struct Metrics {
        float frameMs = 0;       ///< the whole frame, milliseconds
        float simulationMs = 0;  ///< the world's tick within it
        int drawCalls = 0;       ///< of the last rendered frame
    };
    /// Draws the console when one is open; call inside the ImGui frame.
    void draw(bh::World& world, const Metrics& m, float scale);

  private:
    void logPane(bh::World& world);
    void inspectorPane(bh::World& world);
    void metricsPane(bh::World& world, const Metrics& m);
    void toolsPane(bh::World& world);

    bool levels_[3] = {true, true, true};
    char filter_[128] = {};
    char command_[256] = {};
    std::string answer_;
    bool follow_ = true;
    char anrInput_[24] = "100000";
    std::string shownPane_;
    uint64_t lastFrame_ = 0, lastAllocs_ = 0;
    double allocsPerFrame_ = 0;
};

}  // namespace app::desktop
