// The board's name for the numbered animation catalogue, which the screens share (art/).
#pragma once
#include "art/Animations.h"
