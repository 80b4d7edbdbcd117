// Runs every node's actions once per frame, in the order the nodes first got an action and then in
// the order the actions were added. It retains the actions and their nodes while they run, so an
// action's callback may remove its own node safely.
#pragma once
#include <memory>
#include <unordered_map>
#include <vector>

namespace fz {

class Action;
class Node;

class ActionManager {
 public:
  ActionManager() = default;
  ActionManager(const ActionManager&) = delete;
  ActionManager& operator=(const ActionManager&) = delete;
  ~ActionManager();

  void addAction(Action* action, Node* target, bool paused);
  /// Removal stops the action (its later parts and callbacks never run).
  void removeAction(Action* action);
  void removeActionByTag(int tag, Node* target);
  void removeAllActionsByTag(int tag, Node* target);
  void removeAllActionsFromTarget(Node* target);
  void removeAllActions();
  Action* getActionByTag(int tag, const Node* target) const;
  size_t getNumberOfRunningActionsInTarget(const Node* target) const;
  size_t getNumberOfRunningActions() const;
  void pauseTarget(Node* target);
  void resumeTarget(Node* target);
  /// Advances every running action by dt.
  void update(float dt);
  /// Whether an action that is not ambient ran in the last update or was added since (something
  /// on screen is on its way somewhere: a dialog opening, pieces falling); ambient ones (endless
  /// or marked) do not count, nor do actions of paused nodes.
  bool hasBusyActions() const { return mBusyRan || mBusyAdded; }

 private:
  struct Entry {
    Node* target = nullptr;
    std::vector<Action*> actions;  // nullptr marks a removed slot until the next compaction
    bool paused = false;
  };
  Entry* find(const Node* target) const;
  void compact();
  void dropSlot(Entry& e, size_t index);

  std::vector<std::unique_ptr<Entry>> mEntryArr;
  std::unordered_map<const Node*, Entry*> mEntryByTarget;
  int mUpdating = 0;
  bool mHoles = false;               // a slot was emptied since the last compaction
  std::vector<Node*> mReleasedArr;  // compaction's scratch list, kept for its memory
  bool mBusyRan = false;
  bool mBusyAdded = false;
};

}  // namespace fz
