/*
 * Carries a coin from the pick-up touch to its arrival. The touch is only passed on, to a gift
 * stack among its ancestors or else to the stack on its direct parent, and the stack does the
 * collecting. beginLaunch takes the coin out of physics, settarget turns on the homing that Update
 * performs, and Reset undoes all of it for the next use.
 */
#include "game/economy/SingleCoinTrigger.h"

#include <algorithm>
#include <string>

#include "engine/core/World.h"
#include "engine/data/Register.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/platform/Log.h"
#include "engine/platform/PlayerPrefs.h"
#include "engine/tween/Tween.h"
#include "game/core/ReferenceManager.h"
#include "game/economy/CoinStackTrigger.h"
#include "game/economy/Start_Gift_Coin_Stack.h"
#include "game/level/Level_Base.h"
#include "game/level/Tutorial_Manager.h"

void SingleCoinTrigger::Start() {
    // Captures the resting place only once, so a later Start cannot record a moved coin. Reset
    // also reads captured_, and leaves position and scale alone until there is something to
    // restore.
    if (captured_) return;
    captured_ = true;
    defualtPos = object().localPosition;
    defaultScale_ = object().localScale;
}

void SingleCoinTrigger::OnTriggerEnter(bh::Collider& other) {
    if (!other.compareTag(kPickerTag)) return;
    // The gift stack hangs under the level root, so it is the nearest ancestor that carries the
    // gift component, not the top of the hierarchy.
    if (Start_Gift_Coin_Stack* gift = object().getComponentInParent<Start_Gift_Coin_Stack>()) {
        // Hands over the touched coin itself, not the player's collider.
        gift->collectCoins(object());
        Level_Base* level = Level_Base::Instance();
        bh::PlayerPrefs::SetInt(level ? level->Start_Gift_Coin : std::string("Start_Gift_Coin"), 0);
        if (Tutorial_Manager* t = Tutorial_Manager::Instance()) t->Coin_Picked();
        return;
    }
    bh::Object* parent = object().parent();
    CoinStackTrigger* stack = parent ? parent->getComponent<CoinStackTrigger>() : nullptr;
    if (!stack) {
        bh::Log::error("level data: the coin " + world().pathOf(object()) +
                       " has no CoinStackTrigger on its parent; touching it collects nothing");
        return;
    }
    stack->collectCoins(object());
}

void SingleCoinTrigger::beginLaunch() {
    flying_ = true;
    // A kinematic body is not pulled about by gravity while the coin is moved by code, and with
    // its collider off the coin cannot be touched again.
    if (auto* body = getComponent<bh::Rigidbody>()) body->isKinematic = true;
    if (auto* c = getComponent<bh::Collider>()) c->setEnabled(false);
}

void SingleCoinTrigger::settarget(bh::Object* t) {
    bh::Log::debug("settarget");
    target = t;
    homing_ = t != nullptr;
}

void SingleCoinTrigger::Update() {
    if (!homing_) return;
    bh::Object* t = target.get();
    if (!t || t->isDestroyPendingInHierarchy()) {
        // Its target went (with its scene): the coin stays where it is.
        homing_ = false;
        // flying_ stays set here, so isFlying() holds until Reset.
        target = nullptr;
        return;
    }
    const bh::Vec3 to = t->position() - object().position();
    const float distance = to.length();
    // Tested before the move, so the division by distance below never sees less than kArrival.
    if (distance < kArrival) {
        homing_ = false;
        target = nullptr;
        flying_ = false;
        object().setActive(false);
        return;
    }
    ReferenceManager* refs = ReferenceManager::Instance();
    const float speed = refs ? refs->CoinMovemnetSpeed : 0;
    // Capped at the distance left, so the coin cannot overshoot. At speed 0.4 and a deltaTime of
    // 0.02 the step is 0.2 m; from 0.15 m away it moves 0.15 and the next Update counts it as
    // arrived.
    const float step = std::min(distance, world().time().deltaTime * speed * kHomingFactor);
    object().setPosition(object().position() + to * (step / distance));
}

void SingleCoinTrigger::Reset() {
    // Comes first, as a tween still running would go on moving the coin after its place is
    // restored.
    bh::tween::killAll(object());
    target = nullptr;
    homing_ = false;
    flying_ = false;
    object().setActive(true);
    if (captured_) {
        object().localPosition = defualtPos;
        object().localScale = defaultScale_;
    }
    object().localRotation = bh::Quat::identity();
    if (auto* body = getComponent<bh::Rigidbody>()) body->isKinematic = false;
    if (auto* c = getComponent<bh::Collider>()) c->setEnabled(true);
}

BH_REGISTER_COMPONENT(SingleCoinTrigger) {
    type.field("target", &SingleCoinTrigger::target);
    type.field("defualtPos", &SingleCoinTrigger::defualtPos);
}
