// The goals-complete banner: "complete.png" bounces in, holds for a second and drops away; when it
// is gone the goal display turns the moves left into bonus elements (the move rewards).
#pragma once
#include "level/BaseDialog.h"

class CompleteDialog : public BaseDialog {
 public:
  /// Length of the banner from its creation to its removal.
  static constexpr float kDuration = 3.5f;
  static CompleteDialog* create();
  bool init() override;
};
