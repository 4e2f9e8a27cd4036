#include "features/training/screens/components/graph/selection_statistics.h"

#include "utils/number_statistics.h"

#include <algorithm>
#include <cmath>

namespace vadavuv::training {

namespace {

std::vector<double> finiteColumn(const std::vector<ChartRow>& rows, const QString& key) {
  std::vector<double> out;
  const auto index = sampleVariableIndex(key);
  for (const auto& r : rows)
    if (index && std::isfinite(r.values[*index])) out.push_back(r.values[*index]);
  return out;
}

constexpr double kSelectionMetresPerMile = 1609.344;

// Decimal minutes per km as m:ss per the athlete's unit.
QString selectionPaceText(double minutesPerKm, bool miles) {
  const double minutes = miles ? minutesPerKm * kSelectionMetresPerMile / 1000.0 : minutesPerKm;
  const int total = static_cast<int>(std::lround(minutes * 60.0));
  return QStringLiteral("%1:%2 %3")
      .arg(total / 60)
      .arg(total % 60, 2, 10, QLatin1Char('0'))
      .arg(miles ? QStringLiteral("/mi") : QStringLiteral("/km"));
}

// The metres covered from the first distance to the last: the sum of the rises, so that a
// counter starting again at 0 takes nothing away.
double coveredMetres(const std::vector<double>& distances) {
  double covered = 0.0;
  for (std::size_t i = 1; i < distances.size(); ++i)
    if (distances[i] > distances[i - 1]) covered += distances[i] - distances[i - 1];
  return covered;
}

}  // namespace

std::vector<std::pair<QString, QString>> selectionStatistics(const std::vector<ChartRow>& rows, bool miles) {
  std::vector<std::pair<QString, QString>> out;
  if (rows.empty()) return out;
  out.emplace_back(QStringLiteral("Duration"), formatElapsed(rows.back().msecs() - rows.front().msecs()));
  const auto distance = finiteColumn(rows, QStringLiteral("distance"));
  if (distance.size() >= 2) {
    const double metres = coveredMetres(distance);
    out.emplace_back(QStringLiteral("Distance"),
                     miles ? QStringLiteral("%1 mi").arg(metres / kSelectionMetresPerMile, 0, 'f', 2)
                           : QStringLiteral("%1 km").arg(metres / 1000.0, 0, 'f', 2));
  }
  const auto hr = finiteColumn(rows, QStringLiteral("hr"));
  if (!hr.empty()) {
    out.emplace_back(QStringLiteral("Avg HR"), QStringLiteral("%1 bpm").arg(std::lround(ui::getAverageForNumberList(hr))));
    out.emplace_back(QStringLiteral("Max HR"), QStringLiteral("%1 bpm").arg(std::lround(ui::getMaxForNumberList(hr))));
  }
  auto pace = finiteColumn(rows, QStringLiteral("pace"));
  std::erase_if(pace, [](double p) { return p <= 0.0; });
  if (!pace.empty()) {
    out.emplace_back(QStringLiteral("Avg Pace"), selectionPaceText(ui::getAverageForNumberList(pace), miles));
    out.emplace_back(QStringLiteral("Best Pace"), selectionPaceText(*std::min_element(pace.begin(), pace.end()), miles));
  }
  const auto power = finiteColumn(rows, QStringLiteral("power"));
  if (!power.empty())
    out.emplace_back(QStringLiteral("Avg Power"), QStringLiteral("%1 W").arg(std::lround(ui::getAverageForNumberList(power))));
  return out;
}

}  // namespace vadavuv::training
