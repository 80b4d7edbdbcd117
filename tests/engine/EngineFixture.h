// Shared set-up for engine tests: a clean director with the design resolution of the game and
// helpers to run virtual time in 1/60 s frames.
#pragma once
#include <gtest/gtest.h>

#include "engine/action/Actions.h"
#include "engine/core/Director.h"
#include "engine/core/EventDispatcher.h"
#include "engine/core/Scheduler.h"
#include "engine/scene/Nodes.h"

class EngineTest : public ::testing::Test {
 protected:
  void SetUp() override {
    fz::Director* d = fz::Director::getInstance();
    d->reset();
    d->setFrameSize(720, 1280);
    d->setDesignResolutionSize(720, 1280);
    scene = fz::Scene::create();
    d->runWithScene(scene);
  }
  void TearDown() override { fz::Director::getInstance()->reset(); }

  /// Runs n frames of 1/60 s.
  static void frames(int n) {
    for (int i = 0; i < n; ++i) fz::Director::getInstance()->tick(1.0f / 60);
  }
  fz::Scene* scene = nullptr;
};
