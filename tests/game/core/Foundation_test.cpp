/*
 * Tests the base pieces the game code stands on: material numbers, singleton lookup, the product
 * catalogue, object pools and the item punch. Each test builds a small world by hand, with no
 * scene file, and ticks it at 1/60 second where a result needs a frame to appear. The singleton
 * tests compare Instance() with the component just made, across duplicates, destroyed objects,
 * unloaded scenes and several worlds. The pool tests share a fixture with one pool for Box and
 * follow objects as they are handed out, returned and handed out again.
 */
#include <gtest/gtest.h>

#include <memory>

#include "engine/core/World.h"
#include "engine/data/Instantiate.h"
#include "engine/platform/Log.h"
#include "engine/tween/Tween.h"
#include "game/core/All_Raw_Material_Info.h"
#include "game/core/Item.h"
#include "game/core/PoolingManager.h"
#include "game/core/QL_Singleton.h"
#include "game/core/ReferenceManager.h"
#include "game/economy/CoinStackTrigger.h"
#include "game/economy/SingleCoinTrigger.h"

// The numbers are fixed because stored data holds them, so reordering the enum would change what
// that data means. None sits at 4, among the real kinds, and not at 0 or at the end. A number with
// no kind, such as 99, reads as None.
TEST(RawMaterialValues, NoneIsFourAndStoredNumbersMapBack) {
    EXPECT_EQ(static_cast<int>(RawMaterial::None), 4);
    EXPECT_EQ(rawMaterialFromInt(4), RawMaterial::None);
    EXPECT_EQ(rawMaterialFromInt(0), RawMaterial::Burger);
    EXPECT_EQ(rawMaterialFromInt(13), RawMaterial::CupCake);
    EXPECT_EQ(rawMaterialFromInt(99), RawMaterial::None);
    EXPECT_STREQ(toString(RawMaterial::Coffee_Cup), "Coffee_Cup");
}

TEST(Singletons, SecondInstanceDestroysItsOwnObject) {
    bh::World w;
    bh::Object& a = w.createObject("A");
    auto* first = a.addComponent<PoolingManager>();
    bh::Object& b = w.createObject("B");
    b.addComponent<PoolingManager>();
    // The lookups by path come after a frame, so that an object marked for destruction is really
    // gone. The first instance stays and the duplicate goes with its whole object, not just its
    // component.
    w.tick(1.0 / 60);
    EXPECT_EQ(PoolingManager::Instance(), first);
    EXPECT_EQ(w.findByPath("DontDestroyOnLoad/B"), nullptr);
    EXPECT_NE(w.findByPath("DontDestroyOnLoad/A"), nullptr);
}

TEST(Singletons, InstanceIsFoundAgainAfterItsSceneGoes) {
    bh::World w;
    bh::Scene& s1 = w.createScene("One");
    w.createObject("Root", nullptr, &s1).addComponent<PoolingManager>();
    EXPECT_NE(PoolingManager::Instance(), nullptr);
    w.unloadScene(s1, true);
    // Once its scene is unloaded, the old instance must read as null and not as a pointer to a
    // dead component. The manager of the next scene then takes its place.
    EXPECT_EQ(PoolingManager::Instance(), nullptr);
    bh::Scene& s2 = w.createScene("Two");
    auto* fresh = w.createObject("Root", nullptr, &s2).addComponent<PoolingManager>();
    EXPECT_EQ(PoolingManager::Instance(), fresh);
}

TEST(Singletons, AnInstanceBeingDestroyedNeverCounts) {
    bh::World w;
    bh::Object& old = w.createObject("Old");
    old.addComponent<PoolingManager>();
    w.destroy(old);  // goes at the end of the frame
    // The old object still exists here, as it goes at the end of the frame, yet Instance() must
    // skip it already. If it still counted, Fresh would be taken for a duplicate and destroyed,
    // leaving no manager after the tick.
    EXPECT_EQ(PoolingManager::Instance(), nullptr);
    auto* fresh = w.createObject("Fresh").addComponent<PoolingManager>();
    EXPECT_EQ(PoolingManager::Instance(), fresh);
    w.tick(1.0 / 60);
    EXPECT_EQ(PoolingManager::Instance(), fresh);
    EXPECT_NE(w.findByPath("DontDestroyOnLoad/Fresh"), nullptr);
    EXPECT_EQ(w.findByPath("DontDestroyOnLoad/Old"), nullptr);
}

