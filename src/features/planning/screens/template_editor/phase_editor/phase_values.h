#pragma once

#include "features/planning/model/workout_step.h"

#include <QLineF>
#include <QString>
#include <QTime>

#include <optional>
#include <vector>

namespace vadavuv::athlete {
class AthleteSettings;
}

namespace vadavuv::planning {

// Labels of the phase card's selects.
QString intensityClassLabel(IntensityClass v);
QString lengthUnitLabel(LengthUnit v);
QString targetKindLabel(IntensityUnit v);
QString repeatKindLabel(RepeatConditionType v);
QString repeatValueCaption(RepeatConditionType v);
QString repeatUnitText(RepeatConditionType v);

// A typed number: none for a text that does not parse, and for a negative one, which sets
// `negative` (the field then says "Must be 0 or more").
std::optional<double> parseFieldNumber(const QString& text, bool* negative = nullptr);
// "Must be 0 or more", in the language in effect.
QString negativeNumberError();

// Picker times: whole seconds split into hours, minutes and seconds (hours kept below 24).
QTime pickerTimeFromSeconds(double seconds);
int pickerSeconds(const QTime& time);

// The repeat value as its field shows it: minutes for a time condition, kilometres for a
// distance one, the number itself otherwise; "3" without a condition.
QString repeatValueText(const std::optional<RepeatCondition>& condition);
// The stored condition of a kind and typed value (3 when the value is missing).
RepeatCondition repeatConditionFor(RepeatConditionType kind, std::optional<double> value);

// The distance units offered for the athlete's speed unit.
std::vector<LengthUnit> availableDistanceUnits(bool miles);
// "min/mi" or "min/km".
QString paceUnitText(bool miles);
// Decimal minutes as m:ss (6.07 gives 6:04).
QString formatPaceMinutes(double minutes);
// "Zone 2 (120-140 bpm)"; "Zone 1 (6:04-7:28 min/km)".
QString heartRateZoneLabel(const athlete::AthleteSettings& settings, int index);
QString paceZoneLabel(const athlete::AthleteSettings& settings, int index);

// The target the card's inputs describe. Range kinds take the typed bounds (a bound that does
// not parse, or is negative, is missing); zone kinds the chosen zone's index and bounds; a kept
// target of a kind the card has no input for stays as it was.
std::optional<IntensityTarget> buildIntensityTarget(const athlete::AthleteSettings& settings, IntensityUnit kind,
                                                    std::optional<int> heartRateZone, std::optional<int> paceZone,
                                                    const QString& minText, const QString& maxText,
                                                    const std::optional<IntensityTarget>& kept = std::nullopt);

// The lines that join a sub-phase card to its parent, in a strip depth × 24 px wide and h high.
std::vector<QLineF> treeLines(int depth, bool isLast, double height);

// The sub-phase appended by the editor's "Sub Phase" and the repetition the phase becomes.
WorkoutStep withAddedSubPhase(const WorkoutStep& phase);
// The phase without its sub-phase at `index` (a plain step when none remain).
WorkoutStep withoutSubPhase(const WorkoutStep& phase, int index);

}  // namespace vadavuv::planning
