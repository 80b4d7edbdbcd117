// Reference counting as the game's model expects it: an object starts with one reference,
// create() functions hand it to the autorelease pool, containers and parents retain what they hold,
// and the pool is drained once per frame.
#pragma once
#include <cassert>
#include <cstddef>
#include <cstdint>
#include <utility>
#include <vector>

namespace fz {

class Ref {
 public:
  Ref(const Ref&) = delete;
  Ref& operator=(const Ref&) = delete;
  virtual ~Ref();

  // Inline: actions, nodes and containers retain and release on every frame.
  void retain() {
    assert(mReferenceCount > 0 && "retain of a dead object");
    ++mReferenceCount;
  }
  /// Drops one reference; deletes the object when none is left.
  void release() {
    assert(mReferenceCount > 0 && "release of a dead object");
    if (--mReferenceCount == 0) delete this;
  }
  /// Schedules one release for the end of the current frame; returns this.
  Ref* autorelease();
  unsigned getReferenceCount() const { return mReferenceCount; }

 protected:
  Ref() = default;

 private:
  unsigned mReferenceCount = 1;
};

/// The pool of objects whose release waits for the end of the frame.
class AutoreleasePool {
 public:
  static AutoreleasePool& getInstance();
  void addObject(Ref* object) { mObjectArr.push_back(object); }
  /// Releases every object added so far (objects added while draining wait for the next drain).
  void clear();
  size_t size() const { return mObjectArr.size(); }

 private:
  std::vector<Ref*> mObjectArr;
};

/// Owns one reference for its lifetime: retains on assignment, releases on reset or destruction.
template <class T>
class RefPtr {
 public:
  RefPtr() = default;
  RefPtr(T* p) : mPtr(p) { if (mPtr) mPtr->retain(); }  // NOLINT: implicit by design
  RefPtr(const RefPtr& o) : RefPtr(o.mPtr) {}
  RefPtr(RefPtr&& o) noexcept : mPtr(std::exchange(o.mPtr, nullptr)) {}
  ~RefPtr() { if (mPtr) mPtr->release(); }
  RefPtr& operator=(T* p) {
    if (p) p->retain();
    if (mPtr) mPtr->release();
    mPtr = p;
    return *this;
  }
  RefPtr& operator=(const RefPtr& o) { return *this = o.mPtr; }
  RefPtr& operator=(RefPtr&& o) noexcept {
    if (this != &o) {
      if (mPtr) mPtr->release();
      mPtr = std::exchange(o.mPtr, nullptr);
    }
    return *this;
  }
  void reset() { *this = nullptr; }
  T* get() const { return mPtr; }
  T* operator->() const { return mPtr; }
  T& operator*() const { return *mPtr; }
  explicit operator bool() const { return mPtr != nullptr; }
  bool operator==(const RefPtr& o) const { return mPtr == o.mPtr; }
  bool operator==(const T* p) const { return mPtr == p; }

 private:
  T* mPtr = nullptr;
};

/// A vector that retains what it holds (the model's "lists take a reference on insertion").
template <class T>
class RefVector {
 public:
  RefVector() = default;
  RefVector(const RefVector& o) : mArr(o.mArr) { for (T* p : mArr) p->retain(); }
  RefVector& operator=(const RefVector& o) {
    if (this != &o) {
      for (T* p : o.mArr) p->retain();
      clear();
      mArr = o.mArr;
    }
    return *this;
  }
  ~RefVector() { clear(); }

  void pushBack(T* p) { p->retain(); mArr.push_back(p); }
  void insert(size_t index, T* p) { p->retain(); mArr.insert(mArr.begin() + index, p); }
  void popBack() { T* p = mArr.back(); mArr.pop_back(); p->release(); }
  /// Removes the first occurrence; false when absent.
  bool eraseObject(T* p) {
    for (size_t i = 0; i < mArr.size(); ++i) {
      if (mArr[i] == p) { erase(i); return true; }
    }
    return false;
  }
  void erase(size_t index) { T* p = mArr[index]; mArr.erase(mArr.begin() + index); p->release(); }
  void clear() {
    std::vector<T*> old;
    old.swap(mArr);
    for (T* p : old) p->release();
  }
  bool contains(const T* p) const {
    for (T* q : mArr) if (q == p) return true;
    return false;
  }
  size_t size() const { return mArr.size(); }
  bool empty() const { return mArr.empty(); }
  T* at(size_t i) const { return mArr[i]; }
  T* operator[](size_t i) const { return mArr[i]; }
  T* back() const { return mArr.back(); }
  T* front() const { return mArr.front(); }
  auto begin() const { return mArr.begin(); }
  auto end() const { return mArr.end(); }
  const std::vector<T*>& raw() const { return mArr; }

 private:
  std::vector<T*> mArr;
};

/// new T(args...), initialised by init(), handed to the pool: the usual create() body.
/// Answers nullptr (and deletes the object) when init() fails.
template <class T, class... A>
T* createAuto(A&&... args) {
  T* p = new T();
  if (p->init(std::forward<A>(args)...)) {
    p->autorelease();
    return p;
  }
  delete p;
  return nullptr;
}

}  // namespace fz
