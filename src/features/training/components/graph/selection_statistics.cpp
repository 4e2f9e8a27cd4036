/*
 * Condenses the selected chart rows into label and text pairs, in the fixed order duration,
 * distance, heart rate, pace, power. Each variable is first reduced to its finite values by
 * finiteColumn(), so gaps in the samples neither spoil an average nor count as zero.
 */
#include "features/training/components/graph/selection_statistics.h"

#include "vadavuv_ui_library/utils/number_statistics.h"

#include <algorithm>
#include <cmath>

namespace vadavuv::training {

namespace {

// The result can be shorter than rows and no longer lines up with them by index; an unknown key
// gives an empty list.
std::vector<double> finiteColumn(const std::vector<ChartRow>& rows, const QString& key) {
  std::vector<double> out;
  const auto index = sampleVariableIndex(key);
  for (const auto& r : rows)
    if (index && std::isfinite(r.values[*index])) out.push_back(r.values[*index]);
  return out;
}

// Decimal minutes as m:ss.
QString paceText(double minutes) {
  // Rounds to whole seconds before splitting, so the seconds never read 60: 4.999 minutes are
  // 299.94 s, thus 300 and "5:00 /km".
  const int total = static_cast<int>(std::lround(minutes * 60.0));
  return QStringLiteral("%1:%2 /km").arg(total / 60).arg(total % 60, 2, 10, QLatin1Char('0'));
}

}  // namespace

std::vector<std::pair<QString, QString>> selectionStatistics(const std::vector<ChartRow>& rows) {
  std::vector<std::pair<QString, QString>> out;
  if (rows.empty()) return out;
  // Takes the rows to be in time order.
  out.emplace_back(QStringLiteral("Duration"), formatElapsed(rows.back().msecs() - rows.front().msecs()));
  const auto distance = finiteColumn(rows, QStringLiteral("distance"));
  // The distance is a difference of the last and first finite values, so one value alone says
  // nothing.
  if (distance.size() >= 2) {
    const double metres = distance.back() - distance.front();
    out.emplace_back(QStringLiteral("Distance"), QStringLiteral("%1 km").arg(metres / 1000.0, 0, 'f', 2));
  }
  const auto hr = finiteColumn(rows, QStringLiteral("hr"));
  if (!hr.empty()) {
    out.emplace_back(QStringLiteral("Avg HR"), QStringLiteral("%1 bpm").arg(std::lround(ui::getAverageForNumberList(hr))));
    out.emplace_back(QStringLiteral("Max HR"), QStringLiteral("%1 bpm").arg(std::lround(ui::getMaxForNumberList(hr))));
  }
  auto pace = finiteColumn(rows, QStringLiteral("pace"));
  // A pace of zero or less would otherwise win as the best, since the smallest value is the
  // fastest.
  std::erase_if(pace, [](double p) { return p <= 0.0; });
  if (!pace.empty()) {
    out.emplace_back(QStringLiteral("Avg Pace"), paceText(ui::getAverageForNumberList(pace)));
    out.emplace_back(QStringLiteral("Best Pace"), paceText(*std::min_element(pace.begin(), pace.end())));
  }
  const auto power = finiteColumn(rows, QStringLiteral("power"));
  if (!power.empty())
    out.emplace_back(QStringLiteral("Avg Power"), QStringLiteral("%1 W").arg(std::lround(ui::getAverageForNumberList(power))));
  return out;
}

}  // namespace vadavuv::training
