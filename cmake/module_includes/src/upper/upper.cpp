/*
 * Builds its value on the lower header's: 1 + 1 gives 2.
 */
#include <string>

#include "lower/lower.h"

int upperValue() { return lowerValue() + 1; }
