#pragma once

// Probe of the include-ring check: the panel includes its row.
#include "probe/ring_row.h"

struct RingPanel {
  RingRow row;
};
