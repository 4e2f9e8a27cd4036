/*
 * Turns workout steps into what the preview chart draws. Steps are laid out on a time axis in
 * minutes, with repeat blocks unrolled, and become points that carry an intensity where the step's
 * target belongs to the shown unit key. The axis range, phase bands and labels are derived from
 * those points, the zone bands from the athlete's settings, and buildPreviewChartData() runs these
 * in turn. The key, such as "heartRate" or "pace", must be the same throughout, as it also decides
 * units and number format. No state is kept between calls.
 */
#include "features/planning/screens/template_preview/template_preview_data.h"

#include "features/athlete_settings/model/athlete_settings.h"
#include "features/planning/usecases/phase_colors.h"
#include "l10n/texts/planning_texts.h"
#include "vadavuv_ui_library/dialog/kit_style.h"
#include "vadavuv_ui_library/utils/sport_display_name.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <functional>
#include <set>

namespace vadavuv::planning {

namespace {

// Without settings, distances count as kilometres.
bool miles(const athlete::AthleteSettings* s) { return s && s->speedUnit == athlete::SpeedUnit::miles; }

// Multiplies minutes per kilometre into minutes per mile: 5.0 becomes about 8.05.
constexpr double kMilesPerKm = 1.60934;

// Gives the middle of the athlete's zone, counted from 0: bounds 120 and 140 give 130. An index
// outside the athlete's own zones falls back to the fixed table, so with three own zones index 3
// gives 175. Beyond both there is no value.
std::optional<double> zoneHeartRate(int i, const athlete::AthleteSettings* s) {
  if (s && !s->heartRateZones.empty() && i >= 0 && i < static_cast<int>(s->heartRateZones.size())) {
    const auto& z = s->heartRateZones[static_cast<std::size_t>(i)];
    return (static_cast<double>(z.lowerBound) + static_cast<double>(z.upperBound)) / 2.0;
  }
  static constexpr double kFixed[] = {120, 140, 160, 175, 190};
  if (i >= 0 && i <= 4) return kFixed[i];
  return std::nullopt;
}

// The athlete's bounds are averaged as they are, while the fixed table is in seconds per kilometre
// and is converted. Index 1 there is 300, so 5.0 minutes, or about 8.05 when the athlete uses
// miles.
std::optional<double> zonePace(int i, const athlete::AthleteSettings* s) {
  if (s && !s->paceZones.empty() && i >= 0 && i < static_cast<int>(s->paceZones.size())) {
    const auto& z = s->paceZones[static_cast<std::size_t>(i)];
    return (z.upperBound + z.lowerBound) / 2.0;
  }
  static constexpr double kFixed[] = {360, 300, 240, 210, 180};
  if (i >= 0 && i <= 4) return kFixed[i] / 60.0 * (miles(s) ? kMilesPerKm : 1.0);
  return std::nullopt;
}

// An unset figure means there is nothing to draw for it.
struct StepFigures {
  std::optional<double> value, minimum, maximum;
};

StepFigures stepFigures(const WorkoutStep& step, const QString& key, const athlete::AthleteSettings* s) {
  StepFigures f;
  if (!step.intensityTarget) return f;
  const IntensityTarget& t = *step.intensityTarget;
  // A unit of none maps to an empty key, so an empty key is refused explicitly; otherwise the two
  // would match.
  if (previewUnitKey(t.unit) != key || key.isEmpty()) return f;
  if (t.unit == IntensityUnit::heartRateZone || t.unit == IntensityUnit::paceZone) {
    // The zone's middle; the bounds are stored in the unit's own figures already.
    f.value = convertIntensityToDisplayUnit(t.unit, t.value, s);
    f.minimum = t.minValue;
    f.maximum = t.maxValue;
    return f;
  }
  double v = t.value;
  // A value of 0 with bounds counts as not given: 200 and 240 stand for 220, and a single bound
  // stands for itself.
  if (v == 0.0 && (t.minValue || t.maxValue)) {
    v = t.minValue && t.maxValue ? (*t.minValue + *t.maxValue) / 2.0 : t.minValue ? *t.minValue : *t.maxValue;
  }
  f.value = convertIntensityToDisplayUnit(t.unit, v, s);
  if (t.minValue) f.minimum = convertIntensityToDisplayUnit(t.unit, *t.minValue, s);
  if (t.maxValue) f.maximum = convertIntensityToDisplayUnit(t.unit, *t.maxValue, s);
  return f;
}

// Declared ahead because blocks and steps call each other for nested repeats.
double blockMinutesOnce(const std::vector<WorkoutStep>& steps);

// An empty repeat block takes no time. Three rounds of steps lasting 2 and 1 minutes take 9.
double stepTotalMinutes(const WorkoutStep& step) {
  if (step.type == StepType::repetition && step.steps) {
    if (step.steps->empty()) return 0.0;
    return blockMinutesOnce(*step.steps) * previewRepeatRounds(step);
  }
  return previewStepMinutes(step);
}

double blockMinutesOnce(const std::vector<WorkoutStep>& steps) {
  double total = 0.0;
  for (const auto& s : steps) total += stepTotalMinutes(s);
  return total;
}

// t is the running clock: it enters as the step's start and leaves as its end, through nested
// repeats too, so the points come out in time order.
void appendStep(const WorkoutStep& step, double& t, const QString& key, const athlete::AthleteSettings* s,
                std::vector<PreviewChartPoint>& out) {
  if (step.type == StepType::repetition && step.steps) {
    const int rounds = step.steps->empty() ? 0 : previewRepeatRounds(step);
    for (int r = 0; r < rounds; ++r)
      for (const auto& sub : *step.steps) appendStep(sub, t, key, s, out);
    return;
  }
  // Points are set at the start, at half-minute marks and at the end. A 2-minute step from 0 gives
  // 0, 0.5, 1, 1.5 and 2; the next step starts with its own point at 2, which lets the intensity
  // jump there.
  const double d = previewStepMinutes(step);
  const StepFigures f = stepFigures(step, key, s);
  auto point = [&](double at) {
    out.push_back({at, f.value, f.minimum, f.maximum, step.name, step.intensityClass});
  };
  point(t);
  if (d > 0.5) {
    // Stops short of t + d, so the end point is not added twice.
    for (int k = 1; t + 0.5 * k < t + d; ++k) point(t + 0.5 * k);
  }
  point(t + d);
  t += d;
}

}  // namespace

// An unknown key is shown as it is.
QString previewUnitDisplayName(const QString& key, const athlete::AthleteSettings* settings) {
  if (key == QLatin1String("heartRate")) return l10n::uiText(l10n::PlanningText::previewHeartRateBpm);
  if (key == QLatin1String("power")) return l10n::uiText(l10n::PlanningText::previewPowerW);
  if (key == QLatin1String("pace")) return miles(settings) ? l10n::uiText(l10n::PlanningText::previewPaceMinMi) : l10n::uiText(l10n::PlanningText::previewPaceMinKm);
  if (key == QLatin1String("rpe")) return QStringLiteral("RPE");
  return key;
}

QColor previewUnitColor(const QString& key) {
  if (key == QLatin1String("heartRate")) return QColor::fromRgba(0xFFF44336);
  if (key == QLatin1String("power")) return QColor::fromRgba(0xFFFF9800);
  if (key == QLatin1String("pace")) return QColor::fromRgba(0xFF2196F3);
  if (key == QLatin1String("rpe")) return QColor::fromRgba(0xFF4CAF50);
  return QColor::fromRgba(0xFF9E9E9E);
}

// Units that share a key share an axis: percentages, beats and heart rate zones are all plotted as
// heart rate.
QString previewUnitKey(IntensityUnit unit) {
  switch (unit) {
    case IntensityUnit::percentOfThresholdHr:
    case IntensityUnit::heartRate:
    case IntensityUnit::heartRateZone: return QStringLiteral("heartRate");
    case IntensityUnit::pace:
    case IntensityUnit::paceZone: return QStringLiteral("pace");
    case IntensityUnit::power: return QStringLiteral("power");
    case IntensityUnit::rpe: return QStringLiteral("rpe");
    case IntensityUnit::none: return {};
  }
  return {};
}

// Tries heart rate, power and pace in that order on the targets of the given steps themselves,
// without looking into repeat blocks. When none is found, heartRate is the default, also for steps
// with just rpe targets.
QString preferredPreviewUnit(const std::vector<WorkoutStep>& steps) {
  const auto any = [&](const QString& key) {
    return std::any_of(steps.begin(), steps.end(), [&](const WorkoutStep& s) {
      return s.intensityTarget && previewUnitKey(s.intensityTarget->unit) == key;
    });
  };
  if (any(QStringLiteral("heartRate"))) return QStringLiteral("heartRate");
  if (any(QStringLiteral("power"))) return QStringLiteral("power");
  if (any(QStringLiteral("pace"))) return QStringLiteral("pace");
  return QStringLiteral("heartRate");
}

// The set removes duplicates and sorts the keys, so the order is heartRate, pace, power, rpe
// whatever the steps' order. The list is not empty even without targets.
QStringList availablePreviewUnits(const std::vector<WorkoutStep>& steps) {
  std::set<QString> keys;
  for (const auto& s : steps)
    if (s.intensityTarget) {
      const QString k = previewUnitKey(s.intensityTarget->unit);
      if (!k.isEmpty()) keys.insert(k);
    }
  if (keys.empty()) return {QStringLiteral("heartRate")};
  QStringList out;
  for (const auto& k : keys) out << k;
  return out;
}

// Times are exact, so 90 seconds give 1.5; negative or non-finite ones give 0. Distances and
// repetitions get a nominal width instead: 400 metres and 10 kilometres both take 5 minutes.
double previewStepMinutes(const WorkoutStep& step) {
  switch (step.length.unit) {
    case LengthUnit::second: return std::isfinite(step.length.value) ? std::max(0.0, step.length.value) / 60.0 : 0.0;
    case LengthUnit::meter:
    case LengthUnit::mile:
    case LengthUnit::kilometer:
    case LengthUnit::yard: return 5.0;
    case LengthUnit::repetition: return 1.0;
  }
  return 0.0;
}

// A missing condition, a type other than count or time, or a non-finite value gives one round.
int previewRepeatRounds(const WorkoutStep& block) {
  if (!block.repeatCondition) return 1;
  const RepeatCondition& c = block.repeatCondition->type == RepeatConditionType::stepCount ||
                                     block.repeatCondition->type == RepeatConditionType::time
                                 ? *block.repeatCondition
                                 : RepeatCondition::stepCount(1);
  if (!std::isfinite(c.value)) return 1;
  // The count is cut to a whole number, 3.7 to 3, and clamped before the cast because a double too
  // large for int has no defined conversion. A count of 0 removes the block from the chart.
  if (c.type == RepeatConditionType::stepCount)
    return static_cast<int>(std::clamp(std::trunc(c.value), 0.0, static_cast<double>(kMaxPreviewRounds)));
  // Until the time is reached: whole rounds, at least one.
  const double once = block.steps ? blockMinutesOnce(*block.steps) * 60.0 : 0.0;
  // A block without duration would divide by zero below.
  if (once <= 0.0) return 1;
  // Both figures are in seconds: a block of 240 repeated until 600 gives 2.5, rounded up to 3
  // rounds.
  const double rounds = std::ceil(std::max(0.0, c.value) / once);
  return static_cast<int>(std::clamp(rounds, 1.0, static_cast<double>(kMaxPreviewRounds)));
}

// Returns no value for a non-finite figure, for unit none and for a zone index that cannot be
// resolved.
std::optional<double> convertIntensityToDisplayUnit(IntensityUnit unit, double x, const athlete::AthleteSettings* s) {
  if (!std::isfinite(x)) return std::nullopt;
  switch (unit) {
    // A fixed factor, independent of the athlete's settings: 100 becomes 185.
    case IntensityUnit::percentOfThresholdHr: return x * 1.85;
    case IntensityUnit::heartRate:
    case IntensityUnit::power:
    case IntensityUnit::rpe: return x;
    // Zone numbers arrive as doubles and are cut to an index, so 2.9 means index 2.
    case IntensityUnit::heartRateZone: return zoneHeartRate(static_cast<int>(std::trunc(x)), s);
    // Stored paces are seconds per the athlete's own distance unit.
    case IntensityUnit::pace: return x / 60.0;
    case IntensityUnit::paceZone: return zonePace(static_cast<int>(std::trunc(x)), s);
    case IntensityUnit::none: return std::nullopt;
  }
  return std::nullopt;
}

std::vector<PreviewChartPoint> previewChartPoints(const std::vector<WorkoutStep>& steps, const QString& key,
                                                  const athlete::AthleteSettings* settings) {
  std::vector<PreviewChartPoint> out;
  double t = 0.0;
  for (const auto& step : steps) appendStep(step, t, key, settings, out);
  return out;
}

// Spans the given values and, when shown, the zone bounds, then adds a margin of a tenth of the
// span. Values from 120 to 180 give 114 to 186. With nothing to span, heart rate gets 95 to 190
// and other keys get no range.
std::optional<PreviewChartAxisRange> computePreviewYAxisRange(const athlete::AthleteSettings* s,
                                                              const std::vector<double>& values, const QString& key,
                                                              bool showHr, bool showPace) {
  const bool pace = key == QLatin1String("pace");
  std::vector<double> taken = values;
  bool zones = false;
  if (s && key == QLatin1String("heartRate") && showHr && !s->heartRateZones.empty()) {
    double lo = INFINITY, hi = -INFINITY;
    for (const auto& z : s->heartRateZones) {
      lo = std::min(lo, static_cast<double>(z.lowerBound));
      hi = std::max(hi, static_cast<double>(z.upperBound));
    }
    taken.push_back(lo);
    taken.push_back(hi);
    zones = true;
  } else if (s && pace && showPace && !s->paceZones.empty()) {
    for (const auto& z : s->paceZones) {
      taken.push_back(z.lowerBound);
      taken.push_back(z.upperBound);
    }
    zones = true;
  }
  // Past this check taken holds at least one number, which the dereferences below need.
  if (values.empty() && !zones) {
    if (key == QLatin1String("heartRate")) return PreviewChartAxisRange{95, 190};
    return std::nullopt;
  }
  const auto [lo, hi] = std::minmax_element(taken.begin(), taken.end());
  double span = *hi - *lo;
  // Equal values would give an axis without height, so a span is assumed. A heart rate of 150
  // throughout gets the minimum margin of 2 and runs from 148 to 152.
  if (!(span > 0)) span = pace ? 0.5 : 10.0;
  const double margin = std::max(0.1 * span, pace ? 0.1 : 2.0);
  PreviewChartAxisRange r{*lo - margin, *hi + margin};
  // The margin alone must not push the axis below zero when no value is negative.
  if (r.minimum < 0 && *lo >= 0) r.minimum = 0;
  return r;
}

// Without settings, or with the zones of this key switched off, there are no bands. Zones past the
// fifth are grey.
std::vector<ui::ChartBand> previewZoneBands(const athlete::AthleteSettings* s, const QString& key, bool showHr,
                                            bool showPace) {
  std::vector<ui::ChartBand> out;
  if (!s) return out;
  static const QRgb kHr[] = {0xFFF8B195, 0xFFF67280, 0xFFC06C84, 0xFF6C5B7B, 0xFF355C7D};
  static const QRgb kPace[] = {0xFF9DB4C0, 0xFF5C89A8, 0xFF7B6B8C, 0xFF503D6E, 0xFF2A4B6D};
  const auto band = [](double a, double b, QColor fill, const QString& name) {
    ui::ChartBand x;
    // The bounds may come in either order; the band needs the smaller one first.
    x.start = std::min(a, b);
    x.end = std::max(a, b);
    x.fill = fill;
    x.text = name;
    x.textColor = QColor::fromRgba(0xFF616161);
    return x;
  };
  if (key == QLatin1String("heartRate") && showHr) {
    for (std::size_t i = 0; i < s->heartRateZones.size(); ++i) {
      const auto& z = s->heartRateZones[i];
      const QColor c = i < 5 ? QColor::fromRgba(kHr[i]) : QColor::fromRgba(0xFF9E9E9E);
      out.push_back(band(static_cast<double>(z.lowerBound), static_cast<double>(z.upperBound), ui::kit::withOpacity(c, 0.2), ui::zoneDisplayName(z.name)));
    }
  } else if (key == QLatin1String("pace") && showPace) {
    for (std::size_t i = 0; i < s->paceZones.size(); ++i) {
      const auto& z = s->paceZones[i];
      const QColor c = i < 5 ? QColor::fromRgba(kPace[i]) : QColor::fromRgba(0xFF9E9E9E);
      out.push_back(band(z.lowerBound, z.upperBound, ui::kit::withOpacity(c, 0.3), ui::zoneDisplayName(z.name)));
    }
  }
  return out;
}

// Turns neighbouring points into coloured stretches and joins touching ones of the same colour.
// The four half-minute stretches of a 2-minute step become one band from 0 to 2, and a following
// step of the same colour extends it.
std::vector<ui::ChartBand> previewPhaseBands(const std::vector<PreviewChartPoint>& points) {
  std::vector<ui::ChartBand> out;
  for (std::size_t i = 0; i + 1 < points.size(); ++i) {
    const auto& a = points[i];
    const auto& b = points[i + 1];
    // The end of one step and the start of the next share a time, so there is no width between
    // them.
    if (a.timeMinutes == b.timeMinutes) continue;
    const QColor fill = getPhaseIntensityClassColor(a.intensityClass, 0.2);
    // Exact comparison works here because a step's end and the next one's start come from the same
    // addition.
    if (!out.empty() && out.back().fill == fill && out.back().end == a.timeMinutes) {
      out.back().end = b.timeMinutes;
      continue;
    }
    ui::ChartBand band;
    band.start = a.timeMinutes;
    band.end = b.timeMinutes;
    band.fill = fill;
    out.push_back(band);
  }
  return out;
}

// Groups points by step name and intensity, so the rounds of a repeated step share one label. It
// sits midway between the group's first and last point: rounds at 0 to 1 and 2 to 3 are labelled
// at 1.5.
std::vector<ui::ChartAnnotation> previewPhaseAnnotations(const std::vector<PreviewChartPoint>& points, const QString& key) {
  struct Group {
    const PreviewChartPoint* first = nullptr;
    const PreviewChartPoint* last = nullptr;
  };
  // Keeps the groups in order of first appearance, since the map sorts them by id.
  std::vector<QString> order;
  std::map<QString, Group> groups;
  for (const auto& p : points) {
    // Seventeen digits are enough to tell two different doubles apart.
    const QString id = p.stepName + QLatin1Char('_') + (p.intensity ? QString::number(*p.intensity, 'g', 17) : QStringLiteral("null"));
    auto [it, fresh] = groups.try_emplace(id);
    if (fresh) {
      order.push_back(id);
      it->second.first = &p;
    }
    it->second.last = &p;
  }
  std::vector<ui::ChartAnnotation> out;
  QColor background = previewUnitColor(key);
  background.setAlphaF(0.8f);
  for (std::size_t i = 0; i < order.size(); ++i) {
    // Every second group goes unlabelled, which leaves room between labels. Groups without
    // intensity are skipped below but still count in this alternation.
    if (i % 2 == 1) continue;
    const Group& g = groups[order[i]];
    if (!g.first->intensity) continue;
    ui::ChartAnnotation a;
    a.x = (g.first->timeMinutes + g.last->timeMinutes) / 2.0;
    a.y = *g.first->intensity;
    a.text = formatPreviewValue(key, *g.first->intensity);
    a.textColor = Qt::white;
    a.background = background;
    a.textPixelSize = 12;
    out.push_back(a);
  }
  return out;
}

// Lists a name once, with the intensity class of its first appearance. A repeat block comes before
// the steps inside it.
std::vector<PreviewLegendEntry> previewLegendEntries(const std::vector<WorkoutStep>& steps) {
  std::vector<PreviewLegendEntry> out;
  std::set<QString> seen;
  const std::function<void(const std::vector<WorkoutStep>&)> walk = [&](const std::vector<WorkoutStep>& list) {
    for (const auto& s : list) {
      if (seen.insert(s.name).second) out.push_back({s.name, s.intensityClass});
      if (s.steps) walk(*s.steps);
    }
  };
  walk(steps);
  return out;
}

QString formatPreviewDuration(double minutes) {
  // Rounding to milliseconds first keeps a tiny floating-point shortfall from costing a whole
  // second. 1.5 gives 01:30 and 75 gives 1:15:00.
  const qint64 ms = std::llround(minutes * 60000.0);
  const qint64 totalSeconds = ms / 1000;
  const qint64 h = totalSeconds / 3600, m = (totalSeconds % 3600) / 60, s = totalSeconds % 60;
  const QString ms2 = QStringLiteral("%1:%2").arg(m, 2, 10, QLatin1Char('0')).arg(s, 2, 10, QLatin1Char('0'));
  return h > 0 ? QString::number(h) + QLatin1Char(':') + ms2 : ms2;
}

QString formatPreviewPace(double minutes) {
  if (!std::isfinite(minutes)) return QStringLiteral("-");
  // The total is rounded before it is split, so the seconds cannot show 60: 4.999 gives 5:00.
  // There is no hour part.
  const qint64 total = std::llround(minutes * 60.0);
  return QStringLiteral("%1:%2").arg(total / 60).arg(total % 60, 2, 10, QLatin1Char('0'));
}

QString formatPreviewValue(const QString& key, double value) {
  if (key == QLatin1String("pace")) return formatPreviewPace(value);
  return QString::number(std::llround(value));
}

// Names the step of the last point at or before x, so where two steps meet the later one is named.
// Before the first point, the first step is used. Series without a value get no line.
QStringList previewTooltipLines(const std::vector<PreviewChartPoint>& points, double x, const QString& key,
                                const std::vector<std::pair<QString, std::optional<double>>>& seriesValues) {
  QStringList lines;
  lines << l10n::uiText(l10n::PlanningText::previewTimeLine).arg(formatPreviewDuration(x));
  const PreviewChartPoint* at = points.empty() ? nullptr : &points.front();
  for (const auto& p : points) {
    // Stopping at the first later point relies on the points being in time order.
    if (p.timeMinutes <= x) at = &p;
    else break;
  }
  lines << l10n::uiText(l10n::PlanningText::previewStepLine).arg(at && !at->stepName.isEmpty() ? at->stepName : l10n::uiText(l10n::PlanningText::previewNotAvailable));
  for (const auto& [name, value] : seriesValues)
    if (value) lines << name + QStringLiteral(": ") + formatPreviewValue(key, *value);
  return lines;
}

// The points come first because the range, phase bands and labels are computed from them. Minimum
// and maximum figures also enter the range, so a target's bounds fit on the axis.
PreviewChartData buildPreviewChartData(const std::vector<WorkoutStep>& steps, const QString& key,
                                       const athlete::AthleteSettings* settings, bool showHr, bool showPace) {
  PreviewChartData d;
  d.key = key;
  d.points = previewChartPoints(steps, key, settings);
  std::vector<double> values;
  for (const auto& p : d.points) {
    if (p.intensity) {
      d.anyIntensity = true;
      values.push_back(*p.intensity);
    }
    if (p.intensityMin) {
      d.anyMin = true;
      values.push_back(*p.intensityMin);
    }
    if (p.intensityMax) {
      d.anyMax = true;
      values.push_back(*p.intensityMax);
    }
  }
  d.range = computePreviewYAxisRange(settings, values, key, showHr, showPace);
  // When no point has a main value, bounds alone do not shape the heart rate axis; it follows the
  // shown zones, or 95 to 190 without them.
  if (!d.anyIntensity && key == QLatin1String("heartRate"))
    d.range = computePreviewYAxisRange(settings, {}, key, showHr, showPace);
  d.zoneBands = previewZoneBands(settings, key, showHr, showPace);
  d.phaseBands = previewPhaseBands(d.points);
  d.annotations = previewPhaseAnnotations(d.points, key);
  return d;
}

}  // namespace vadavuv::planning
