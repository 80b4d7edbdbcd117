// What the elimination cycle of one move waits for, as tokens: every animation the cycle has to
// see end (a pop's removal, a fall, the pop of a linked element, the effect step) takes a token
// when it starts and hands it back from the callback that ends it. The cycle moves on when the
// tokens it waits for are all back. Only the cycle hands tokens out; the elements and cells that
// run the animations hold them.
//
// A token hands back once: a copy given back a second time changes nothing, so a callback that
// runs twice cannot make the cycle move on early. When a cycle is dropped (the board left in the
// middle of a move) its tokens stop being current: their callbacks still come, and see from the
// token that they must leave the board alone.
#pragma once
#include <array>
#include <cstddef>
#include <memory>
#include <vector>

class CycleWait {
 public:
  enum class What {
    kRemoval,    // a popped element's removal animation
    kFall,       // an element's fall through the cells the refill queued
    kLinkedPop,  // a linked element whose pop has not started (its turn in the sequence)
    kEffects,    // the effect areas of the move have not fired yet
  };
  static constexpr size_t kWhatCount = 4;

 private:
  struct Ledger {
    unsigned serial = 0;
    unsigned nextId = 1;
    std::vector<std::pair<unsigned, What>> out;  // tokens handed out and not back
    std::array<int, kWhatCount> pending{};
  };

 public:
  class Token {
   public:
    /// A token that waits for nothing (given back, it is current only if made by a cycle).
    Token() = default;
    /// Hands the token back. True while the cycle that handed it out is still the current one,
    /// so the caller may go on to touch the board; also true when the watchdog gave up on it.
    bool giveBack() const;
    /// The cycle that handed it out has not been dropped since.
    bool isCurrent() const;
    /// Still out: neither handed back nor forgotten.
    bool isOut() const;

   private:
    friend class CycleWait;
    std::weak_ptr<Ledger> mLedger;
    unsigned mSerial = 0;
    unsigned mId = 0;
  };

  CycleWait();
  CycleWait(const CycleWait&) = delete;
  CycleWait& operator=(const CycleWait&) = delete;

  /// A token for one running animation of `what`.
  Token take(What what);
  /// Tokens of `what` handed out and not back.
  int pending(What what) const { return mLedger->pending[size_t(what)]; }
  /// Nothing of any kind is out.
  bool atRest() const { return mLedger->out.empty(); }
  /// Forgets every token out without dropping the cycle: the watchdog's way of not waiting any
  /// more. Their callbacks, if they come late, still act on the board.
  void forgetAll();
  /// Drops the cycle: every token out is forgotten and no token made so far is current any more.
  void drop();

 private:
  std::shared_ptr<Ledger> mLedger;
};
