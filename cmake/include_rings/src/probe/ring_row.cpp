// ...and the row's source includes the panel back: a ring.
#include "probe/ring_row.h"

#include "ring_panel.h"

int rowHeightIn(const RingPanel& panel) { return panel.row.height; }
