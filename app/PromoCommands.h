#pragma once
// Driver command of the cross-promotion: `promo` (the catalogue's state, the card and its
// current entry, the picture and video surfaces, the media cache's files and size). Also the
// demonstration of --promo-media: a card showing a local picture or video, with no network.
#include <string>

namespace bh {
class World;
}

namespace app {

class App;
class Driver;

void addPromoCommands(App& app, Driver& driver);
/// Once the promotion card is loaded: a one-entry catalogue whose media is `file` (its bytes
/// put in the media cache under a placeholder URL), cross-promotion on, and the card restarted.
void showPromoMedia(bh::World& world, const std::string& file);

}  // namespace app
