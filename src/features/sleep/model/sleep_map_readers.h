#pragma once

// Reading flat maps back into Sleep records, and the providers' stored hypnogram encodings.
// The readers throw SleepMapError for a value of the wrong kind or a missing date; the parsers
// never throw on bad content: they log, skip or default to awake, and cap their input.
#include "features/sleep/model/sleep.h"

namespace vadavuv::sleep {

// A metric-query row: keys "sleep.<key>" or "<integration>.sleep.<key>", the hypnogram as the
// provider's raw text under "sleep_phase".
Sleep sleepFromMap(const Json& map);

// The provider of a metric-query row: a non-empty "*.sleep.integration" text, else the first
// provider prefix ("oura.", "polar.", "garmin."), else "integration", else "unknown".
QString detectSleepIntegration(const Json& map);

// Garmin: a JSON object of second offsets from the start ("0" .. "86400") to level names.
Hypnogram parseGarminHypnogram(const QString& text, const QDateTime& startTime);
// Polar: a JSON object of clock times ("23:30") to phase codes (1 light, 2 deep, 3 REM, else
// awake); evening hours fall on the day before the reference when the night has early hours.
Hypnogram parsePolarHypnogram(const QString& text, const QDateTime& referenceTime);
// Oura: one character per 5 minutes from the start (0 awake, 1 REM, 2 and 3 light, 4 deep).
Hypnogram parseOuraHypnogram(const QString& text, const QDateTime& startTime);
// Apple Health's stored stages: ISO date-times to "rem", "deep", "light" (else awake); a text
// that does not read gives none, logged.
Hypnogram parseAppleHealthHypnogram(const QString& text);

// Lower-cased and trimmed: light, deep, rem, awake; anything else awake with a warning.
SleepPhase garminSleepPhaseFromString(const QString& text);

// Empty, blank or "null".
bool isEmptySleepInput(const QString& text);

// The longest hypnogram texts read: JSON objects, and Oura's one character per step.
inline constexpr qsizetype kMaxSleepJsonChars = 100'000;
inline constexpr qsizetype kMaxOuraHypnogramChars = 10'000;

}  // namespace vadavuv::sleep
