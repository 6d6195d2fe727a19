#pragma once
// IconPainter: the project's own icons, painted procedurally from signed-distance shapes (so
// their edges are smooth at any size): the fourteen item kinds ("Icon_Burger" ... "Icon_CupCake")
// and the UI pictures (coin, cash, gear, sound and vibration on/off, close, lock, check, hand,
// arrow, star, speech bubble, play). Cartoon style: flat fills with a dark outline.
#include <string>
#include <string_view>
#include <vector>

namespace app::desktop {

class IconPainter {
  public:
    /// Every icon name, in a fixed order.
    static const std::vector<std::string>& names();
    /// Paints icon `name` into `rgba` (size x size pixels, 4 bytes each, top row first,
    /// straight alpha). False when there is no icon of that name.
    static bool paint(std::string_view name, int size, unsigned char* rgba);
};

}  // namespace app::desktop
