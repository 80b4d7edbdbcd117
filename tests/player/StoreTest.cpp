#include <gtest/gtest.h>

#include "PlayerTestEnv.h"
#include "engine/io/KeyValueStore.h"
#include "player/BaseData.h"
#include "player/SdStore.h"

TEST_F(PlayerTest, KeyForm) {
  EXPECT_STREQ(SdStore::ecryptKey("abc"), "a616263");
}