// ReferenceManager follows another rule than PoolingManager above: the newest instance wins, and
// the older one keeps its object. When the newest is destroyed, Instance() is null even though A
// is still there.
TEST(Singletons, PlainInstanceIsTheLastCreatedAndDuplicatesStay) {
    bh::World w;
    w.createObject("A").addComponent<ReferenceManager>();
    bh::Object& b = w.createObject("B");
    auto* second = b.addComponent<ReferenceManager>();
    w.tick(1.0 / 60);
    EXPECT_EQ(ReferenceManager::Instance(), second);
    EXPECT_NE(w.findByPath("DontDestroyOnLoad/A"), nullptr);
    w.destroy(b);
    EXPECT_EQ(ReferenceManager::Instance(), nullptr) << "no search for the older one";
}

// Instance() answers for the current world. The inner world becomes current when it is made, and
// the outer one is current again after the block. A new world must start with no instance,
// whatever earlier worlds held.
TEST(Singletons, EachWorldHasItsOwn) {
    auto first = std::make_unique<bh::World>();
    auto* mine = first->createObject("Pools").addComponent<PoolingManager>();
    {
        bh::World second;  // the current world while it lives
        EXPECT_EQ(PoolingManager::Instance(), nullptr);
        auto* theirs = second.createObject("Pools").addComponent<PoolingManager>();
        EXPECT_EQ(PoolingManager::Instance(), theirs);
    }
    EXPECT_EQ(PoolingManager::Instance(), mine);
    first.reset();
    bh::World third;  // may reuse the first world's memory
    EXPECT_EQ(PoolingManager::Instance(), nullptr);
}

// An empty component that takes all its behaviour from QL::Singleton, to test that base class by
// itself.
class PublisherThing : public QL::Singleton<PublisherThing> {
    BH_COMPONENT(PublisherThing)
};

TEST(Singletons, PublisherSingletonMakesItsOwnInstance) {
    bh::World w;
    // The world is empty, so this call has to create both the object and the component. The second
    // call must find that same one and not make another.
    PublisherThing* made = PublisherThing::Instance();
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(made->object().name, "(Singleton) PublisherThing");
    EXPECT_EQ(PublisherThing::Instance(), made);
}

TEST(Catalogue, MissingKindReadsAbsentAndRepeatKeepsTheRest) {
    bh::World w;
    // The log is turned off because the catalogue below is wrong on purpose. The level is set back
    // at the end, since it is shared by the whole process and not tied to this world.
    bh::Log::setLevel(bh::LogLevel::Off);
    auto* cat = w.createObject("Catalogue").addComponent<All_Raw_Material_Info>();
    // Burger is listed twice with different prefabs, so the lookup shows which entry counts: the
    // first, "Item_Burger". Donut comes after the repeat, to show that reading does not stop
    // there.
    cat->allProducts = {{RawMaterial::Burger, bh::Prefab("Item_Burger"), {"burger"}},
                        {RawMaterial::Burger, bh::Prefab("Item_Donut"), {"dup"}},
                        {RawMaterial::Donut, bh::Prefab("Item_Donut"), {"donut"}}};
    w.tick(1.0 / 60);
    ASSERT_NE(cat->get_ProductInfo(RawMaterial::Burger), nullptr);
    EXPECT_EQ(cat->get_ProductInfo(RawMaterial::Burger)->materialPrefeb.templateName,
              "Item_Burger");
    // The entry after the repeat is still there.
    EXPECT_NE(cat->get_ProductInfo(RawMaterial::Donut), nullptr);
    EXPECT_EQ(cat->get_ProductInfo(RawMaterial::Sushi), nullptr);
    bh::Log::setLevel(bh::LogLevel::Error);
}

