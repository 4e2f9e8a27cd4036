#pragma once

#include "core/domain_reader.h"
#include "features/wellness/readiness/readiness_data_source.h"

#include <QStringList>

namespace vadavuv::wellness {

// The six readiness metric names, in catalogue order.
const QStringList& readinessMetricNames();

// The engine's "wellness" domain: one row per local calendar day of the range, "date" its
// midnight, each requested readiness name its value (sub-scores only where present). The sleeps
// and the load series are read once for the whole range, and every day uses its own balance.
class WellnessDomainReader : public core::DomainReader {
 public:
  explicit WellnessDomainReader(ReadinessDataSource source);
  QString domain() const override;
  core::QueryRows read(const core::DomainReadRequest& request) override;

 private:
  ReadinessDataSource source_;
};

}  // namespace vadavuv::wellness
