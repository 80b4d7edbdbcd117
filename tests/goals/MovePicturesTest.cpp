// The pictures a move shows from image files are decoded while a level opens, so the first chain
// of a level never opens a file in the middle of a move.
#include <gtest/gtest.h>

#include "GoalsTestSupport.h"
#include "engine/io/TextureCache.h"
#include "engine/scene/SpriteFrame.h"
#include "player/UIManager.h"

using goalstest::GoalsTest;

TEST_F(GoalsTest, MovePicturesAreDecodedBeforeTheFirstMove) {
  fz::TextureCache* textures = fz::TextureCache::getInstance();
  fz::SpriteFrameCache* frames = fz::SpriteFrameCache::getInstance();
  textures->removeAllTextures();
  UIManager::preloadMovePictures();
  for (const std::string& name : UIManager::getMovePictureNames()) {
    SCOPED_TRACE(name);
    // Each one is either a frame of a loaded sheet or already a texture: none is left to a move.
    EXPECT_TRUE(frames->getSpriteFrameByName(name) || textures->getTextureForKey(name));
  }
  // A second call (the next level) finds everything in place and decodes nothing again.
  fz::Texture* before = textures->getTextureForKey("row_col_1.png");
  ASSERT_NE(before, nullptr);
  UIManager::preloadMovePictures();
  EXPECT_EQ(textures->getTextureForKey("row_col_1.png"), before);
}
