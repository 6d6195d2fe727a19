/*
 * Runs the end of a level from one call to OpenTheDoors, which does the immediate steps and then
 * starts a sequence for the walk out. That sequence waits, sends the player to last_Target and
 * watches until the truck packing has started or the time limit is over. Objects needed after a
 * wait are held as bh::Ref and tested again, since they may have gone in the meantime. The
 * confetti methods for coin stacks and unlocked areas stand apart from this order and can be
 * called at other times.
 */
#include "game/level/LevelComplete_Celebration.h"

#include "engine/data/Register.h"
#include "engine/nav/NavMeshAgent.h"
#include "engine/physics/HingeJoint.h"
#include "engine/platform/Log.h"
#include "engine/platform/PlayerPrefs.h"
#include "engine/render/ParticleBurst.h"
#include "engine/tween/Tween.h"
#include "game/core/ReferenceManager.h"
#include "game/dining/AICharacterControl.h"
#include "game/level/LevelManager.h"
#include "game/level/Level_Base.h"
#include "game/logistics/LevelComplete_TruckPacking.h"
#include "game/logistics/LevelStart_Truck_Unloading.h"
#include "game/player/ItemReciver_InPlayer.h"
#include "game/ui/Sound_Manager.h"
#include "game/ui/UI_Handler.h"
#include "publisher/analytics/GA_Events_Tarn.h"

void LevelComplete_Celebration::OpenTheDoors() {
    // A second call does nothing, so the event is sent once and the level index moves on once.
    if (opened_) return;
    opened_ = true;
    // Has to come before InceraseLevel below, so that the event carries the index of the level
    // just finished.
    GA_Events_Tarn::OnLevelComplete(ostra::LevelManager::currentlevel_ID);
    Break_Chain();
    if (LeftDoor)
        bh::tween::localRotate(*LeftDoor, bh::Vec3(0, -kDoorAngle, 0), kDoorSeconds,
                               bh::RotateMode::Fast);
    if (RightDoor)
        bh::tween::localRotate(*RightDoor, bh::Vec3(0, kDoorAngle, 0), kDoorSeconds,
                               bh::RotateMode::Fast);
    ShowConfetiParticles();
    Sound_Manager::Play(Sound_Manager::Effect::LevelComplete);
    // From here on currentlevel_ID may name the next level; code that still works for this one
    // needs an index it took earlier.
    if (ostra::LevelManager* loader = ostra::LevelManager::Instance()) loader->InceraseLevel();
    Level_Base* level = Level_Base::Instance();
    // Without a level object the flag goes under the literal key "Start_Gift_Coin".
    bh::PlayerPrefs::SetInt(level ? level->Start_Gift_Coin : std::string("Start_Gift_Coin"), 1);
    startSequence(movePlayerAfterCompletion());
}

// Removes the joints at once and the lock itself kLockSeconds later, so the loosened lock stays in
// view for 1.5 s.
void LevelComplete_Celebration::Break_Chain() {
    bh::Object* lock = Lock.get();
    if (!lock) return;
    std::vector<bh::HingeJoint*> hinges;
    lock->getComponentsInChildren(hinges, true);
    // The search also covers the lock's children; the comparison leaves hinges that sit on those
    // alone.
    for (bh::HingeJoint* h : hinges)
        if (&h->object() == lock) world().destroy(*h);
    startSequence(DestroyObj(bh::Ref<bh::Object>(lock)));
}

// Takes a Ref because the object may be destroyed by something else during the wait; it is then
// empty and nothing happens.
bh::Sequence LevelComplete_Celebration::DestroyObj(bh::Ref<bh::Object> obj) {
    co_await bh::waitSeconds(kLockSeconds);
    if (obj) world().destroy(*obj);
}

void LevelComplete_Celebration::ShowConfetiParticles() {
    for (auto& c : confeti)
        if (c) c->Play();
}

