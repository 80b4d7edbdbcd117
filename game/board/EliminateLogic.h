// The elimination cycle of one move. While a link is drawn it keeps the elimination set up to
// date (the linked elements, what their effects reach, the bears and what they would lose).
// When a move is released it runs a small state machine on a repeating 0.05 s timer: pop the
// linked elements one after another, fire the effect areas, damage covers and walls, place the
// special element a long link earns, settle the board, and end the move. It waits only on the
// tokens of its own CycleWait, which it hands to the animations it starts and which their
// callbacks hand back; a watchdog finishes a move whose callbacks were lost.
//
// What the pops do is decided before the first one: once the set is final the model runs the
// same cycle on copies of the set and its snapshot, and its result (the plan, with each step
// marked) says each pop's turn, a bear's new number, the goals a pop counts for, the hits on
// walls and covers, the jam laid and the special's cell and colour. The callbacks play their
// step of the plan at the moment the animation reaches it.
//
// It is a scene-graph node so that its timers run with the board it is attached to (the facade
// moves it under each level's board layer).
#pragma once
#include <array>
#include <functional>
#include <string>
#include <vector>

#include "board/CycleWait.h"
#include "board/model/Cycle.h"
#include "board/model/EliminationSet.h"
#include "board/model/MoveResult.h"
#include "engine/base/Ref.h"
#include "engine/scene/Node.h"

class Box;
class GameMap;
class Grid;

class EliminateLogic : public fz::Node {
 public:
  static constexpr int kMaxRows = 9;
  static constexpr int kMaxCols = 9;
  static constexpr float kStepInterval = 0.05f;
  /// Far beyond the longest legitimate wait (a link over the whole board and its refill).
  static constexpr float kWatchdogSeconds = 30;

  static EliminateLogic* create();
  bool init() override;
  ~EliminateLogic() override;

  /// 0 idle; the cycle walks through 1 to 3 while a move resolves.
  virtual int getEliminateState() const { return mEliminateState; }
  virtual void setEliminateState(int state) { mEliminateState = state; }

  // ----- the elimination set
  /// Rebuilds the set from the board layer's current link.
  void setEliminateBox();
  /// Each bear of the set shows the number it will have after the move.
  void refreshBearLabel();
  /// Every bear on the board shows its real number again.
  static void recoverBearLabel();
  /// Already in the set: linked or selected by an area.
  bool isBoxAlreadyPushed(const Box* box) const;
  /// Walks the area of `effect` from (row, col) into the set, chaining into special elements
  /// (the model's walk, on the snapshot the set was made from).
  void setEffectsSelectBoxArr(int row, int col, int effect, int bombNum);
  /// Selects the element and walks its effect's area (a move reward), unless already in the set.
  void selectBox(Box* box);
  /// Any walk of the model's set on the snapshot it was made from; the live lists then follow.
  void walkSet(const std::function<void(model::EliminationSet&, model::BoardState&)>& walk);
  /// The removals the set will make: linked elements and the area's, not those under a package.
  int getRemovalNum() const { return mSet.removals; }
  /// The set's count of non-bear elements of the type's colour; 0 for types without a colour.
  int getBoxNumByType(int type) const;
  /// What a bear of this type loses: one per element of its colour, one per two of the others
  /// (the set's rule).
  int getBearChangeNumByBearType(int type) const { return mSet.bearChange(type); }

