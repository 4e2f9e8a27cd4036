#pragma once

// The planning records, for readers that want them all.
#include "features/planning/model/planned_training_session.h"
#include "features/planning/model/session_link.h"
#include "features/planning/model/training_session_template.h"
