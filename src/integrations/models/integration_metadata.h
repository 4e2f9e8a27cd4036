#pragma once

// The record moved below the domains, so planning records can hold it too.
#include "data/integration_metadata.h"
