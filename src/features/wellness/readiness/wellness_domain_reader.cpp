#include "features/wellness/readiness/wellness_domain_reader.h"

#include "vadavuv_logger/log_manager.h"

#include <string>
#include <utility>
#include <vector>

namespace vadavuv::wellness {

namespace {

// A range that ends at a local midnight takes in that day.
QDate wellnessLastDay(const QDateTime& end) {
  const QDateTime local = end.toLocalTime();
  return local.date();
}

}  // namespace

const QStringList& readinessMetricNames() {
  static const QStringList names{"wellness.readiness_score", "wellness.readiness_sleep", "wellness.readiness_hrv",
                                 "wellness.readiness_rhr",   "wellness.readiness_tsb",   "wellness.readiness_confidence"};
  return names;
}

WellnessDomainReader::WellnessDomainReader(ReadinessDataSource source) : source_(std::move(source)) {}

QString WellnessDomainReader::domain() const { return QStringLiteral("wellness"); }

core::QueryRows WellnessDomainReader::read(const core::DomainReadRequest& request) {
  QStringList wanted;
  for (const QString& n : request.requestedNames)
    if (readinessMetricNames().contains(n) && !wanted.contains(n)) wanted << n;
  core::QueryRows rows;
  if (wanted.isEmpty() || !request.start.isValid() || !request.end.isValid()) return rows;
  const QDate first = request.start.toLocalTime().date();
  const QDate last = wellnessLastDay(request.end);
  // Each name's row key and figure, worked out once for all the days.
  enum class Figure { score, confidence, sleep, hrv, restingHr, tsb };
  std::vector<std::pair<std::string, Figure>> keys;
  for (const QString& name : wanted) {
    Figure figure = Figure::score;
    if (name == QLatin1String("wellness.readiness_confidence")) figure = Figure::confidence;
    if (name == QLatin1String("wellness.readiness_sleep")) figure = Figure::sleep;
    if (name == QLatin1String("wellness.readiness_hrv")) figure = Figure::hrv;
    if (name == QLatin1String("wellness.readiness_rhr")) figure = Figure::restingHr;
    if (name == QLatin1String("wellness.readiness_tsb")) figure = Figure::tsb;
    keys.emplace_back(name.toStdString(), figure);
  }
  // Each day's midnight as the window's: its local start once, not again for the row.
  std::vector<qint64> midnights;
  const auto days = source_.fetchDays(first, last, &midnights);
  rows.reserve(days.size());
  for (std::size_t i = 0; i < days.size(); ++i) {
    const ReadinessScore s = readinessFiguresFromBundle(days[i].second);
    // The keys are distinct and not "date": each goes on the end of a map made at its full size
    // (growing it would copy every key before it, twenty years of days over).
    Json row = Json::object();
    auto& entries = row.get_ref<Json::object_t&>();
    entries.reserve(keys.size() + 1);
    entries.emplace_back("date", core::dateTimeValue(DateTime::fromMicroseconds(midnights[i] * 1000, false)));
    for (const auto& [key, figure] : keys) {
      std::optional<int> factor;
      switch (figure) {
        case Figure::score: entries.emplace_back(key, static_cast<double>(s.score)); continue;
        case Figure::confidence: entries.emplace_back(key, s.confidence); continue;
        case Figure::sleep: factor = s.factors.sleep; break;
        case Figure::hrv: factor = s.factors.hrv; break;
        case Figure::restingHr: factor = s.factors.restingHr; break;
        case Figure::tsb: factor = s.factors.tsb; break;
      }
      if (factor) entries.emplace_back(key, static_cast<double>(*factor));
    }
    rows.push_back(std::move(row));
  }
  return rows;
}

}  // namespace vadavuv::wellness
