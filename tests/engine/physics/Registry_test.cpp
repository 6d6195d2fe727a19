#include <gtest/gtest.h>

#include <vector>

#include "engine/core/Context.h"
#include "engine/data/Registry.h"

// The physics tests name the engine's types without bh::, within a namespace of their own (the
// tests of a layer compile in shared batches, and a directive at file scope would reach the
// neighbours).
namespace physicstest {
using namespace bh;

TEST(PhysicsRegistry, ComponentsAndTheirFieldsAreRegistered) {
    struct Case {
        const char* type;
        std::vector<const char*> fields;
    };
    const Case cases[] = {
        {"BoxCollider", {"isTrigger", "center", "size"}},
        {"SphereCollider", {"isTrigger", "center", "radius"}},
        {"CapsuleCollider", {"isTrigger", "center", "radius", "height", "direction"}},
        {"Rigidbody", {"isKinematic", "useGravity", "velocity", "mass"}},
        {"FixedJoint", {}},
        {"HingeJoint", {}},
    };
    Context context;
    const Registry& registry = context.registry();
    for (const Case& tc : cases) {
        const TypeInfo* t = registry.find(tc.type);
        ASSERT_NE(t, nullptr) << tc.type;
        EXPECT_FALSE(t->isAbstract()) << tc.type;
        EXPECT_EQ(t->fields().size(), tc.fields.size()) << tc.type;
        for (const char* f : tc.fields) EXPECT_NE(t->findField(f), nullptr) << tc.type << "." << f;
    }
    const TypeInfo* collider = registry.find("Collider");
    ASSERT_NE(collider, nullptr);
    EXPECT_TRUE(collider->isAbstract());
    EXPECT_TRUE(registry.find("BoxCollider")->isA(*collider));
}

}  // namespace physicstest