// Moves the one shared effect 3 units above the object and plays it there, so a second call soon
// after takes the effect away from the first place.
void LevelComplete_Celebration::placeAbove(bh::ParticleBurst* effect, bh::Object& obj) {
    if (!effect) return;
    effect->object().setPosition(obj.position() + bh::Vec3(0, 3, 0));
    effect->Play();
}

void LevelComplete_Celebration::ShowConfetiRain_WithCoinStack(bh::Object& obj) {
    placeAbove(ConfetiRain.get(), obj);
}

// The sound plays even when no explosion effect is set.
void LevelComplete_Celebration::ShowConfeti_On_Unlock(bh::Object& obj) {
    placeAbove(ConfetiExplosion_Unlock.get(), obj);
    Sound_Manager::Play(Sound_Manager::Effect::Unlock);
}

// The gameplay panel goes before the wait, the player sets off after it. When the player or the
// exit point is missing there is no walk to wait for, and the truck is told to load directly.
bh::Sequence LevelComplete_Celebration::movePlayerAfterCompletion() {
    if (UI_Handler* ui = UI_Handler::Instance())
        if (UI_Panel_GamePlay* g = ui->GamePlay.get()) g->Deactivate();
    co_await bh::waitSeconds(kWalkDelay);
    // Looked up after the wait, so these are the objects that exist when the walk begins.
    ReferenceManager* refs = ReferenceManager::Instance();
    bh::Ref<ItemReciver_InPlayer> player =
        refs ? dynamic_cast<ItemReciver_InPlayer*>(refs->item_Reciever.get()) : nullptr;
    bh::Ref<bh::Object> target = last_Target;
    if (!player || !target) {
        bh::Log::error("level data: " + world().pathOf(object()) +
                       ": the player's stack (ReferenceManager.item_Reciever) or "
                       "LevelComplete_Celebration.last_Target is not set; packing at once");
        if (LevelStart_Truck_Unloading* truck = LevelStart_Truck_Unloading::Instance())
            truck->Call_Load();
        co_return;
    }
    player->set_LastTarget_OnLevelComplete(*target);
    // A walk that cannot end (the exit cut off, the player pushed off the mesh) must not leave
    // the level hanging: after the limit the player is placed at the exit and arrives there.
    const double until = world().time().time + kWalkLimit;
    // The instance is fetched at every test, because the packing object may appear only while the
    // player is walking.
    auto packing = [] {
        LevelComplete_TruckPacking* p = LevelComplete_TruckPacking::Instance();
        return p && p->started();
    };
    while (!packing() && world().time().time < until) co_await bh::nextFrame();
    // The loop ends for either of two reasons, so packing is tested again: if it has started, the
    // player arrived by himself. A player or exit point lost during the walk ends the sequence
    // too.
    if (packing() || !player || !target) co_return;
    walkTimedOut_ = true;
    bh::Object& who = player->object();
    bh::Log::warning("the player did not reach " + world().pathOf(*target) + " in " +
                     std::to_string(static_cast<int>(kWalkLimit)) + " s; placed there");
    // The walk is over: nothing steers him back from where he is placed.
    if (auto* control = who.getComponent<AICharacterControl>()) control->setEnabled(false);
    if (auto* agent = who.getComponent<bh::NavMeshAgent>()) agent->setEnabled(false);
    who.setPosition(target->position());
    // Reports the arrival by hand, as the walk that would have led to it has been cut off.
    player->PlayerReached_At_Last_Target(who);
}

bh::Sequence LevelComplete_Celebration::Deactivate() {
    co_await bh::waitSeconds(kLockSeconds);
}

BH_REGISTER_COMPONENT(LevelComplete_Celebration) {
    using C = LevelComplete_Celebration;
    type.field("LeftDoor", &C::LeftDoor);
    type.field("RightDoor", &C::RightDoor);
    type.field("Lock", &C::Lock);
    type.field("ConfetiRain", &C::ConfetiRain);
    type.field("ConfetiExplosion_Unlock", &C::ConfetiExplosion_Unlock);
    type.field("confeti", &C::confeti);
    type.field("last_Target", &C::last_Target);
}
