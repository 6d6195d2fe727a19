/*
 * Steers the player by driver command. Each handler checks its arguments, passes the work to
 * PlayerDriverCommands and turns a refusal into a DriverError. joystick and teleport answer at
 * once, while walkto runs game frames itself until the player arrives or time runs out.
 */
#include "app/PlayerCommands.h"

#include <cmath>

#include "app/App.h"
#include "app/Driver.h"
#include "app/SceneCommands.h"
#include "game/player/PlayerDriverCommands.h"

namespace app {

void addPlayerCommands(App& app, Driver& driver) {
    driver.add("joystick", "joystick <x> <y>", [](const Driver::Args& a) {
        double x = Driver::number(a, 0, "x"), y = Driver::number(a, 1, "y");
        if (std::fabs(x) > 1 || std::fabs(y) > 1) throw DriverError("x and y must be in [-1, 1]");
        PlayerDriverCommands::joystick(static_cast<float>(x), static_cast<float>(y));
        return nlohmann::json{{"x", x}, {"y", y}};
    });
    driver.add("teleport", "teleport <object path>", [&app](const Driver::Args& a) {
        bh::Object& target = objectAt(app.world(), Driver::arg(a, 0, "object path"));
        std::string error;
        if (!PlayerDriverCommands::teleport(app.world(), target, error)) throw DriverError(error);
        bh::Vec3 p = PlayerDriverCommands::findPlayer(app.world())->position();
        return nlohmann::json{{"position", {p.x, p.y, p.z}}};
    });
    driver.add("walkto", "walkto <object path> [timeout seconds]", [&app](const Driver::Args& a) {
        bh::Object& target = objectAt(app.world(), Driver::arg(a, 0, "object path"));
        double timeout = a.size() > 1 ? Driver::number(a, 1, "timeout") : 30.0;
        if (timeout <= 0 || timeout > 600) throw DriverError("timeout must be in (0, 600] seconds");
        std::string error;
        auto arrived = PlayerDriverCommands::walkTo(app.world(), target, error);
        // A null result means the walk could not begin; otherwise it points to a flag polled after
        // each frame.
        if (!arrived) throw DriverError(error);
        // The timeout counts world time, so it does not depend on how fast frames run. Running out
        // is no error: the answer then says "arrived" false.
        const double start = app.world().time().time;
        while (!*arrived && app.world().time().time - start < timeout) app.frame();
        PlayerDriverCommands::endWalk(app.world());
        // Looked up afresh because many frames may have run; with no player left, the position is
        // reported as zeros.
        bh::Object* player = PlayerDriverCommands::findPlayer(app.world());
        bh::Vec3 p = player ? player->position() : bh::Vec3{};
        return nlohmann::json{{"arrived", *arrived},
                              {"seconds", app.world().time().time - start},
                              {"position", {p.x, p.y, p.z}}};
    });
}

}  // namespace app
