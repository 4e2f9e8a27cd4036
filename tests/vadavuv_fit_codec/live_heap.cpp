// This program counts what operator new holds (support/live_heap.h).
#include "support/live_heap_counting.h"
