#pragma once

#include <QString>

#include <optional>

namespace vadavuv::integrations {

// The sport of an exercise name of a Polar account data export (looked up lower-cased).
std::optional<QString> polarSportForExercise(const QString& exerciseName);
// The FIT sport name of a sport name (looked up lower-cased).
std::optional<QString> fitSportForPolarSport(const QString& sportName);
// Both lookups: "unknown" for an unknown exercise, and "generic" for a sport without FIT sport.
QString polarExerciseFitSport(const QString& exerciseName);

int polarExerciseTableSize();
int polarSportTableSize();

}  // namespace vadavuv::integrations
