#pragma once

#include "vadavuv_ui_library/common/models/vadavuv_filter.h"

#include <QStringList>
#include <QWidget>

#include <functional>
#include <vector>

class QComboBox;
class QLineEdit;
class QVBoxLayout;

namespace vadavuv::explorer {

// The explorer's filter conditions: one line per filter with its remove button, and a row that
// adds one (metric, comparison, comma-separated values). Reports every new list.
class FilterListEditor : public QWidget {
  Q_OBJECT

 public:
  explicit FilterListEditor(QWidget* parent = nullptr);

  void setOnChanged(std::function<void(const std::vector<ui::VadavuvFilter>&)> onChanged) {
    onChanged_ = std::move(onChanged);
  }
  // The metrics offered (full names such as "training.distance").
  void setMetrics(const QStringList& metrics);
  void setFilters(const std::vector<ui::VadavuvFilter>& filters);
  const std::vector<ui::VadavuvFilter>& filters() const { return filters_; }

  // The add row's fields and its action.
  QComboBox* metricBox() const { return metric_; }
  QComboBox* comparisonBox() const { return comparison_; }
  QLineEdit* valuesField() const { return values_; }
  // Adds the filter of the add row; false (nothing added) without metric or values.
  bool addFromFields();
  void removeAt(int index);

 private:
  void rebuildList();
  void report();

  std::vector<ui::VadavuvFilter> filters_;
  std::function<void(const std::vector<ui::VadavuvFilter>&)> onChanged_;
  QVBoxLayout* list_ = nullptr;
  QComboBox* metric_ = nullptr;
  QComboBox* comparison_ = nullptr;
  QLineEdit* values_ = nullptr;
};

}  // namespace vadavuv::explorer
