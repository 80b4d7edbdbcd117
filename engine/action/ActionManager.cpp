/*
 * Keeps one entry per node with its list of actions, and steps them each frame. It holds a
 * reference on every listed action and on each entry's node. A removal only empties the slot and
 * sets mHoles; compact() closes the gaps and lets nodes go, and waits while mUpdating is above
 * zero. Indexes used by update() therefore stay valid when a callback adds or removes actions.
 */
#include "engine/action/ActionManager.h"

#include "engine/action/Action.h"
#include "engine/base/Log.h"
#include "engine/scene/Node.h"

namespace fz {

ActionManager::~ActionManager() { removeAllActions(); }

ActionManager::Entry* ActionManager::find(const Node* target) const {
  auto it = mEntryByTarget.find(target);
  return it == mEntryByTarget.end() ? nullptr : it->second;
}

void ActionManager::addAction(Action* action, Node* target, bool paused) {
  if (!action || !target) return;
  Entry* e = find(target);
  if (!e) {
    auto entry = std::make_unique<Entry>();
    entry->target = target;
    // Applies to a new entry only; a node that already has one keeps its current pause state.
    entry->paused = paused;
    // Balanced by the release in compact() once the node has no actions left.
    target->retain();
    e = entry.get();
    mEntryArr.push_back(std::move(entry));
    mEntryByTarget[target] = e;
  }
  for (Action* a : e->actions) {
    if (a == action) {
      logDebug("runAction: the action already runs on this node; ignored");
      return;
    }
  }
  action->retain();
  if (!action->isAmbient() && !e->paused) mBusyAdded = true;
  // Listed before it starts, so a lookup or removal made from startWithTarget() finds it.
  e->actions.push_back(action);
  action->startWithTarget(target);
}

void ActionManager::dropSlot(Entry& e, size_t index) {
  Action* a = e.actions[index];
  if (!a) return;
  // Emptied before stop(), so a removal that comes back from inside it finds nothing and does not
  // release twice. The release comes last because it may destroy the action.
  e.actions[index] = nullptr;
  mHoles = true;
  a->stop();
  a->release();
}

void ActionManager::removeAction(Action* action) {
  if (!action) return;
  for (auto& e : mEntryArr) {
    for (size_t i = 0; i < e->actions.size(); ++i) {
      if (e->actions[i] == action) {
        dropSlot(*e, i);
        // During an update the gap stays, since closing it would shift the slots the loop is
        // walking.
        if (!mUpdating) compact();
        return;
      }
    }
  }
}

void ActionManager::removeActionByTag(int tag, Node* target) {
  Entry* e = find(target);
  if (!e) return;
  for (size_t i = 0; i < e->actions.size(); ++i) {
    if (e->actions[i] && e->actions[i]->getTag() == tag) {
      dropSlot(*e, i);
      break;
    }
  }
  if (!mUpdating) compact();
}

void ActionManager::removeAllActionsByTag(int tag, Node* target) {
  Entry* e = find(target);
  if (!e) return;
  for (size_t i = 0; i < e->actions.size(); ++i)
    if (e->actions[i] && e->actions[i]->getTag() == tag) dropSlot(*e, i);
  if (!mUpdating) compact();
}

void ActionManager::removeAllActionsFromTarget(Node* target) {
  Entry* e = find(target);
  if (!e) return;
  for (size_t i = 0; i < e->actions.size(); ++i) dropSlot(*e, i);
  if (!mUpdating) compact();
}

void ActionManager::removeAllActions() {
  // With nothing left to run, neither flag may keep reporting busy.
  mBusyRan = mBusyAdded = false;
  for (size_t k = 0; k < mEntryArr.size(); ++k) {
    Entry* e = mEntryArr[k].get();
    for (size_t i = 0; i < e->actions.size(); ++i) dropSlot(*e, i);
  }
  if (!mUpdating) compact();
}

Action* ActionManager::getActionByTag(int tag, const Node* target) const {
  Entry* e = find(target);
  if (!e) return nullptr;
  for (Action* a : e->actions)
    if (a && a->getTag() == tag) return a;
  return nullptr;
}

size_t ActionManager::getNumberOfRunningActionsInTarget(const Node* target) const {
  Entry* e = find(target);
  if (!e) return 0;
  // Counted by hand because the list may hold emptied slots until the next compact().
  size_t n = 0;
  for (Action* a : e->actions)
    if (a) ++n;
  return n;
}

size_t ActionManager::getNumberOfRunningActions() const {
  size_t n = 0;
  for (auto& e : mEntryArr)
    for (Action* a : e->actions)
      if (a) ++n;
  return n;
}

void ActionManager::pauseTarget(Node* target) {
  // Without an entry nothing is remembered; the first addAction() sets the pause state from its
  // argument.
  if (Entry* e = find(target)) e->paused = true;
}

void ActionManager::resumeTarget(Node* target) {
  if (Entry* e = find(target)) e->paused = false;
}

void ActionManager::update(float dt) {
  // A depth count, not a flag, so a nested call does not allow compacting while an outer loop
  // still runs.
  ++mUpdating;
  // Cleared before the loop, so an action added by a callback during this update still counts
  // afterwards.
  mBusyAdded = false;
  bool busyRan = false;
  // Entries added during the loop (new nodes) start next frame; actions added to a node that is
  // being updated run from this frame on, after the ones before them.
  size_t count = mEntryArr.size();
  for (size_t k = 0; k < count; ++k) {
    Entry* e = mEntryArr[k].get();
    if (e->paused || !e->target) continue;
    RefPtr<Node> keepTarget(e->target);
    for (size_t i = 0; i < e->actions.size(); ++i) {
      Action* a = e->actions[i];
      // Tested again for each action: a callback that pauses the node holds back the actions after
      // it in the same frame.
      if (!a || e->paused) continue;
      // The step may remove this very action and drop the list's reference; this one keeps it
      // alive until the step has returned.
      RefPtr<Action> keep(a);
      if (!busyRan && !a->isAmbient()) busyRan = true;
      a->step(dt);
      // If the step removed the action, its slot is already null and it has been stopped and
      // released.
      if (i < e->actions.size() && e->actions[i] == a && a->isDone()) dropSlot(*e, i);
    }
  }
  --mUpdating;
  mBusyRan = busyRan;
  if (!mUpdating) compact();
}

void ActionManager::compact() {
  // Most frames end nothing: nothing to close up.
  if (!mHoles) return;
  // Cleared first, so that slots emptied by the releases below raise it again.
  mHoles = false;
  std::vector<Node*>& released = mReleasedArr;
  released.clear();
  for (size_t k = 0; k < mEntryArr.size();) {
    Entry* e = mEntryArr[k].get();
    size_t w = 0;
    // Survivors move down in order: [A, null, B] becomes [A, B] with w = 2.
    for (size_t i = 0; i < e->actions.size(); ++i)
      if (e->actions[i]) e->actions[w++] = e->actions[i];
    e->actions.resize(w);
    if (e->actions.empty()) {
      // Erased from the map before the entry is destroyed, so find() cannot return a dead entry.
      // The next entry slides into k, which is why k does not advance here.
      mEntryByTarget.erase(e->target);
      released.push_back(e->target);
      mEntryArr.erase(mEntryArr.begin() + long(k));
    } else {
      ++k;
    }
  }
  // Releasing may destroy a node, whose destructor calls back into us: do it last.
  if (released.empty()) return;
  // A release may land back here (a node's destructor removing actions): work from a copy.
  std::vector<Node*> doomed;
  doomed.swap(released);
  // Removals made by a node's destructor then only empty slots; those gaps wait for the next
  // compact().
  ++mUpdating;
  for (Node* n : doomed) n->release();
  --mUpdating;
  if (released.empty()) released.swap(doomed);  // keep the buffer for next time
  released.clear();
}

}  // namespace fz