// A world with one pool for Box under a level root, and the manager on that root. No coin pool is
// set, so a test that needs one adds it.
class Pools : public ::testing::Test {
  protected:
    void SetUp() override {
        bh::Log::setLevel(bh::LogLevel::Off);
        bh::Object& root = w.createObject("Level");
        bh::Object& poolObj = w.createObject("Pool_Box", &root);
        pool = poolObj.addComponent<ProductPooling_base>();
        pool->ItemToPool = bh::Prefab("Item_Box");
        pool->PoolParent = &poolObj;
        pool->unParent = &root;
        manager = root.addComponent<PoolingManager>();
        // The pool and the manager are filled in before the first frame, so their startup code
        // finds complete data.
        manager->poolingDatas = {{RawMaterial::Box, pool}};
        w.tick(1.0 / 60);
    }
    void TearDown() override { bh::Log::setLevel(bh::LogLevel::Error); }
    bh::World w;
    ProductPooling_base* pool = nullptr;
    PoolingManager* manager = nullptr;
};

TEST_F(Pools, ReusesAndHandsOutLastReturnedFirst) {
    bh::Object* a = manager->Instantiate(RawMaterial::Box);
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(pool->createdCount(), 1);
    EXPECT_TRUE(a->activeInHierarchy());
    manager->Destroy(RawMaterial::Box, *a);
    EXPECT_FALSE(a->activeSelf());
    EXPECT_EQ(manager->Instantiate(RawMaterial::Box), a);
    EXPECT_EQ(pool->createdCount(), 1);

    // With a in use the pool is empty, so b is a new object and the count goes to 2. Returned in
    // the order a, b, they come back as b, a, and nothing more is created.
    bh::Object* b = manager->Instantiate(RawMaterial::Box);
    manager->Destroy(RawMaterial::Box, *a);
    manager->Destroy(RawMaterial::Box, *b);
    EXPECT_EQ(manager->Instantiate(RawMaterial::Box), b);
    EXPECT_EQ(manager->Instantiate(RawMaterial::Box), a);
    EXPECT_EQ(pool->createdCount(), 2);
}

TEST_F(Pools, SpawnTransformIsSetBeforeActivation) {
    bh::Object& spawn = w.createObject("Spawn");
    spawn.setPosition({3, 1, -2});
    spawn.setRotation(bh::Quat::euler({0, 90, 0}));
    bh::Object* o = manager->Instantiate(RawMaterial::Box, spawn);
    ASSERT_NE(o, nullptr);
    // Checked right after the call with no frame in between, so the object must already stand at
    // the spawn point when the caller gets it. The small tolerances allow for float rounding.
    EXPECT_NEAR(bh::distance(o->position(), spawn.position()), 0, 1e-5f);
    EXPECT_NEAR(bh::angle(o->rotation(), spawn.rotation()), 0, 1e-3f);
}

TEST_F(Pools, ReturningTwiceIsIgnoredAndTweensStopOnReturn) {
    bh::Object* a = manager->Instantiate(RawMaterial::Box);
    // The move would take one second. The 30 frames further down cover half of that, so a tween
    // that survived the return would visibly shift the object.
    bh::tween::move(*a, {10, 0, 0}, 1.0f);
    manager->Destroy(RawMaterial::Box, *a);
    manager->Destroy(RawMaterial::Box, *a);  // already free: ignored
    // A second entry for the same object would let the pool hand it to two users at once.
    EXPECT_EQ(pool->Free_Pool.size(), 1u);
    bh::Object* again = manager->Instantiate(RawMaterial::Box);
    ASSERT_EQ(again, a);
    bh::Vec3 before = again->position();
    for (int i = 0; i < 30; ++i) w.tick(1.0 / 60);
    EXPECT_EQ(again->position(), before);  // the old move does not carry on
    // Two users never get the same object.
    EXPECT_NE(manager->Instantiate(RawMaterial::Box), again);
}

