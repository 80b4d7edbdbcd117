// Every action in one include.
#pragma once
#include "engine/action/Action.h"
#include "engine/action/ActionManager.h"
#include "engine/action/Animation.h"
#include "engine/action/Ease.h"
#include "engine/action/IntervalActions.h"
#include "engine/action/ProgressActions.h"
