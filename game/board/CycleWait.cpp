/*
 * Tracks running animations in one shared ledger that tokens reach through a weak pointer. A
 * token's id finds its entry in the list, while its serial tells whether the cycle was dropped
 * since. The pending counts change together with the list.
 */
#include "board/CycleWait.h"

#include <algorithm>

CycleWait::CycleWait() : mLedger(std::make_shared<Ledger>()) {}

CycleWait::Token CycleWait::take(What what) {
  Token token;
  token.mLedger = mLedger;
  token.mSerial = mLedger->serial;
  token.mId = mLedger->nextId++;
  mLedger->out.emplace_back(token.mId, what);
  ++mLedger->pending[size_t(what)];
  return token;
}

void CycleWait::forgetAll() {
  mLedger->out.clear();
  mLedger->pending.fill(0);
}

void CycleWait::drop() {
  forgetAll();
  // Tokens keep the serial they were taken with, so raising it makes giveBack return false for
  // them, which forgetAll alone does not.
  ++mLedger->serial;
}

bool CycleWait::Token::isCurrent() const {
  const std::shared_ptr<Ledger> ledger = mLedger.lock();
  return ledger && mId != 0 && ledger->serial == mSerial;
}

bool CycleWait::Token::isOut() const {
  const std::shared_ptr<Ledger> ledger = mLedger.lock();
  if (!ledger || mId == 0) return false;
  return std::any_of(ledger->out.begin(), ledger->out.end(), [this](const auto& t) { return t.first == mId; });
}

bool CycleWait::Token::giveBack() const {
  const std::shared_ptr<Ledger> ledger = mLedger.lock();
  if (!ledger || mId == 0) return false;
  auto it = std::find_if(ledger->out.begin(), ledger->out.end(), [this](const auto& t) { return t.first == mId; });
  if (it != ledger->out.end()) {
    --ledger->pending[size_t(it->second)];
    ledger->out.erase(it);
  }
  return ledger->serial == mSerial;
}
