/*
 * Names the panel without including it, so this header stands alone.
 */
#pragma once

struct RingRow {
  int height = 0;
};

int rowHeightIn(const struct RingPanel& panel);