  // ----- the cycle
  /// Starts the cycle's timer for the set built last.
  void startEliminate();
  /// Removals or falls still running, or the effect step has not run yet.
  bool isBusy() const;
  /// The set is a booster's or the move rewards': no link to pop one by one, so its cycle is
  /// planned to pop all at once. Given when the set is made; within a cycle the plan says which
  /// pops take turns and when the effect step comes due.
  void setPopTogether() { mPopTogether = true; }
  /// The state machine, every 0.05 s while the cycle runs.
  void updateEliminate(float dt);
  /// A cycle is running (its timer is scheduled).
  bool isCycleRunning() const { return mIsCycleRunning; }
  /// State 1: start the removals.
  void eliminateAllBox();
  /// State 1 of a booster cycle: the donut's square or the jar's colour becomes the set.
  void useProp();
  void eliminateBox();
  /// Makes the hidden special element the plan places (cell, colour, effect), if any.
  void addSpecialBox();
  /// Pops one element of the set, after its turn in the 0.1 s sequence when `sequential`.
  void realEliminateBox(Box* box, bool sequential);
  /// The effect step, every 0.05 s until the areas have fired.
  void updateEliminateEffects(float dt);
  void eliminateEffectsSelectBox();
  /// Puts the special element on the board (state 2, before the refill).
  void placeSpecialBox();
  /// Empties the set and starts every element's queued fall.
  void moveAllBox();
  /// The end of the move (state 3): plays the model's plan of it (the monsters' turn, the check
  /// for a possible link, the ice countdown, then the peanuts' cycle or the verdict).
  void finishEliminate();
  /// The verdict: goals met, moves used up, or play on.
  void checkGameWin();
  /// Pops the peanuts that reached the bottom in a cycle of their own (the verdict when none of
  /// them stands on the board).
  void deleteHuaSheng(const std::vector<model::Pos>& peanuts);

  // ----- the cycle's plan
  /// Steps a callback played that the cycle's plan did not hold (each was asked of the model by
  /// itself instead). Board and model agree, so this stays 0; tests and the harness read it.
  int getUnplannedSteps() const { return mUnplannedSteps; }
  /// The hits of the pop at (row, col) as planned (its pop callback plays them); true when the
  /// plan lays jam where the popped element stood (played when its removal ends). A pop the plan
  /// lacks asks the model's rules on the board as it stands: `kept` (the piece stays under its
  /// cowhide: only the cell is hit) and `byEffect` (an area's pop) say what pop it is.
  bool playPopHits(int row, int col, bool kept, bool byEffect);

  // ----- collectibles
  /// Light spots from a popped jelly to the bears of its colour in the set.
  void showCollectBear(Box* box);
  /// The jam the plan laid on the cell: its picture and splash, and the goal display hears of it.
  void playJamLaid(int row, int col);

  // ----- what the set holds (tests, harness, booster and rewards code)
  const fz::RefVector<Box>& getEliminateBoxArr() const { return mEliminateBoxArr; }
  const fz::RefVector<Box>& getEffectsSelectBoxArr() const { return mEffectsSelectBoxArr; }
  const fz::RefVector<Grid>& getEffectsSelectBarrierArr() const { return mEffectsSelectBarrierArr; }
  const fz::RefVector<Box>& getBearBoxArr() const { return mBearBoxArr; }
  /// The model's set the plan is made from (its jam candidates, whether it lays jam, ...).
  const model::EliminationSet& getSet() const { return mSet; }
  bool isSelected(int row, int col) const;
  int getAllBoxNum() const { return mSet.allCount; }
  int getColorBoxNum(int colour) const { return colour >= 0 && colour < 5 ? mSet.colourCount[size_t(colour)] : 0; }
  Box* getSpecialBox() const { return mSpecialBox.get(); }
  bool getIsEffectsDone() const { return mWait.pending(CycleWait::What::kEffects) == 0; }
  /// What the running cycle waits for (read by the board check and the harness; tests may take
  /// a token that never comes back).
  const CycleWait& getCycleWait() const { return mWait; }
  CycleWait& getCycleWait() { return mWait; }
  /// Drops a cycle in progress and everything it holds: timers, state, counters, the set.
  void resetCycle();
  /// Leaving the board (a level ends, even in the middle of a move) ends any cycle with it, so
  /// nothing of it resumes on the next level's board.
  void onExit() override;
  void cleanup() override;
  /// What the cycle is waiting on, as one line (watchdog, harness).
  std::string describePending() const;
  /// Times the watchdog had to finish a move.
  int getWatchdogCount() const { return mWatchdogCount; }


