/*
 * Works out the figures of a selection and lays them out as labelled numbers.
 * selectionStatistics() goes through the variables in their fixed order, takes each one's finite
 * values and has addVariableFigures() choose, convert and word its figures; the duration comes
 * last. buildSelectionStatisticsWrap() draws the finished list in the order given and needs to
 * know nothing of variables or units.
 */
#include "features/training/screens/components/graph/selection_statistics.h"

#include "features/training/screens/details_view/display_units.h"

#include "vadavuv_ui_library/layout/flow_layout.h"
#include "vadavuv_ui_library/utils/formatters.h"
#include "utils/number_statistics.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>
#include "l10n/number_format.h"
#include "l10n/texts/metrics_texts.h"
#include "l10n/texts/session_texts.h"

namespace vadavuv::training {

namespace {

// `index` is the variable's place in sampleVariableKeys(), which the row's values follow. Values
// that are not finite are left out, as a single NaN would spoil a mean.
std::vector<double> finiteColumn(const std::vector<ChartRow>& rows, std::size_t index) {
  std::vector<double> out;
  for (const auto& r : rows)
    if (std::isfinite(r.values[index])) out.push_back(r.values[index]);
  return out;
}

constexpr double kSelectionMetresPerMile = 1609.344;
// About 0.6214. Speeds are multiplied by it and paces divided: 10 km/h is 6.2 mph, but a mile
// takes longer than a kilometre.
constexpr double kSelectionMilesPerKm = 1000.0 / kSelectionMetresPerMile;

// Decimal minutes per km as m:ss per the athlete's unit, rounded to whole seconds.
QString selectionPaceText(double minutesPerKm, bool miles) {
  const double minutes = miles ? minutesPerKm / kSelectionMilesPerKm : minutesPerKm;
  // Rounded before the split into minutes and seconds, so 4.995 min/km is 299.7 s, then 300, and
  // reads 5:00 rather than 4:60. In miles, 5.0 min/km becomes 482.8 s and reads 8:03.
  const long total = std::lround(minutes * 60.0);
  return QStringLiteral("%1:%2").arg(total / 60).arg(total % 60, 2, 10, QLatin1Char('0'));
}

// The metres covered from the first distance to the last: the sum of the rises, so that a
// counter starting again at 0 takes nothing away.
double coveredMetres(const std::vector<double>& distances) {
  // Distances 100, 400, 0, 50 give 300 + 50 = 350; the fall to 0 counts as nothing. Fewer than two
  // values give 0.
  double covered = 0.0;
  for (std::size_t i = 1; i < distances.size(); ++i)
    if (distances[i] > distances[i - 1]) covered += distances[i] - distances[i - 1];
  return covered;
}

QString rounded(double v) { return QString::number(std::lround(v)); }
QString fixed(double v, int decimals) { return l10n::formatFixed(v, decimals); }
// This and minOf() need at least one value, since they dereference the iterator found;
// addVariableFigures() returns early on an empty list.
double maxOf(const std::vector<double>& v) { return *std::max_element(v.begin(), v.end()); }
double minOf(const std::vector<double>& v) { return *std::min_element(v.begin(), v.end()); }

// Takes the values by copy because the pace filter removes some. Speeds come in km/h, paces in
// minutes per km and distances in metres. A key without a branch adds nothing.
void addVariableFigures(std::vector<SelectionStatistic>& out, const QString& key, std::vector<double> values,
                        bool miles) {
  const auto add = [&out](QString label, QString value, QString unit) {
    out.push_back({std::move(label), std::move(value), std::move(unit)});
  };
  // A pace of 0 or less would otherwise win as the best one. This stands before the test for
  // emptiness, so a column of zeros alone yields no pace figures.
  if (key == QLatin1String("pace")) std::erase_if(values, [](double p) { return p <= 0.0; });
  if (values.empty()) return;
  const double mean = ui::getAverageForNumberList(values);
  if (key == QLatin1String("hr")) {
    add(l10n::uiText(l10n::SessionText::statsAvgHr), rounded(mean), QStringLiteral("bpm"));
    add(l10n::uiText(l10n::SessionText::statsMaxHr), rounded(maxOf(values)), QStringLiteral("bpm"));
    add(l10n::uiText(l10n::SessionText::statsMinHr), rounded(minOf(values)), QStringLiteral("bpm"));
  } else if (key == QLatin1String("speed")) {
    const double scale = miles ? kSelectionMilesPerKm : 1.0;
    const QString unit = miles ? QStringLiteral("mph") : QStringLiteral("km/h");
    add(l10n::uiText(l10n::SessionText::statsAvgSpeed), fixed(mean * scale, 1), unit);
    add(l10n::uiText(l10n::SessionText::statsMaxSpeed), fixed(maxOf(values) * scale, 1), unit);
  } else if (key == QLatin1String("pace")) {
    const QString unit = miles ? QStringLiteral("min/mi") : QStringLiteral("min/km");
    add(l10n::uiText(l10n::SessionText::statsAvgPace), selectionPaceText(mean, miles), unit);
    // The best pace is the smallest value: the fewest minutes for the distance.
    add(l10n::uiText(l10n::SessionText::statsBestPace), selectionPaceText(minOf(values), miles), unit);
  } else if (key == QLatin1String("power")) {
    add(l10n::uiText(l10n::SessionText::statsAvgPower), rounded(mean), QStringLiteral("W"));
    add(l10n::uiText(l10n::SessionText::statsMaxPower), rounded(maxOf(values)), QStringLiteral("W"));
  } else if (key == QLatin1String("cadence")) {
    add("Avg Cadence", rounded(mean), QStringLiteral("rpm"));
    add("Max Cadence", rounded(maxOf(values)), QStringLiteral("rpm"));
  } else if (key == QLatin1String("distance")) {
    // The distance is a running counter, so what was covered is shown instead of a mean or
    // maximum: 5000 m give 5.00 km or 3.11 mi.
    const double metres = coveredMetres(values);
    add(l10n::uiText(l10n::MetricsText::metricFieldDistance), fixed(miles ? metres / kSelectionMetresPerMile : metres / 1000.0, 2),
        miles ? QStringLiteral("mi") : QStringLiteral("km"));
  } else if (key == QLatin1String("altitude")) {
    const DisplayUnits units = DisplayUnits::stored(miles);
    add("Avg Altitude", rounded(units.elevation(mean)), units.elevationUnit());
    add("Max Altitude", rounded(units.elevation(maxOf(values))), units.elevationUnit());
    add("Min Altitude", rounded(units.elevation(minOf(values))), units.elevationUnit());
  }
}

}  // namespace

QString SelectionStatistic::text() const { return unit.isEmpty() ? value : value + QLatin1Char(' ') + unit; }

std::vector<SelectionStatistic> selectionStatistics(const std::vector<ChartRow>& rows, bool miles,
                                                    const std::optional<QStringList>& visible,
                                                    std::optional<Duration> selection) {
  std::vector<SelectionStatistic> out;
  // No rows means no figures at all, not even the duration, so a caller can hide its card on an
  // empty list.
  if (rows.empty()) return out;
  const auto& keys = sampleVariableKeys();
  for (std::size_t i = 0; i < keys.size(); ++i) {
    // No list at all means every variable; an empty list means none, which leaves only the
    // duration.
    if (visible && !visible->contains(keys[i])) continue;
    addVariableFigures(out, keys[i], finiteColumn(rows, i), miles);
  }
  // Without a given length, the span from the first row to the last is used, which relies on the
  // rows being in time order: rows at 1000 and 61000 ms give one minute.
  const Duration span =
      selection ? *selection : Duration(std::chrono::milliseconds(rows.back().msecs() - rows.front().msecs()));
  out.push_back({l10n::uiText(l10n::MetricsText::metricFieldDuration), ui::prettyFormat(span), QString()});
  return out;
}

// The box belongs to `parent` but is put in no layout here; the caller has to add it to one.
QWidget* buildSelectionStatisticsWrap(const std::vector<SelectionStatistic>& stats, QWidget* parent) {
  auto* box = new QWidget(parent);
  box->setObjectName(QStringLiteral("selectionStatistics"));
  auto* flow = new ui::FlowLayout(box, 24, 16);
  const auto text = [](const QString& t, QWidget* p, int pixels, bool bold) {
    auto* label = new QLabel(t, p);
    QFont f = label->font();
    f.setPixelSize(pixels);
    f.setBold(bold);
    label->setFont(f);
    return label;
  };
  for (const auto& stat : stats) {
    auto* item = new QWidget(box);
    item->setObjectName(QStringLiteral("stat_") + stat.label);
    auto* column = new QVBoxLayout(item);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(2);
    // Made without a parent; addLayout() below hands it to the column.
    auto* line = new QHBoxLayout;
    line->setSpacing(3);
    line->addWidget(text(stat.value, item, 14, true));
    if (!stat.unit.isEmpty()) {
      auto* unit = text(stat.unit, item, 11, false);
      unit->setForegroundRole(QPalette::PlaceholderText);
      // Aligned to the bottom, so the smaller unit stands at the foot of the larger number.
      line->addWidget(unit, 0, Qt::AlignBottom);
    }
    line->addStretch(1);
    column->addLayout(line);
    auto* label = text(stat.label, item, 12, false);
    label->setForegroundRole(QPalette::PlaceholderText);
    column->addWidget(label);
    flow->addWidget(item);
  }
  return box;
}

}  // namespace vadavuv::training
