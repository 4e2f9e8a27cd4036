/*
 * Turns a session's figures into text rows of minimum, maximum, average and unit, and lays them
 * out as a grid of labels. Minima come mostly from the lap samples, while maxima and averages come
 * mostly from the figures stored on the session. Pace is the exception, as its slowest value is
 * also read from the samples. Values stay in their stored units until a row is written, when the
 * display units convert them. The widget builds its rows once, in its constructor, so a later
 * change to the session does not reach it.
 */
#include "features/training/screens/components/metric_statistics_table.h"

#include "features/training/screens/components/details_text.h"
#include "features/training/screens/details_view/session_laps.h"
#include "features/training/efficiency/efficiency_calculator.h"
#include "features/training/model/session_model.h"
#include "features/training/model/session_sports.h"
#include "vadavuv_ui_library/utils/sport_display_name.h"
#include "vadavuv_ui_library/theme/theme_controller.h"
#include "vadavuv_ui_library/theme/vadavuv_theme_data.h"
#include "vadavuv_ui_library/utils/formatters.h"

#include <QGridLayout>
#include <QLabel>

#include <algorithm>
#include <cmath>
#include <limits>
#include "l10n/texts/graph_texts.h"
#include "l10n/texts/home_texts.h"
#include "l10n/texts/session_texts.h"

