// Special elements (row, column, bomb) and the visuals of their effects. The facade owns one
// instance for the life of the process; its operations are mostly static makers of elements
// and icons.
#pragma once

class SpecialLogic {
 public:
  SpecialLogic() = default;
  virtual ~SpecialLogic() = default;
};
