#pragma once

#include "core/canonical_metrics.h"
#include "core/vadavuv_metric_query.h"

#include <gtest/gtest.h>

#include <QString>
#include <algorithm>
#include <functional>
#include <string>

namespace vadavuv::test {

// Asks the engine for every day name under `prefix` the metric picker offers and checks that
// each provider the catalogue lists for it has a row with a value under that name. The rows
// name their provider in `integrationKey`. Returns how many name and provider pairs were checked.
inline int expectEveryPickedNameHasAValue(core::VadavuvMetricQuery& engine, const QString& prefix,
                                          const DateTimeRange& range, const std::string& integrationKey,
                                          const std::function<bool(const QString&)>& skipProvider = {}) {
  core::MetricQueryOptions apart;
  apart.performDateCombining = false;
  int checked = 0;
  for (const auto& metric : core::canonicalMetrics()) {
    if (!metric.variable.startsWith(prefix) || metric.kind == ui::MetricKind::sample) continue;
    const auto result = engine.query({metric.variable}, range, apart);
    EXPECT_TRUE(result.errors.empty()) << metric.variable.toStdString();
    for (const QString& provider : metric.supportedIntegrations) {
      if (skipProvider && skipProvider(provider)) continue;
      const auto it = std::find_if(result.rows.begin(), result.rows.end(), [&](const Json& r) {
        return r.value(integrationKey, std::string()) == provider.toStdString();
      });
      if (it == result.rows.end()) {
        ADD_FAILURE() << metric.variable.toStdString() << ": no " << provider.toStdString() << " row";
        continue;
      }
      const auto value = it->find(metric.variable.toStdString());
      EXPECT_TRUE(value != it->end() && !value->is_null())
          << metric.variable.toStdString() << " is empty for " << provider.toStdString();
      ++checked;
    }
  }
  return checked;
}

}  // namespace vadavuv::test
