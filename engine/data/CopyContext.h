#pragma once
// How a field copy maps references: the copy of a subtree points its internal references at the
// copies, and keeps references to anything outside the subtree as they are.
namespace bh {

class Object;
class Component;

class CopyContext {
  public:
    virtual ~CopyContext() = default;
    virtual Object* map(Object* o) { return o; }
    virtual Component* map(Component* c) { return c; }
};

}  // namespace bh
