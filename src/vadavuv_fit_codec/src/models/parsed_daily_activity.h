#pragma once

// ParsedDailyActivity lives beside ParsedSleep; both share the sample map and JSON forms.
#include "vadavuv_fit_codec/src/models/parsed_sleep.h"
