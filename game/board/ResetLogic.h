// The check that a link is still possible on a settled board and the shuffle when it is not.
// The mask marks cells already settled during one shuffle.
#pragma once
#include <array>
#include <cstdint>

class ResetLogic {
 public:
  ResetLogic() { clearFixedMask(); }
  virtual ~ResetLogic() = default;

  /// Colour index 0..4 of a jelly (types 18..22); 0 for every other type.
  static int getIndexByBoxType(int type) { return type >= 18 && type <= 22 ? type - 18 : 0; }
  void clearFixedMask() { for (auto& row : mFixedMask) row.fill(0); }
  bool isFixed(int row, int col) const {
    return row >= 0 && row < 9 && col >= 0 && col < 9 && mFixedMask[size_t(row)][size_t(col)] != 0;
  }

 protected:
  std::array<std::array<uint8_t, 9>, 9> mFixedMask{};
};