namespace vadavuv::training {

namespace {

// Zero, negative and NaN values all fail the comparison and read "-", so 0 can stand for "no
// figure" in the rows below.
QString number(double value, int decimals) { return value > 0 ? ui::toFixed(value, decimals) : QStringLiteral("-"); }

// Lowers `best` in place, so one variable can be carried from lap to lap. The caller starts it at
// infinity: samples of 0, 5 and 3 leave it at 3, and a series without positive samples leaves it
// as it was.
template <class Series>
void gatherPositiveMin(const Series& series, double& best) {
  for (const auto& entry : series) {
    const double v = static_cast<double>(entry.value);
    if (v > 0 && v < best) best = v;
  }
}

// Fastest and slowest moving pace and the mean pace of some laps' samples (standing has no
// pace); 0 where there is none.
struct LapPaces {
  double fastest = 0, slowest = 0, average = 0;
};

// Every counted sample weighs the same, whatever time or distance it covers. Samples of 4, 0 and 6
// give fastest 4, slowest 6 and average 5, since the 0 is not counted.
LapPaces pacesOfLaps(const std::vector<Lap>& laps) {
  LapPaces out;
  double sum = 0;
  std::size_t count = 0;
  for (const auto& lap : laps)
    for (const auto& entry : lap.paceSamples) {
      // The negated test also drops NaN, which `entry.value <= 0` would let through.
      if (!(entry.value > 0) || !std::isfinite(entry.value)) continue;
      // The first counted sample has to set the fastest pace outright, because a minimum taken
      // against the initial 0 would stay 0.
      out.fastest = count == 0 ? entry.value : std::min(out.fastest, entry.value);
      out.slowest = std::max(out.slowest, entry.value);
      sum += entry.value;
      ++count;
    }
  if (count > 0) out.average = sum / static_cast<double>(count);
  return out;
}

}  // namespace

double minValueFromLaps(const TrainingSession& session, const QString& metric) {
  const auto laps = flattenedLaps(session);
  if (laps.empty()) return 0;
  if (metric == QStringLiteral("altitude")) return session.altitudeMin;
  // Infinity means that no positive sample has been found yet; the return statement tests for it.
  double best = std::numeric_limits<double>::infinity();
  double fallback = 0;
  for (const auto& lap : laps) {
    if (metric == QStringLiteral("pace")) gatherPositiveMin(lap.paceSamples, best);
    else if (metric == QStringLiteral("hr")) gatherPositiveMin(lap.hrSamples, best);
    else if (metric == QStringLiteral("speed")) gatherPositiveMin(lap.speedSamples, best);
    else if (metric == QStringLiteral("cadence")) gatherPositiveMin(lap.cadenceSamples, best);
    else if (metric == QStringLiteral("power")) gatherPositiveMin(lap.powerSamples, best);
    else return 0;
  }
  // The last branch can only be power: there is at least one lap here, so the loop has already
  // returned for an unknown name.
  if (metric == QStringLiteral("pace")) fallback = session.paceMax;
  else if (metric == QStringLiteral("hr")) fallback = static_cast<double>(session.hrAverage);
  else if (metric == QStringLiteral("speed")) fallback = session.speedAvg;
  else if (metric == QStringLiteral("cadence")) fallback = session.cadenceAverage;
  else fallback = session.powerAverage;
  return std::isfinite(best) ? best : fallback;
}

QString formatPaceSeconds(double seconds) {
  // The upper bound keeps the rounded value well inside the range of a 64-bit integer. NaN fails
  // the first test.
  if (!(seconds > 0) || !std::isfinite(seconds) || seconds > 1e12) return QStringLiteral("-");
  // Whole seconds first, so 299.7 s reads 5:00 and never 4:60.
  const qint64 total = std::llround(seconds);
  // Minutes are not split into hours, and seconds are padded to two digits: 245.4 s reads 4:05 and
  // 3700 s reads 61:40.
  return QStringLiteral("%1:%2").arg(total / 60).arg(total % 60, 2, 10, QLatin1Char('0'));
}

std::vector<StatisticRow> buildStatisticRows(const TrainingSession& s, const DisplayUnits& units) {
  std::vector<StatisticRow> rows;
  // Paces are stored in minutes per km; the text is minutes and seconds, per km or mile, and per
  // 100 m or 100 yd for a swim.
  const auto paceFor = [&units](const QString& type) {
    // Whether the sport is a swim is worked out once and copied into the returned function, so the
    // type string need not outlive this call. The units are held by reference, so the function
    // must not be kept after the rows are built.
    return [&units, swim = isSwimType(type)](double minutes) {
      // The swim conversion already yields seconds, while the other yields minutes: a converted
      // pace of 5.5 becomes 330 s and reads 5:30.
      return formatPaceSeconds(swim ? units.swimPaceSeconds(minutes) : units.pace(minutes) * 60.0);
    };
  };
  const auto paceUnitFor = [&units](const QString& type) { return isSwimType(type) ? units.swimPaceUnit() : units.paceUnit(); };
  // Min is the fastest pace, Max the slowest moving one.
  if (spansSeveralSports(s)) {
    // A pace over swim, ride and run means nothing: one row per sub-session with a pace, rides left out.
    for (const auto& sub : s.sessions) {
      if (EfficiencyCalculator::isCyclingType(sub.type)) continue;
      const LapPaces p = pacesOfLaps(sub.laps);
      // A fastest pace of 0 means that the laps hold no usable pace sample, so the sub-session
      // gets no row.
      if (p.fastest <= 0) continue;
      const auto pace = paceFor(sub.type);
      // The stored average wins; the mean of the samples only stands in when none is stored.
      rows.push_back({l10n::uiText(l10n::SessionText::detailsPaceOfSport).arg(ui::sportDisplayName(sub.type)), pace(p.fastest), pace(p.slowest),
                      pace(sub.paceAverage > 0 ? sub.paceAverage : p.average), paceUnitFor(sub.type)});
    }
  } else if (s.paceAverage > 0 || s.paceMax > 0) {
    // With a single sport the first sub-session speaks for all; the session's own type is used
    // only when there are no sub-sessions.
    const QString type = s.sessions.empty() ? s.type : s.sessions.front().type;
    const auto pace = paceFor(type);
    rows.push_back({l10n::uiText(l10n::GraphText::graphVariablePace), pace(minValueFromLaps(s, QStringLiteral("pace"))),
                    pace(pacesOfLaps(flattenedLaps(s)).slowest), pace(s.paceAverage), paceUnitFor(type)});
  }
  // One of the two figures is enough for the row, and the other then reads "-". Speed, power and
  // cadence follow the same rule.
  if (s.hrAverage > 0 || s.hrMax > 0) {
    rows.push_back({l10n::uiText(l10n::GraphText::graphVariableHeartRate), number(minValueFromLaps(s, QStringLiteral("hr")), 0),
                    number(static_cast<double>(s.hrMax), 0), number(static_cast<double>(s.hrAverage), 0),
                    QStringLiteral("bpm")});
  }
  if (s.speedAvg > 0 || s.speedMax > 0) {
    rows.push_back({l10n::uiText(l10n::GraphText::graphVariableSpeed), number(units.speed(minValueFromLaps(s, QStringLiteral("speed"))), 1),
                    number(units.speed(s.speedMax), 1), number(units.speed(s.speedAvg), 1), units.speedUnit()});
  }
  if (s.powerAverage > 0 || s.powerMax > 0) {
    rows.push_back({l10n::uiText(l10n::HomeText::homePmcPower), number(minValueFromLaps(s, QStringLiteral("power")), 0),
                    number(s.powerMax, 0), number(s.powerAverage, 0), QStringLiteral("W")});
  }
  if (s.cadenceAverage > 0 || s.cadenceMax > 0) {
    // A run's cadence in steps a minute, a ride's in revolutions; a race of several sports by its own type.
    const QString sport = spansSeveralSports(s) || s.sessions.empty() ? s.type : s.sessions.front().type;
    // Captures the local sport by reference, so it is only valid inside this block.
    const auto cadence = [&](double v) { return number(units.cadence(v, sport), 0); };
    rows.push_back({l10n::uiText(l10n::GraphText::graphVariableCadence), cadence(minValueFromLaps(s, QStringLiteral("cadence"))),
                    cadence(s.cadenceMax), cadence(s.cadenceAverage), DisplayUnits::cadenceUnit(sport)});
  }
  if (s.altitudeAverage > 0 || s.altitudeMax > 0 || s.altitudeMin > 0) {
    rows.push_back({l10n::uiText(l10n::GraphText::graphVariableAltitude), number(units.elevation(s.altitudeMin), 0),
                    number(units.elevation(s.altitudeMax), 0), number(units.elevation(s.altitudeAverage), 0),
                    units.elevationUnit()});
  }
  return rows;
}

MetricStatisticsTable::MetricStatisticsTable(const TrainingSession& session, const DisplayUnits& units, QWidget* parent)
    : QWidget(parent), rows_(buildStatisticRows(session, units)) {
  setObjectName(QStringLiteral("metricStatisticsTable"));
  // Without rows no layout is made. The explicit hide also keeps the widget hidden when its parent
  // is shown.
  if (rows_.empty()) {
    setVisible(false);
    return;
  }
  const auto& theme = ui::currentTheme();
  auto* grid = new QGridLayout(this);
  grid->setContentsMargins(0, 0, 0, 0);
  grid->setHorizontalSpacing(24);
  grid->setVerticalSpacing(8);
  const QStringList heads{QString(), QStringLiteral("Min"), QStringLiteral("Max"), l10n::uiText(l10n::SessionText::detailsAvgColumn), QString()};
  // One entry for each heading, indexed by the same counter, so a new column needs an entry in
  // both lists. The label column takes 25 of 82 parts, about 30% of the stretch.
  const int stretch[] = {25, 15, 15, 15, 12};
  for (int c = 0; c < heads.size(); ++c) {
    auto* head = styledLabel(heads[c], theme.labelSmall.withWeight(600), this,
                             ui::withOpacity(theme.colorScheme.onSurface, 0.7));
    head->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    grid->addWidget(head, 0, c);
    grid->setColumnStretch(c, stretch[c]);
  }
  // Row 0 holds the headings.
  int r = 1;
  for (const auto& row : rows_) {
    // The order must match the headings above, and the styling below relies on the label being
    // column 0 and the unit column 4.
    const QStringList cells{row.label, row.min, row.max, row.avg, row.unit};
    for (int c = 0; c < cells.size(); ++c) {
      const auto style = c == 0 ? theme.bodyMedium.withWeight(500) : (c == 4 ? theme.labelSmall : theme.bodyMedium);
      auto* cell = styledLabel(cells[c], style, this,
                               c == 4 ? ui::withOpacity(theme.colorScheme.onSurface, 0.6) : QColor());
      cell->setAlignment((c == 0 ? Qt::AlignLeft : Qt::AlignRight) | Qt::AlignVCenter);
      grid->addWidget(cell, r, c);
    }
    ++r;
  }
}

}  // namespace vadavuv::training

#include "moc_metric_statistics_table.cpp"
