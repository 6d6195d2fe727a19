#pragma once
// The bot's view of the loaded level: its stations, tables, pads and the player, found once
// when the level scene opens, with the reads every station kind of the bot makes.
#include <string>
#include <vector>

#include "engine/core/Handle.h"
#include "engine/core/Math.h"
#include "game/core/Enums.h"

namespace bh {
class Collider;
class Object;
class World;
}  // namespace bh
class DropArea_Boxes;
class GameplayCurrency;
class GarbageSystem;
class Level_Base;
class PayPad_Base;
class ProductionArea_Boxes;
class ProductReciever_Base;
class Table_Base;
class Construction_RequiredMaterial;
class BuildingManager;

namespace app {

class BotLevel {
  public:
    /// Finds the level's parts; false when no level is in play (between levels).
    bool scan(bh::World& world);
    /// Whether the level scanned is still the loaded one.
    bool current() const;

    Level_Base* root() const { return root_.get(); }
    bh::Object* player() const { return player_.get(); }
    ProductReciever_Base* stack() const { return stack_.get(); }
    GameplayCurrency* wallet() const;
    ProductionArea_Boxes* pile() const { return pile_.get(); }
    GarbageSystem* bin() const { return bin_.get(); }
    const std::vector<bh::Ref<DropArea_Boxes>>& drops() const { return drops_; }
    const std::vector<bh::Ref<Table_Base>>& tables() const { return tables_; }
    const std::vector<bh::Ref<PayPad_Base>>& pads() const { return pads_; }
    /// The construction sites' material zones.
    const std::vector<bh::Ref<Construction_RequiredMaterial>>& zones() const { return zones_; }
    /// The construction site's house (null where the level has none).
    BuildingManager* house() const;
    int number() const { return number_; }  ///< 1 to 5
    const std::string& sceneName() const { return scene_; }

    /// Carried items of `kind` (landed or still flying in).
    int carried(RawMaterial kind) const;
    /// Free places in the player's stack.
    int room() const;
    /// Items of `kind` the queued tables' open lines still want, and the bricks the open
    /// material zones of a construction site still take.
    int wanted(RawMaterial kind) const;
    /// Bricks of `kind` the construction site's zones still take, the zones not open yet
    /// included: 0 once the house stands or where the level has no site.
    int houseNeeds(RawMaterial kind) const;
    /// Whether a zone of the site takes `kind` at all (a brick cooker's product).
    bool siteTakes(RawMaterial kind) const;
    /// The floor the bot plans its walks on: a box round the origin that holds every
    /// station found, a few metres of margin round each (centre and half sizes in metres).
    void floorBox(bh::Vec3& centre, float& halfX, float& halfZ) const;
    /// Metres across the floor from the player to `o`.
    float distanceTo(const bh::Object& o) const;

    /// The trigger a character stands in to use `o`: on the object or the nearest below it.
    static bh::Collider* triggerOf(bh::Object& o);

  private:
    bh::Ref<Level_Base> root_;
    bh::Ref<bh::Object> player_;
    bh::Ref<ProductReciever_Base> stack_;
    bh::Ref<ProductionArea_Boxes> pile_;
    bh::Ref<GarbageSystem> bin_;
    std::vector<bh::Ref<DropArea_Boxes>> drops_;
    std::vector<bh::Ref<Table_Base>> tables_;
    std::vector<bh::Ref<PayPad_Base>> pads_;
    std::vector<bh::Ref<Construction_RequiredMaterial>> zones_;
    bh::Ref<BuildingManager> house_;
    int number_ = 0;
    std::string scene_;
};

}  // namespace app
