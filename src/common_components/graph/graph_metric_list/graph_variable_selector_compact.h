#pragma once

#include "common_components/graph/graph_metric_list/series_row_inputs.h"

#include <QWidget>

class QVariantAnimation;
class QVBoxLayout;

namespace vadavuv::ui::components {

class GraphLimitEditor;
class SeriesFilterPopover;

// The compact layout of a series row: a one-line header (position, order buttons, title,
// colour, copy, remove, expand) over a body of settings that slides open and shut.
class GraphVariableSelectorCompact : public QWidget {
  Q_OBJECT

 public:
  explicit GraphVariableSelectorCompact(SeriesRowInputs inputs, QWidget* parent = nullptr);

  // The owner's next inputs; the open or closed state stays.
  void setInputs(SeriesRowInputs inputs);
  const SeriesRowInputs& inputs() const { return inputs_; }

  bool isCollapsed() const { return collapsed_; }
  void toggleCollapse();
  QString title() const;
  QWidget* body() const { return body_; }
  // "Metric specific filters": opens or closes the filter popover.
  void toggleFilters();

 private:
  void rebuild();
  QWidget* buildHeader();
  QWidget* buildBody();

  SeriesRowInputs inputs_;
  bool collapsed_ = true;
  QVariantAnimation* animation_ = nullptr;
  QVBoxLayout* column_ = nullptr;
  QWidget* header_ = nullptr;
  QWidget* body_ = nullptr;
  QWidget* clip_ = nullptr;
  GraphLimitEditor* limits_ = nullptr;
  QWidget* filterButton_ = nullptr;
  SeriesFilterPopover* filters_ = nullptr;
};

// "Stacked bar (3 child metrics)" for a composite parent with children; else the name, the
// metric or "Select metric".
QString compactSeriesTitle(const SeriesRowInputs& inputs);

}  // namespace vadavuv::ui::components
