/*
 * Passes init on to BaseDialog and leaves mFrame null until a subclass fills it.
 */
#include "level/ShopBaseDialog.h"

bool ShopBaseDialog::init() { return BaseDialog::init(); }
