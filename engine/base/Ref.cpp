/*
 * Parks references in one shared pool that drops them later.
 */
#include "engine/base/Ref.h"

namespace fz {

Ref::~Ref() = default;

Ref* Ref::autorelease() {
  AutoreleasePool::getInstance().addObject(this);
  return this;
}

AutoreleasePool& AutoreleasePool::getInstance() {
  static AutoreleasePool pool;
  return pool;
}

void AutoreleasePool::clear() {
  std::vector<Ref*> objects;
  // A destructor run below may add objects, so the loop walks a detached list.
  objects.swap(mObjectArr);
  for (Ref* o : objects) o->release();
}

}  // namespace fz
