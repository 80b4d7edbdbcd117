/*
 * Implements the counting behind Ref and the pool that holds delayed releases.
 */
#include "engine/base/Ref.h"

#include <cassert>

namespace fz {

Ref::~Ref() = default;

void Ref::retain() {
  assert(mReferenceCount > 0 && "retain of a dead object");
  ++mReferenceCount;
}

void Ref::release() {
  assert(mReferenceCount > 0 && "release of a dead object");
  if (--mReferenceCount == 0) delete this;
}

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
  // Emptied before releasing, since a destructor may autorelease more objects and grow mObjectArr
  // during the loop.
  objects.swap(mObjectArr);
  for (Ref* o : objects) o->release();
}

}  // namespace fz