 protected:
  void clearSetLists();
  /// Pops a linked or selected element (its effect's visual first) and returns `linked` when the
  /// pop has started; the removal hands `removed` back.
  void popBox(Box* box, bool withSound, const CycleWait::Token& linked, const CycleWait::Token& removed,
              const model::PopGoal& counts, bool jam);
  /// What the plan decided for one pop when it is scheduled: its place in the 0.1 s sequence, a
  /// bear's number after the hit and what the pop counts toward the goals.
  struct PlannedPop {
    int group = 0;
    int bearLeft = 0;
    model::PopGoal counts;
  };
  PlannedPop planPop(const Box* box, bool sequential);
  /// Whether the element's pop takes its turn in the 0.1 s sequence, as the plan has it; a pop
  /// the plan lacks takes turns when linked in a link's cycle (an area's pops go at once).
  bool popsInTurn(const Box* box) const;
  /// The effect step may fire: the pops the plan puts before it have played (or every linked
  /// pop has); without a plan, once every linked pop has, or at once in a booster's cycle.
  bool effectStepDue() const;
  /// A planned step's events [begin, end) without taking it; false when the plan lacks it.
  bool findStep(model::CycleStep step, int row, int col, size_t& begin, size_t& end) const;
  /// Runs the model's cycle on copies of the set and its snapshot: the plan the callbacks play.
  void makePlan(model::CycleKind kind);
  void dropPlan();
  /// The events of a planned step as [begin, end) in the plan; false when the plan lacks it
  /// (each step is played once).
  bool takeStep(model::CycleStep step, int row, int col, size_t& begin, size_t& end);
  /// Counts and logs (once) a step the plan lacks.
  void noteUnplanned(const char* what, int row, int col);
  /// Plays the hits of the events [begin, end) of `events` on the board's cells.
  static void playHits(const std::vector<model::Event>& events, size_t begin, size_t end);
  /// Hits a step the plan lacks: `deal` asks the model's rules on a snapshot of `map`, and the
  /// cells play what they answer.
  void playModelHits(GameMap* map, const std::function<void(model::CycleContext&)>& deal);
  /// The effect step's hits on the area's barriers, as planned.
  void playEffectHits();
  /// The live lists (elements, cells, masks, counts, turned line effects) from the model's set.
  void adoptSet();
  /// Counters stuck beyond the watchdog's limit: log, reset, and let the move end.
  bool checkWatchdog(float dt);
  void stopCycleTimers();

  int mEliminateState = 0;
  fz::RefVector<Box> mEliminateBoxArr;
  fz::RefVector<Box> mEffectsSelectBoxArr;
  fz::RefVector<Grid> mEffectsSelectBarrierArr;
  fz::RefVector<Box> mBearBoxArr;
  model::BoardState mSetState;  // the snapshot the set was built on, as its walks left it
  model::EliminationSet mSet;
  std::array<unsigned char, kMaxRows * kMaxCols> mSelectMask{};
  /// The cycle's plan: what the model decided, with the steps marked.
  model::MoveResult mPlan;
  struct PlanStep {
    int begin = -1, end = -1;  // events of the plan; begin < 0: not planned, or played already
    bool sequential = false;     // a pop that takes its turn in the 0.1 s sequence
    bool beforeEffects = false;  // a pop the effect step waits for (until it is played)
  };
  std::array<PlanStep, kMaxRows * kMaxCols> mPopSteps{};
  std::array<PlanStep, kMaxRows * kMaxCols> mBearSteps{};
  PlanStep mEffectsStep, mSpecialStep;
  /// Where the plan keeps a step of that kind at that cell (nullptr off the board).
  PlanStep* stepSlot(model::CycleStep step, int row, int col);
  const PlanStep* stepSlot(model::CycleStep step, int row, int col) const {
    return const_cast<EliminateLogic*>(this)->stepSlot(step, row, col);
  }
  int mPopsBeforeEffects = 0;  // planned pops before the effect step not played yet
  /// What hits on neighbours asked of the model by themselves remember (see getUnplannedSteps).
  model::AroundMask mUnplannedAround{};
  int mUnplannedSteps = 0;
  bool mUnplannedLogged = false;
  fz::RefPtr<Box> mSpecialBox;
  int mSpecialRow = -1, mSpecialCol = -1;
  CycleWait mWait;
  CycleWait::Token mEffectsToken;
  /// Sequential pops scheduled in this cycle: the turn of a pop the plan lacks.
  int mPopIndex = 0;
  bool mPlanned = false;  // the cycle has a plan (its set was built on a board)
  bool mPopTogether = false;  // the set is a booster's or the rewards' (setPopTogether)
  bool mPeanutCycle = false;  // the set is the peanuts leaving at the bottom (no link: no special)
  bool mIsCycleRunning = false;
  float mWaitTime = 0;
  int mWatchdogCount = 0;
};
