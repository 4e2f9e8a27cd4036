/*
 * Builds the JSON form of one session for the comparison chart. The samples of all laps are
 * gathered per variable in maps keyed by millisecond, which joins the laps in time order, and are
 * then written out as lists. The start time and the samples lose the same offset, so they stay
 * aligned.
 */
#include "features/training/screens/comparison/session_comparison_map.h"

#include "features/training/model/session_model.h"

#include <cmath>
#include <map>
#include <string>

namespace vadavuv::training {
namespace {

template <class Series>
void addSamples(std::map<qint64, double>& into, const Series& series, qint64 offsetUs) {
  for (const auto& e : series) {
    const double v = static_cast<double>(e.value);
    // Samples that fall into the same millisecond share a key and the last one written stays: with
    // no offset, 1500400 and 1500900 us both become 1500.
    if (std::isfinite(v)) into[(e.us - offsetUs) / 1000] = v;
  }
}

}  // namespace

Json comparisonSessionMap(const TrainingSession& session) {
  // The fallback also shapes the keys: an empty integration gives "training.training.type".
  const std::string integration = (session.integration.isEmpty() ? QStringLiteral("training") : session.integration).toStdString();
  const qint64 offsetUs = session.startTimeUtcOffset * 1'000'000;
  Json m = Json::object();
  m["id"] = session.id.toStdString();
  m["domainType"] = "training";
  m["training.integration"] = integration;
  m[integration + ".training.type"] = (session.type.isEmpty() ? session.sessionType() : session.type).toStdString();
  m[integration + ".training.start_time"] = (session.startTime.microseconds() - offsetUs) / 1000;

  std::map<std::string, std::map<qint64, double>> byVariable;
  for (const Lap& lap : session.getLaps()) {
    addSamples(byVariable["hr"], lap.hrSamples, offsetUs);
    addSamples(byVariable["speed"], lap.speedSamples, offsetUs);
    addSamples(byVariable["power"], lap.powerSamples, offsetUs);
    addSamples(byVariable["cadence"], lap.cadenceSamples, offsetUs);
    addSamples(byVariable["altitude"], lap.altitudeSamples, offsetUs);
    addSamples(byVariable["distance"], lap.distanceSamples, offsetUs);
  }
  for (const auto& [variable, samples] : byVariable) {
    // The lookups above create an entry for each variable even without samples; skipping the empty
    // ones leaves their key out of the result.
    if (samples.empty()) continue;
    Json list = Json::array();
    for (const auto& [ms, value] : samples) list.push_back(Json{{"time", std::to_string(ms)}, {"value", value}});
    m[integration + ".training." + variable + "_samples"] = std::move(list);
  }
  return m;
}

}  // namespace vadavuv::training
