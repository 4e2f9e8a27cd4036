#pragma once

#include <QString>

namespace vadavuv::ui::components {

// Texts of the picker in the language in force (queryable_metrics_dropdown.cpp).
struct MetricPickerTexts {
  QString searchHint, emptyTitle, emptyMessage, noMatchTitle, noMatchMessage;
  static MetricPickerTexts current();
};

}  // namespace vadavuv::ui::components
