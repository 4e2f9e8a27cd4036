#include "features/wellness/readiness/wellness_domain_reader.h"

#include "vadavuv_logger/log_manager.h"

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
  for (const auto& [day, bundle] : source_.fetchDays(first, last)) {
    const ReadinessScore s = readinessFromBundle(bundle);
    Json row = Json::object();
    row["date"] = core::dateTimeValue(DateTime::fromQDateTime(day.startOfDay()));
    for (const QString& name : wanted) {
      const std::string key = name.toStdString();
      std::optional<int> factor;
      if (name == QLatin1String("wellness.readiness_score")) {
        row[key] = static_cast<double>(s.score);
        continue;
      }
      if (name == QLatin1String("wellness.readiness_confidence")) {
        row[key] = s.confidence;
        continue;
      }
      if (name == QLatin1String("wellness.readiness_sleep")) factor = s.factors.sleep;
      if (name == QLatin1String("wellness.readiness_hrv")) factor = s.factors.hrv;
      if (name == QLatin1String("wellness.readiness_rhr")) factor = s.factors.restingHr;
      if (name == QLatin1String("wellness.readiness_tsb")) factor = s.factors.tsb;
      if (factor) row[key] = static_cast<double>(*factor);
    }
    rows.push_back(std::move(row));
  }
  return rows;
}

}  // namespace vadavuv::wellness