TEST_F(Pools, UnknownKindReadsAbsent) {
    // The fixture lists Box alone and sets no coin pool, so both calls must return null. Callers
    // have to check for that.
    EXPECT_EQ(manager->Instantiate(RawMaterial::Lobster), nullptr);
    EXPECT_EQ(manager->InstantiateCoin(static_cast<CoinStack_Type>(7)), nullptr);
}

// Notes the frame in which it was reset, with -1 for not yet. The override does not call the base
// Reset, so the coin's own reset work is left out.
class CountingCoin : public SingleCoinTrigger {
    BH_COMPONENT(CountingCoin)
  public:
    void Reset() override { resetFrame = world().time().frameCount; }
    int64_t resetFrame = -1;
};

TEST_F(Pools, CoinStackIsReusableAfterOneCoinPerFrame) {
    bh::Object& poolObj = w.createObject("CoinPool_Small");
    auto* coins = poolObj.addComponent<ProductPooling_Coins>();
    coins->PoolParent = &poolObj;
    manager->productPooling_Coins_Small = coins;
    bh::Object& stack = w.createObject("Stack");
    auto* trigger = stack.addComponent<CoinStackTrigger>();
    trigger->oneTime = false;
    std::vector<bh::Ref<SingleCoinTrigger>> list;
    std::vector<CountingCoin*> raw;
    for (int i = 0; i < 10; ++i) {
        auto* c = w.createObject("Coin", &stack).addComponent<CountingCoin>();
        raw.push_back(c);
        list.push_back(c);
    }
    const int64_t start = w.time().frameCount;
    // The stack is hidden at once but is not free until its coins are done, one per frame: coin 0
    // in frame start, coin 9 in start + 9. It must not be handed out again before that.
    manager->Destroy_Coin(CoinStack_Type::Small, stack, list);
    EXPECT_FALSE(stack.activeSelf());
    int frames = 0;
    // The limit of 50 frames ends the loop if the stack never becomes free, and the count check
    // below then fails.
    while (!coins->isFree(stack) && frames < 50) {
        w.tick(1.0 / 60);
        ++frames;
    }
    EXPECT_EQ(frames, 10);
    for (int i = 0; i < 10; ++i) EXPECT_EQ(raw[i]->resetFrame, start + i);
    // The trigger was set to false above, as if already used. Returning the stack has to set it to
    // true again, or the stack could not serve a second time.
    EXPECT_TRUE(trigger->oneTime);
}

TEST(ItemPunch, RepeatedPunchesStartFromTheFirstFrameScale) {
    bh::World w;
    auto* refs = w.createObject("References").addComponent<ReferenceManager>();
    refs->movementSpeed = 0.25f;
    refs->normalizedCurve = bh::AnimationCurve::linear(0, 0, 1, 1);
    bh::Object& box = w.createObject("Box");
    box.localScale = {0.5f, 0.5f, 0.5f};
    auto* item = box.addComponent<Item>();
    w.tick(1.0 / 60);  // first frame: iniscale captured
    ASSERT_EQ(item->iniscale, bh::Vec3(0.5f, 0.5f, 0.5f));
    // Grows the box to 3 in 0.1 seconds, which the 10 frames (about 0.17 seconds) complete. The
    // scale is now far from iniscale, so a punch that started from the current scale would end
    // near 3 and not at 0.5.
    bh::tween::scaleTo(box, 3.0f, 0.1f);
    for (int i = 0; i < 10; ++i) w.tick(1.0 / 60);
    item->PUSHSCALE();
    w.tick(1.0 / 60);
    item->PUSHSCALE();  // a second punch mid-way starts again from iniscale
    for (int i = 0; i < 30; ++i) w.tick(1.0 / 60);
    EXPECT_NEAR(box.localScale.x, 0.5f, 1e-4f);
    EXPECT_NEAR(box.localScale.y, 0.5f, 1e-4f);
}
