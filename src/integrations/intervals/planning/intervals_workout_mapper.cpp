#include "integrations/intervals/planning/intervals_workout_mapper.h"

#include <QDateTime>

#include <cmath>
#include <limits>
#include <stdexcept>

#include "features/planning/model/planned_training_session.h"
#include "features/planning/model/workout_step.h"
#include "utils/date_time.h"

namespace vadavuv::integrations {

using planning::CadenceTarget;
using planning::IntensityClass;
using planning::IntensityTarget;
using planning::IntensityUnit;
using planning::LengthUnit;
using planning::StepType;
using planning::WorkoutStep;

namespace {

// Cut toward zero; values beyond the integer range (or not finite) are refused rather than wrapped.
qint64 intervalsCut(double value) {
  if (!std::isfinite(value) || std::fabs(value) >= 9.0e15) throw std::invalid_argument("a step value out of range");
  return static_cast<qint64>(std::trunc(value));
}

std::optional<double> intervalsNumber(const Json& object, const char* key) {
  if (!object.is_object()) return std::nullopt;
  const auto it = object.find(key);
  if (it == object.end() || !it->is_number()) return std::nullopt;
  const double v = it->get<double>();
  if (!std::isfinite(v)) return std::nullopt;
  return v;
}

std::optional<std::string> intervalsText(const Json& object, const char* key) {
  if (!object.is_object()) return std::nullopt;
  const auto it = object.find(key);
  if (it == object.end() || !it->is_string()) return std::nullopt;
  return it->get<std::string>();
}

// A percentage as an integer when it is one (0.9 × 100 is 90.00000000000001), else as a real.
Json intervalsPercentage(double fraction) {
  const double percent = fraction * 100.0;
  const double rounded = std::round(percent);
  if (std::fabs(percent - rounded) < 1e-6) return intervalsCut(rounded);
  return percent;
}

std::optional<IntensityTarget> intensityFromIntervals(const Json& step, const IntervalsWorkoutUnits& units) {
  auto target = [](IntensityUnit unit, double value) { return IntensityTarget{unit, value, std::nullopt, std::nullopt}; };
  // A share of FTP becomes watts from the athlete's FTP; without one there is no target.
  auto ofFtp = [&](double percent) -> std::optional<IntensityTarget> {
    if (!units.ftp || !(*units.ftp > 0)) return std::nullopt;
    return target(IntensityUnit::power, percent / 100.0 * *units.ftp);
  };
  if (step.contains("power")) {
    const Json& p = step["power"];
    const std::optional<double> own = intervalsNumber(step, "value");
    if (p.is_string() && own) {
      if (p == "%ftp") return ofFtp(*own);
      if (p == "w") return target(IntensityUnit::power, *own);
    } else if (p.is_object()) {
      const auto unitsText = intervalsText(p, "units");
      const auto value = intervalsNumber(p, "value");
      if (unitsText && value) {
        if (*unitsText == "%ftp") return ofFtp(*value);
        if (*unitsText == "w") return target(IntensityUnit::power, *value);
      }
    }
  }
  if (step.contains("hr") && step["hr"].is_object()) {
    const Json& hr = step["hr"];
    const auto unitsText = intervalsText(hr, "units");
    if (const auto value = intervalsNumber(hr, "value"); value && unitsText) {
      if (*unitsText == "bpm") return target(IntensityUnit::heartRate, *value);
      if (*unitsText == "hr_zone") return target(IntensityUnit::heartRateZone, *value);
      // A share of threshold heart rate stays one.
      if (*unitsText == "%lthr") return target(IntensityUnit::percentOfThresholdHr, *value / 100.0);
    }
  }
  if (step.contains("pace") && step["pace"].is_object()) {
    const Json& pace = step["pace"];
    const auto unitsText = intervalsText(pace, "units");
    if (const auto value = intervalsNumber(pace, "value"); value && unitsText) {
      // Stored paces are seconds per kilometre (or mile).
      if (*unitsText == "m/s") {
        if (!(*value > 0)) return std::nullopt;
        return target(IntensityUnit::pace, units.metresPerPaceUnit / *value);
      }
      if (*unitsText == "pace_zone") return target(IntensityUnit::paceZone, *value);
    }
  }
  return std::nullopt;
}

std::optional<CadenceTarget> cadenceFromIntervals(const Json& c) {
  if (c.is_number_integer()) {
    const double v = c.get<double>();
    return CadenceTarget{QStringLiteral("rpm"), v, v};
  }
  if (!c.is_object()) return std::nullopt;
  const auto start = intervalsNumber(c, "start");
  if (!start) return std::nullopt;
  const auto unitsText = intervalsText(c, "units");
  const QString unit = unitsText ? QString::fromStdString(*unitsText) : QStringLiteral("rpm");
  const auto end = intervalsNumber(c, "end");
  return CadenceTarget{unit, *start, end ? *end : *start};
}

}  // namespace

WorkoutStep IntervalsWorkoutMapper::convertStepFromIntervalsFormat(const Json& step, const IntervalsWorkoutUnits& units) {
  if (!step.is_object()) throw std::invalid_argument("a workout step that is not an object");
  WorkoutStep out;
  const std::string type = intervalsText(step, "type").value_or("interval");
  const QString lower = QString::fromStdString(type).toLower();
  out.intensityClass = lower == u"warmup"     ? IntensityClass::warmUp
                       : lower == u"recover"  ? IntensityClass::rest
                       : lower == u"cooldown" ? IntensityClass::coolDown
                                              : IntensityClass::active;
  if (const auto distance = intervalsNumber(step, "distance")) {
    out.length = {LengthUnit::meter, *distance};
  } else if (const auto duration = intervalsNumber(step, "duration")) {
    out.length = {LengthUnit::second, *duration};
  } else {
    out.length = {LengthUnit::second, 0.0};
  }
  out.type = type == "repeat" ? StepType::repetition : StepType::step;
  if (step.contains("power") || step.contains("hr") || step.contains("pace"))
    out.intensityTarget = intensityFromIntervals(step, units);
  if (step.contains("cadence")) out.cadenceTarget = cadenceFromIntervals(step["cadence"]);
  if (out.type == StepType::repetition && step.contains("items") && step["items"].is_array()) {
    std::vector<WorkoutStep> nested;
    for (const Json& item : step["items"]) nested.push_back(convertStepFromIntervalsFormat(item, units));
    out.steps = std::move(nested);
    out.repeatCondition = planning::RepeatCondition::stepCount(intervalsNumber(step, "value").value_or(1.0));
  }
  if (out.type == StepType::repetition) {
    out.name = QStringLiteral("REPEAT");
  } else {
    switch (out.intensityClass) {
      case IntensityClass::warmUp: out.name = QStringLiteral("WARMUP"); break;
      case IntensityClass::active: out.name = QStringLiteral("INTERVAL"); break;
      case IntensityClass::rest: out.name = QStringLiteral("RECOVERY"); break;
      case IntensityClass::coolDown: out.name = QStringLiteral("COOLDOWN"); break;
    }
  }
  return out;
}

std::vector<WorkoutStep> IntervalsWorkoutMapper::fromWorkoutDoc(const Json& workoutDoc, const IntervalsWorkoutUnits& units) {
  std::vector<WorkoutStep> out;
  if (!workoutDoc.is_object() || !workoutDoc.contains("steps") || !workoutDoc["steps"].is_array()) return out;
  for (const Json& step : workoutDoc["steps"]) out.push_back(convertStepFromIntervalsFormat(step, units));
  return out;
}

Json IntervalsWorkoutMapper::convertStepToIntervalsFormat(const WorkoutStep& step, const IntervalsWorkoutUnits& units) {
  Json out = Json::object();
  const bool repetition = step.type == StepType::repetition;
  if (repetition) {
    out["type"] = "repeat";
  } else {
    switch (step.intensityClass) {
      case IntensityClass::warmUp: out["type"] = "warmup"; break;
      case IntensityClass::active: out["type"] = "interval"; break;
      case IntensityClass::rest: out["type"] = "recover"; break;
      case IntensityClass::coolDown: out["type"] = "cooldown"; break;
    }
  }
  switch (step.length.unit) {
    case LengthUnit::second: out["duration"] = intervalsCut(step.length.value); break;
    case LengthUnit::meter: out["distance"] = intervalsCut(step.length.value); break;
    case LengthUnit::kilometer: out["distance"] = intervalsCut(step.length.value * 1000.0); break;
    case LengthUnit::mile: out["distance"] = intervalsCut(step.length.value * 1609.34); break;
    case LengthUnit::yard: out["distance"] = intervalsCut(step.length.value * 0.9144); break;
    case LengthUnit::repetition: break;
  }
  if (const auto& t = step.intensityTarget) {
    auto object = [](const char* unitsText, Json value) { return Json{{"units", unitsText}, {"value", std::move(value)}}; };
    switch (t->unit) {
      case IntensityUnit::percentOfThresholdHr: out["hr"] = object("%lthr", intervalsPercentage(t->value)); break;
      case IntensityUnit::heartRate: out["hr"] = object("bpm", intervalsCut(t->value)); break;
      case IntensityUnit::heartRateZone: out["hr"] = object("hr_zone", intervalsCut(t->value)); break;
      case IntensityUnit::pace:
        // Seconds per kilometre (or mile) as a speed; a zero pace has none.
        if (t->value > 0 && std::isfinite(t->value)) out["pace"] = object("m/s", units.metresPerPaceUnit / t->value);
        break;
      case IntensityUnit::paceZone: out["pace"] = object("pace_zone", intervalsCut(t->value)); break;
      case IntensityUnit::power: out["power"] = object("w", intervalsCut(t->value)); break;
      case IntensityUnit::rpe:
      case IntensityUnit::none: break;
    }
  }
  if (const auto& c = step.cadenceTarget) {
    if (c->minValue && c->maxValue) {
      out["cadence"] = Json{{"start", intervalsCut(*c->minValue)}, {"end", intervalsCut(*c->maxValue)},
                            {"units", c->unit.toStdString()}};
    } else if (c->minValue || c->maxValue) {
      out["cadence"] = intervalsCut(c->minValue ? *c->minValue : *c->maxValue);
    }
  }
  if (repetition && step.steps && !step.steps->empty()) {
    Json items = Json::array();
    for (const WorkoutStep& nested : *step.steps) items.push_back(convertStepToIntervalsFormat(nested, units));
    out["items"] = std::move(items);
    out["value"] = step.repeatCondition ? intervalsCut(step.repeatCondition->value) : qint64{1};
  }
  return out;
}

std::optional<Json> IntervalsWorkoutMapper::toWorkoutDoc(const std::vector<WorkoutStep>& steps,
                                                         const IntervalsWorkoutUnits& units) {
  if (steps.empty()) return std::nullopt;
  Json list = Json::array();
  for (const WorkoutStep& step : steps) list.push_back(convertStepToIntervalsFormat(step, units));
  return Json{{"steps", std::move(list)}};
}

QString IntervalsEventMapper::toLocalIso8601(const QDateTime& value) {
  const QDate d = value.date();
  const QTime t = value.time();
  return QStringLiteral("%1-%2-%3T%4:%5:%6")
      .arg(d.year(), 4, 10, QLatin1Char('0'))
      .arg(d.month(), 2, 10, QLatin1Char('0'))
      .arg(d.day(), 2, 10, QLatin1Char('0'))
      .arg(t.hour(), 2, 10, QLatin1Char('0'))
      .arg(t.minute(), 2, 10, QLatin1Char('0'))
      .arg(t.second(), 2, 10, QLatin1Char('0'));
}

Json IntervalsEventMapper::plannedSessionToIntervalsEvent(qint64 workoutId, const planning::PlannedTrainingSession& session,
                                                          qint64 durationSeconds) {
  Json event = Json::object();
  event["external_id"] = session.id.toStdString();
  event["start_date_local"] = toLocalIso8601(session.scheduledDate).toStdString();
  event["end_date_local"] = toLocalIso8601(session.scheduledDate.addSecs(durationSeconds)).toStdString();
  event["plan_workout_id"] = workoutId;
  event["category"] = "WORKOUT";
  return event;
}

std::optional<QDateTime> IntervalsEventMapper::parseDateTime(const Json& value) {
  if (!value.is_string()) return std::nullopt;
  const auto parsed = DateTime::tryParse(QString::fromStdString(value.get<std::string>()));
  if (!parsed) return std::nullopt;
  return parsed->toQDateTime();
}

std::optional<QString> intervalsIdText(const Json& item) {
  if (!item.is_object()) return std::nullopt;
  const auto it = item.find("id");
  if (it == item.end()) return std::nullopt;
  if (it->is_number_integer()) return QString::number(it->get<qint64>());
  if (it->is_string() && !it->get<std::string>().empty()) return QString::fromStdString(it->get<std::string>());
  return std::nullopt;
}

QString IntervalsEventMapper::generateSessionId(const std::optional<QString>& eventId, const QDateTime& now) {
  const QString ms = QString::number(now.toMSecsSinceEpoch());
  return eventId ? QStringLiteral("intervals_evt_") + *eventId + QLatin1Char('_') + ms : QStringLiteral("intervals_evt_") + ms;
}

planning::PlannedTrainingSession IntervalsEventMapper::intervalsEventToPlannedSession(const Json& event,
                                                                                      const QString& templateId,
                                                                                      const QDateTime& now) {
  const auto start = event.is_object() && event.contains("start_date_local") ? parseDateTime(event["start_date_local"])
                                                                             : std::nullopt;
  if (!start) throw std::invalid_argument("the event has no readable start_date_local");
  const std::optional<QString> eventId = intervalsIdText(event);
  const auto external = intervalsText(event, "external_id");
  const QString id = external && !external->empty() ? QString::fromStdString(*external) : generateSessionId(eventId, now);
  planning::PlannedTrainingSession session(id, templateId, start->toLocalTime(), now);
  session.status = planning::PlannedSessionStatus::scheduled;
  IntegrationMetadata link;
  link.source = QStringLiteral("intervals");
  link.externalId = eventId;
  if (event.contains("updated")) link.lastModifiedBySource = parseDateTime(event["updated"]);
  session.integration = link;
  return session;
}

}  // namespace vadavuv::integrations
