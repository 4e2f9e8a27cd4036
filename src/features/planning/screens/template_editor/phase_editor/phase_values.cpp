/*
 * Free functions that turn the phase card's values into text and back, and that build targets,
 * repeat conditions and changed steps from them. They hold no state: the sections pass in their
 * texts, indexes and settings and get new values, and a step passed in is copied rather than
 * altered. Fields show minutes and kilometres where the model holds seconds and metres, so the
 * functions that fill a field and those that read it must convert by the same factors. Input that
 * can't be used mostly becomes an empty optional, which the builders turn into a default or into
 * no target.
 */
#include "features/planning/screens/template_editor/phase_editor/phase_values.h"

#include "features/athlete_settings/model/athlete_settings.h"
#include "l10n/number_format.h"
#include "l10n/texts/planning_texts.h"
#include "vadavuv_ui_library/utils/sport_display_name.h"

#include <cmath>

namespace vadavuv::planning {

QString negativeNumberError() { return l10n::uiText(l10n::PlanningText::phaseNegativeNumber); }

// The switch has no default, here and in the other label functions, so a compiler can warn when an
// enumerator is added. A value outside the enum gives an empty string.
QString intensityClassLabel(IntensityClass v) {
  switch (v) {
    case IntensityClass::warmUp: return l10n::uiText(l10n::PlanningText::phaseWarmUp);
    case IntensityClass::active: return l10n::uiText(l10n::PlanningText::phaseActive);
    case IntensityClass::rest: return l10n::uiText(l10n::PlanningText::phaseRest);
    case IntensityClass::coolDown: return l10n::uiText(l10n::PlanningText::phaseCoolDown);
  }
  return {};
}

QString lengthUnitLabel(LengthUnit v) {
  switch (v) {
    case LengthUnit::second: return l10n::uiText(l10n::PlanningText::phaseUnitSeconds);
    case LengthUnit::meter: return QStringLiteral("m");
    case LengthUnit::mile: return QStringLiteral("mi");
    case LengthUnit::kilometer: return QStringLiteral("km");
    case LengthUnit::yard: return QStringLiteral("yd");
    case LengthUnit::repetition: return l10n::uiText(l10n::PlanningText::phaseUnitReps);
  }
  return {};
}

QString targetKindLabel(IntensityUnit v) {
  switch (v) {
    case IntensityUnit::percentOfThresholdHr: return l10n::uiText(l10n::PlanningText::phaseTargetPercentThresholdHr);
    case IntensityUnit::heartRate: return l10n::uiText(l10n::PlanningText::phaseTargetHeartRateBpm);
    case IntensityUnit::heartRateZone: return l10n::uiText(l10n::PlanningText::phaseTargetHeartRateZone);
    case IntensityUnit::pace: return l10n::uiText(l10n::PlanningText::phaseTargetPace);
    case IntensityUnit::paceZone: return l10n::uiText(l10n::PlanningText::phaseTargetPaceZone);
    case IntensityUnit::power: return l10n::uiText(l10n::PlanningText::phaseTargetPower);
    case IntensityUnit::rpe: return QStringLiteral("RPE");
    case IntensityUnit::none: return l10n::uiText(l10n::PlanningText::phaseNoTarget);
  }
  return {};
}

QString repeatKindLabel(RepeatConditionType v) {
  switch (v) {
    case RepeatConditionType::stepCount: return l10n::uiText(l10n::PlanningText::phaseRepeatCount);
    case RepeatConditionType::time: return l10n::uiText(l10n::PlanningText::phaseUntilTime);
    case RepeatConditionType::distance: return l10n::uiText(l10n::PlanningText::phaseUntilDistance);
    case RepeatConditionType::calories: return l10n::uiText(l10n::PlanningText::phaseUntilCalories);
    case RepeatConditionType::heartRateBelow: return l10n::uiText(l10n::PlanningText::phaseUntilHrBelow);
  }
  return {};
}

QString repeatValueCaption(RepeatConditionType v) {
  switch (v) {
    case RepeatConditionType::stepCount: return l10n::uiText(l10n::PlanningText::phaseRepeatValueCount);
    case RepeatConditionType::time: return l10n::uiText(l10n::PlanningText::phaseRepeatValueMinutes);
    case RepeatConditionType::distance: return l10n::uiText(l10n::PlanningText::phaseRepeatValueDistance);
    case RepeatConditionType::calories: return l10n::uiText(l10n::PlanningText::phaseRepeatValueCalories);
    case RepeatConditionType::heartRateBelow: return l10n::uiText(l10n::PlanningText::phaseRepeatValueHr);
  }
  return {};
}

// The units must agree with the factors in repeatValueText and repeatConditionFor: "min" goes with
// 60 and "km" with 1000.
QString repeatUnitText(RepeatConditionType v) {
  switch (v) {
    case RepeatConditionType::stepCount: return l10n::uiText(l10n::PlanningText::phaseRepeatUnitTimes);
    case RepeatConditionType::time: return QStringLiteral("min");
    case RepeatConditionType::distance: return QStringLiteral("km");
    case RepeatConditionType::calories: return l10n::uiText(l10n::PlanningText::phaseRepeatUnitCalories);
    case RepeatConditionType::heartRateBelow: return QStringLiteral("bpm");
  }
  return {};
}

// Returns a finite number of zero or more, otherwise nothing. The flag tells the two failures
// apart: "-5" gives nothing and sets it, while empty or unreadable text gives nothing and leaves
// it false. Callers that don't need the difference pass no flag.
std::optional<double> parseFieldNumber(const QString& text, bool* negative) {
  if (negative) *negative = false;
  bool ok = false;
  const double v = l10n::typedNumberText(text).trimmed().toDouble(&ok);
  if (!ok || !std::isfinite(v)) return std::nullopt;
  if (v < 0) {
    if (negative) *negative = true;
    return std::nullopt;
  }
  return v;
}

QTime pickerTimeFromSeconds(double seconds) {
  if (!std::isfinite(seconds) || seconds < 0) seconds = 0;
  // QTime covers a single day, and 24:00:00 would be invalid, so longer times stop at 23:59:59.
  // Fractions are dropped: 330.7 becomes 330 and then 0:05:30.
  const qint64 s = std::min<qint64>(static_cast<qint64>(seconds), 23 * 3600 + 59 * 60 + 59);
  return QTime(static_cast<int>(s / 3600), static_cast<int>((s % 3600) / 60), static_cast<int>(s % 60));
}

int pickerSeconds(const QTime& time) { return time.hour() * 3600 + time.minute() * 60 + time.second(); }

// The reverse of repeatConditionFor: 600 seconds are shown as 10 and 5000 metres as 5. The "3" for
// a missing condition matches the default used there.
QString repeatValueText(const std::optional<RepeatCondition>& condition) {
  if (!condition) return QStringLiteral("3");
  switch (condition->type) {
    case RepeatConditionType::time: return l10n::localizeNumberText(realText(condition->value / 60.0));
    case RepeatConditionType::distance: return l10n::localizeNumberText(realText(condition->value / 1000.0));
    default: return l10n::localizeNumberText(realText(condition->value));
  }
}

RepeatCondition repeatConditionFor(RepeatConditionType kind, std::optional<double> value) {
  // An empty, unreadable or negative field counts as 3 in the unit of the kind: 3 repeats, 180
  // seconds for time, or 3000 metres for distance.
  const double v = value.value_or(3.0);
  switch (kind) {
    case RepeatConditionType::stepCount: return RepeatCondition::stepCount(v);
    case RepeatConditionType::time: return RepeatCondition::time(v * 60.0);
    case RepeatConditionType::distance: return RepeatCondition::distance(v * 1000.0);
    case RepeatConditionType::calories: return RepeatCondition::calories(v);
    case RepeatConditionType::heartRateBelow: return RepeatCondition::heartRateBelow(v);
  }
  return RepeatCondition::stepCount(v);
}

std::vector<LengthUnit> availableDistanceUnits(bool miles) {
  if (miles) return {LengthUnit::yard, LengthUnit::mile};
  return {LengthUnit::meter, LengthUnit::kilometer};
}

QString paceUnitText(bool miles) { return miles ? QStringLiteral("min/mi") : QStringLiteral("min/km"); }

QString formatPaceMinutes(double minutes) {
  if (!std::isfinite(minutes)) return QStringLiteral("-");
  // The total is rounded to whole seconds before it is split, so the seconds part can't become 60:
  // 4.999 minutes are 299.94 seconds, rounded to 300 and shown as "5:00". The seconds are padded
  // to two digits, so 5.1 gives "5:06".
  const qint64 total = std::llround(minutes * 60.0);
  return QStringLiteral("%1:%2").arg(total / 60).arg(total % 60, 2, 10, QLatin1Char('0'));
}

QString heartRateZoneLabel(const athlete::AthleteSettings& settings, int index) {
  // An index outside the list, such as -1 for no choice, gets the prompt text instead of reading
  // past the zones.
  if (index < 0 || index >= static_cast<int>(settings.heartRateZones.size())) return l10n::uiText(l10n::PlanningText::phaseSelectZone);
  const auto& z = settings.heartRateZones[static_cast<std::size_t>(index)];
  return QStringLiteral("%1 (%2-%3 bpm)").arg(ui::zoneDisplayName(z.name)).arg(z.lowerBound).arg(z.upperBound);
}

QString paceZoneLabel(const athlete::AthleteSettings& settings, int index) {
  if (index < 0 || index >= static_cast<int>(settings.paceZones.size())) return l10n::uiText(l10n::PlanningText::phaseSelectZone);
  const auto& z = settings.paceZones[static_cast<std::size_t>(index)];
  // The upper bound comes first, the reverse of the heart rate label. Both bounds are read as
  // minutes: an upper bound of 5.5 and a lower bound of 6 show as 5:30-6:00.
  return QStringLiteral("%1 (%2-%3 %4)")
      .arg(ui::zoneDisplayName(z.name), formatPaceMinutes(z.upperBound), formatPaceMinutes(z.lowerBound),
           paceUnitText(settings.speedUnit == athlete::SpeedUnit::miles));
}

// Reads only the inputs that belong to the kind and ignores the others, so a caller can pass
// everything it holds. Nothing is returned when the kind's input is missing or unusable.
std::optional<IntensityTarget> buildIntensityTarget(const athlete::AthleteSettings& settings, IntensityUnit kind,
                                                    std::optional<int> heartRateZone, std::optional<int> paceZone,
                                                    const QString& minText, const QString& maxText,
                                                    const std::optional<IntensityTarget>& kept) {
  switch (kind) {
    case IntensityUnit::heartRate:
    case IntensityUnit::pace:
    case IntensityUnit::power: {
      const auto lo = parseFieldNumber(minText);
      const auto hi = parseFieldNumber(maxText);
      if (!lo && !hi) return std::nullopt;
      IntensityTarget t;
      t.unit = kind;
      // With both ends the value is their middle: 120 and 150 give 135. With one end it is that
      // end, and the other limit stays empty, so a one-sided range is still a target.
      t.value = lo && hi ? (*lo + *hi) / 2.0 : lo ? *lo : *hi;
      t.minValue = lo;
      t.maxValue = hi;
      return t;
    }
    case IntensityUnit::heartRateZone: {
      // The index may come from a stored target while the athlete's zone list has since become
      // shorter, so it is checked against the current list.
      if (!heartRateZone || *heartRateZone < 0 || *heartRateZone >= static_cast<int>(settings.heartRateZones.size()))
        return std::nullopt;
      const auto& z = settings.heartRateZones[static_cast<std::size_t>(*heartRateZone)];
      // The value holds the zone's index; the zone's bounds are copied along as they are now, so
      // later changes to the settings don't alter this target.
      return IntensityTarget{IntensityUnit::heartRateZone, static_cast<double>(*heartRateZone),
                             static_cast<double>(z.lowerBound), static_cast<double>(z.upperBound)};
    }
    case IntensityUnit::paceZone: {
      if (!paceZone || *paceZone < 0 || *paceZone >= static_cast<int>(settings.paceZones.size())) return std::nullopt;
      const auto& z = settings.paceZones[static_cast<std::size_t>(*paceZone)];
      // The bounds are swapped compared with heart rate: the zone's upper bound becomes the
      // minimum, the same order in which paceZoneLabel shows them.
      return IntensityTarget{IntensityUnit::paceZone, static_cast<double>(*paceZone), z.upperBound, z.lowerBound};
    }
    case IntensityUnit::percentOfThresholdHr:
    case IntensityUnit::rpe:
      // These kinds can't be built from inputs, so the kept target is returned unchanged, provided
      // it is of the same kind.
      if (kept && kept->unit == kind) return kept;
      return std::nullopt;
    case IntensityUnit::none: return std::nullopt;
  }
  return std::nullopt;
}

// Gives the lines that join a nested card to its parents, with 24 pixels for each level. At depth
// 2 and height 100 the card's own line stands at x 36, a branch runs from there to 48 at y 50, and
// the parent level's line stands at x 12. Depth 0 has no lines.
std::vector<QLineF> treeLines(int depth, bool isLast, double height) {
  std::vector<QLineF> lines;
  if (depth <= 0) return lines;
  const double w = depth * 24.0;
  const double x = w - 12.0;
  const double m = height / 2.0;
  // The last card's line ends at its branch, as no sibling follows below; otherwise it runs the
  // full height to meet the next card's line.
  lines.emplace_back(x, 0, x, isLast ? m : height);
  lines.emplace_back(x, m, w, m);
  for (int i = 1; i < depth; ++i) lines.emplace_back(i * 24.0 - 12.0, 0, i * 24.0 - 12.0, height);
  return lines;
}

WorkoutStep withAddedSubPhase(const WorkoutStep& phase) {
  std::vector<WorkoutStep> subs = phase.steps.value_or(std::vector<WorkoutStep>{});
  WorkoutStep sub;
  // Numbered by position: with two sub-phases present, the new one gets 3.
  sub.name = l10n::uiText(l10n::PlanningText::phaseSubPhaseNumbered).arg(subs.size() + 1);
  sub.intensityClass = IntensityClass::active;
  sub.length = {LengthUnit::second, 120.0};
  sub.type = StepType::step;
  subs.push_back(sub);
  WorkoutStep out = phase;  // keeps the open-duration flag the editor has no control for
  // A step with sub-phases must be a repetition, and it needs a repeat condition. One already set
  // is kept, otherwise it repeats 3 times.
  out.type = StepType::repetition;
  out.steps = std::move(subs);
  if (!out.repeatCondition) out.repeatCondition = RepeatCondition::stepCount(3);
  return out;
}

WorkoutStep withoutSubPhase(const WorkoutStep& phase, int index) {
  std::vector<WorkoutStep> subs = phase.steps.value_or(std::vector<WorkoutStep>{});
  // An index outside the list removes nothing.
  if (index >= 0 && index < static_cast<int>(subs.size())) subs.erase(subs.begin() + index);
  WorkoutStep out = phase;
  // Removing the last sub-phase turns the phase back into a plain step. The list is reset rather
  // than left empty and the repeat condition goes with it, so a sub-phase added later starts again
  // with 3 repeats.
  if (subs.empty()) {
    out.type = StepType::step;
    out.steps.reset();
    out.repeatCondition.reset();
  } else {
    out.type = StepType::repetition;
    out.steps = std::move(subs);
  }
  return out;
}

}  // namespace vadavuv::planning
