#pragma once
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/core/Object.h"
#include "engine/data/Prefab.h"

/// A pool of one kind of object. It only grows: a request that finds no free object makes one.
/// Free objects are handed out last returned, first out.
class ProductPooling_base : public bh::Component {
    BH_COMPONENT(ProductPooling_base)
  public:
    bh::Prefab ItemToPool;           ///< what the pool makes
    bh::Ref<bh::Object> PoolParent;  ///< parent of every free object
    bh::Ref<bh::Object> unParent;    ///< parent given to an object when it is handed out
    std::vector<bh::Ref<bh::Object>> Free_Pool;  ///< a stack: back is the top

    /// A free object, activated.
    bh::Object* GetNextItem();
    /// A free object at `InistantatedPos`'s world position and rotation, activated.
    bh::Object* GetNextItem(const bh::Object& InistantatedPos);
    /// Takes an object back. An object that is already free is not taken twice (logged).
    void AddToFreePool(bh::Object& ObjToUnpool);
    /// Pops a free object (making one when none is free), parented to unParent, still inactive.
    bh::Object* Is_InFreePool();
    void GenerateNewItem();
    /// Makes free objects until the pool has made `count`, and gives the free stack room for all
    /// of them, so that handing out and taking back up to `count` at once allocates nothing.
    void MakeAhead(int count);
    bool isFree(const bh::Object& obj) const;
    /// How many objects this pool has made.
    int createdCount() const { return created_; }

  protected:
    /// Makes one object from the template; coin pools place theirs differently.
    virtual bh::Object* makeObject();

  private:
    int created_ = 0;
};
