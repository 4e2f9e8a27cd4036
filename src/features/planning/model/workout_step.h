#pragma once

#include "features/planning/model/out_of_line.h"
#include "features/planning/model/planning_record_error.h"
#include "features/planning/model/planning_record_reader.h"

#include "utils/json.h"

#include <QString>

#include <cstdint>
#include <optional>
#include <vector>

namespace vadavuv::planning {

// Stored by value name, in declaration order; a byte each in a step.
enum class IntensityClass : std::uint8_t { warmUp, active, rest, coolDown };
enum class StepType : std::uint8_t { step, repetition };
enum class LengthUnit : std::uint8_t { second, meter, mile, kilometer, yard, repetition };
enum class IntensityUnit : std::uint8_t { percentOfThresholdHr, heartRate, heartRateZone, pace, paceZone, power, rpe, none };
enum class RepeatConditionType : std::uint8_t { stepCount, time, distance, calories, heartRateBelow };
// The phase editor's choice between a time and a distance length; never stored.
enum class DurationType { time, distance };

QString enumName(IntensityClass v);
QString enumName(StepType v);
QString enumName(LengthUnit v);
QString enumName(IntensityUnit v);
QString enumName(RepeatConditionType v);

// "IntensityUnit.power" and so on.
QString textForm(IntensityClass v);
QString textForm(StepType v);
QString textForm(LengthUnit v);
QString textForm(IntensityUnit v);
QString textForm(RepeatConditionType v);

struct Length {
  LengthUnit unit = LengthUnit::second;
  double value = 0.0;

  Json toMap() const;
  static Length fromMap(const Json& map);
  static Length fromMap(const RecordValue& map);
  QString toString() const;
};

struct IntensityTarget {
  IntensityUnit unit = IntensityUnit::percentOfThresholdHr;
  double value = 0.0;
  std::optional<double> minValue{};
  std::optional<double> maxValue{};

  Json toMap() const;
  static IntensityTarget fromMap(const Json& map);
  static IntensityTarget fromMap(const RecordValue& map);
  QString toString() const;
};

struct CadenceTarget {
  QString unit = QStringLiteral("rpm");
  std::optional<double> minValue;
  std::optional<double> maxValue;

  Json toMap() const;
  static CadenceTarget fromMap(const Json& map);
  static CadenceTarget fromMap(const RecordValue& map);
  QString toString() const;
};

struct RepeatCondition {
  RepeatConditionType type = RepeatConditionType::stepCount;
  double value = 1.0;
  std::optional<QString> unit;

  static RepeatCondition stepCount(double value) { return {RepeatConditionType::stepCount, value, QStringLiteral("repetitions")}; }
  static RepeatCondition time(double value) { return {RepeatConditionType::time, value, QStringLiteral("seconds")}; }
  static RepeatCondition distance(double value) { return {RepeatConditionType::distance, value, QStringLiteral("meters")}; }
  static RepeatCondition calories(double value) { return {RepeatConditionType::calories, value, QStringLiteral("calories")}; }
  static RepeatCondition heartRateBelow(double value) { return {RepeatConditionType::heartRateBelow, value, QStringLiteral("bpm")}; }

  Json toMap() const;
  static RepeatCondition fromMap(const Json& map);
  static RepeatCondition fromMap(const RecordValue& map);
  QString toString() const;
};

// One node of a template's step tree: a phase, or a repeated block of phases. A stored file may
// hold tens of thousands of steps, all kept while the store is open: the parts a step seldom
// has are kept out of line (a pointer each), the closed sets a byte each.
struct WorkoutStep {
  QString name;
  Length length;
  IntensityClass intensityClass = IntensityClass::active;
  StepType type = StepType::step;
  std::optional<bool> openDuration;
  OutOfLine<IntensityTarget> intensityTarget;
  OutOfLine<CadenceTarget> cadenceTarget;
  OutOfLine<std::vector<WorkoutStep>> steps;
  OutOfLine<RepeatCondition> repeatCondition;

  // A repetition that carries its nested-step list (an empty one included).
  bool isRepeatBlock() const { return type == StepType::repetition && steps.has_value(); }

  Json toMap() const;
  // Throws PlanningRecordError for a value of the wrong JSON type.
  static WorkoutStep fromMap(const Json& map);
  static WorkoutStep fromMap(const RecordValue& map);
  QString toString() const;
};

// Shortest text that reads back to the same value, with ".0" for whole values; "null" when absent.
QString realText(double value);
QString realText(const std::optional<double>& value);

}  // namespace vadavuv::planning
