// The board's name for the pictures by name, which the screens share (art/).
#pragma once
#include "art/Pictures.h"
