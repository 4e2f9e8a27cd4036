#pragma once

// Includes the ring but is no part of it.
#include "probe/ring_panel.h"
