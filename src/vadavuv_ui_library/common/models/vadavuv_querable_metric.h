#pragma once

#include <QString>

namespace vadavuv::ui {

// One entry of the metric catalogue (the fields the UI kit reads).
struct VadavuvQuerableMetric {
  QString variable;  // "domain.metric"
  QString displayName;

  bool operator==(const VadavuvQuerableMetric&) const = default;
};

}  // namespace vadavuv::ui
