/*
 * Supplies a constant, inline so that several sources can include it.
 */
#pragma once

inline int lowerValue() { return 1; }
